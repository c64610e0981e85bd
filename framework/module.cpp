#include "framework/module.h"

#include <string>

#include "framework/startup_trace.h"

namespace {

std::wstring SystemFolderPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\" + name;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name) {
    TraceSpan span("system DLL loaded at run time");
    if (HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
    // Windows 7 without update KB2533623 does not know the flag; the full
    // path is as safe there (without the side-by-side redirection).
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    const std::wstring path = SystemFolderPath(name);
    return path.empty() ? nullptr : LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void RestrictLibrarySearch() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    auto set = GetProc<SetDirectories>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (set && set(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    // Windows 7 without update KB2533623: at least the current folder leaves the search.
    SetDllDirectoryW(L"");
}

void PreloadSystemLibraries() {
    for (const wchar_t* name : {L"uxtheme.dll", L"msimg32.dll"}) LoadSystemLibrary(name);
}
