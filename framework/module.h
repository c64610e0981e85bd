// Loading DLLs and looking up their functions. Every DLL the setup loads by
// name comes from the system folder: a folder the setup runs from (a
// download folder, a medium) or is started in may hold a planted copy.
#pragma once
#include <windows.h>

template <typename Function>
Function GetProc(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads a DLL from the system folder only, never from beside the program or
// from the current folder. A name that the manifest redirects (comctl32 to
// its side-by-side version 6) is still redirected.
HMODULE LoadSystemLibrary(const wchar_t* name);

// From here on every search for a DLL by name, the ones Windows makes for
// other DLLs included, looks in the system folder only. Loads nothing, so it
// may run before the C runtime starts.
void RestrictLibrarySearch();

// Loads from the system folder the DLLs that system DLLs load later by name,
// through imports resolved on first use (the controls' theme engine and its
// drawing helpers). Wine resolves such imports along the program's own
// search path, whatever RestrictLibrarySearch said: loaded here, before the
// first window, the names are taken. They stay loaded for the whole process.
void PreloadSystemLibraries();
