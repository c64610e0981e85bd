#include <windows.h>

#include "framework/module.h"
#include "program/pelm_installer_app.h"

CPelmInstallerApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    // Before anything can load a library: only the system folder is searched,
    // so nothing planted beside the setup (a download folder, a medium) is loaded.
    using SetDirs = BOOL(WINAPI*)(DWORD);
    if (auto set = GetProc<SetDirs>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")) {
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    // The theme engine behind the controls loads msimg32 by name on first
    // drawing; a loader that resolves such delayed imports without the
    // restriction above (Wine's does) would search beside the setup first.
    // Loaded here from the system folder, the name is already taken.
    LoadSystemLibrary(L"msimg32.dll");
    return RunApplication(instance);
}
