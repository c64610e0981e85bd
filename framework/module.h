// Typed look-up of a function in a loaded module.
#pragma once
#include <windows.h>

#include "framework/startup_trace.h"

template <typename Function>
Function GetProc(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads a DLL from the system folder only, never from beside the program.
inline HMODULE LoadSystemLibrary(const wchar_t* name) {
    TraceSpan span("system DLL loaded at run time");
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
