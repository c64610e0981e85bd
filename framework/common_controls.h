// The common controls library (tool tips, progress bars), loaded on first use.
//
// comctl32.dll is not one of the DLLs that Windows always takes from the
// system folder, so it stays out of the import table: imports are resolved
// before wWinMain restricts the DLL search, with the program's own folder
// (a download folder, a medium) searched first. Loaded later, it comes from
// the system folder, or from the side-by-side version 6 that the manifest asks for.
#pragma once
#include <windows.h>

// Registers the given ICC_* window classes; false when the library or its
// function cannot be had.
bool LoadCommonControls(DWORD classes);
