#include <windows.h>

#include "framework/module.h"
#include "framework/startup_trace.h"
#include "program/pelm_installer_app.h"

CPelmInstallerApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    TraceMark("program entered");
    // The DLL search is already restricted (library_search.cpp); what system
    // DLLs load later by name is loaded now, before the first window.
    PreloadSystemLibraries();
    return RunApplication(instance);
}
