#include "medium/uninstaller/file_removal.h"

#include "framework/folder_identity.h"

#include <windows.h>

namespace {

bool SameText(const std::wstring& first, const std::wstring& second) {
    return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

// The path with the long form of every name, as the names stand in their
// folders (a link keeps its own name; nothing is followed).
std::wstring LongPath(const std::wstring& path) {
    DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return path;
    std::wstring result(size, L'\0');
    DWORD length = GetLongPathNameW(path.c_str(), result.data(), size);
    if (length == 0 || length >= size) return path;
    result.resize(length);
    return result;
}

void* WineExport(const char* dll, const char* name) {
    HMODULE module = GetModuleHandleA(dll);
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

bool RunsOnWine() { return WineExport("ntdll.dll", "wine_get_version") != nullptr; }

#if defined(__x86_64__)
// unlink(2) of the Linux kernel underneath Wine: it removes the name given and
// never follows a link, which no Windows call under Wine 8 does.
bool LinuxUnlink(const char* unixPath) {
    constexpr long long kUnlink = 87;
    long long result;
    register const char* path asm("rdi") = unixPath;
    asm volatile("syscall" : "=a"(result) : "a"(kUnlink), "r"(path) : "rcx", "r11", "memory");
    return result == 0;
}

bool HostIsLinux() {
    using HostVersion = void(CDECL*)(const char** sysname, const char** release);
    auto hostVersion = reinterpret_cast<HostVersion>(WineExport("ntdll.dll", "wine_get_host_version"));
    if (!hostVersion) return false;
    const char* sysname = nullptr;
    const char* release = nullptr;
    hostVersion(&sysname, &release);
    return sysname && lstrcmpA(sysname, "Linux") == 0;
}

bool UnlinkOnHost(const std::wstring& path) {
    using UnixName = char*(CDECL*)(const WCHAR*);
    auto unixName = reinterpret_cast<UnixName>(WineExport("kernel32.dll", "wine_get_unix_file_name"));
    if (!unixName || !HostIsLinux()) return false;
    char* name = unixName(path.c_str());
    if (!name) return false;
    const bool removed = LinuxUnlink(name);
    HeapFree(GetProcessHeap(), 0, name);
    return removed;
}
#else
// The 32-bit program cannot reach the host's unlink; a link stays and is reported.
bool UnlinkOnHost(const std::wstring&) { return false; }
#endif

}  // namespace

EntryKind InspectEntry(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::Link;
    const std::wstring named = LongPath(path);
    const size_t separator = named.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator + 1 < named.size()) {
        std::wstring parent = named.substr(0, separator);
        if (parent.size() == 2 && parent[1] == L':') parent += L'\\';  // "C:" alone is a current folder
        std::wstring own = FinalFolderPath(parent);
        if (!own.empty() && own.back() != L'\\') own += L'\\';
        own += named.substr(separator + 1);
        if (!SameText(own, FinalFolderPath(named))) return EntryKind::Link;
    }
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Folder : EntryKind::File;
}

bool RemoveLink(const std::wstring& path) {
    if (RunsOnWine()) return UnlinkOnHost(path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str()) != 0
                                                   : DeleteFileW(path.c_str()) != 0;
}
