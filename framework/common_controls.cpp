#include "framework/common_controls.h"

#include <commctrl.h>

#include "framework/module.h"
#include "framework/startup_trace.h"

bool LoadCommonControls(DWORD classes) {
    // Stays loaded for the whole process: the classes it registers live in it.
    static const HMODULE library = LoadSystemLibrary(L"comctl32.dll");
    auto initialise = GetProc<decltype(&InitCommonControlsEx)>(library, "InitCommonControlsEx");
    if (!initialise) return false;
    INITCOMMONCONTROLSEX controls{sizeof(controls), classes};
    const bool registered = initialise(&controls) != FALSE;
    TraceMark("common controls registered");
    return registered;
}
