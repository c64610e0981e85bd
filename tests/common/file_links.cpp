/*
 * Makes a symbolic link for the tests: first with the Windows call, then, if no link appears, with
 * a Linux symlink made under Wine. MakeSymbolicLink chooses the directory flag from the target's
 * attributes, calls CreateSymbolicLinkW and checks that the link exists. If that fails,
 * MakeUnixLink turns both Windows paths into Unix names through kernel32's wine_get_unix_file_name
 * export and makes the raw kernel call. On builds other than x86-64, or when kernel32 has no such
 * export, the fallback returns false.
 */
#include "tests/common/file_links.h"

#include <windows.h>

namespace {

#if defined(__x86_64__)
// symlink(2) of the Linux kernel underneath Wine: a Windows program under
// Wine runs on that kernel, and Wine offers no Windows call that makes one.
long long LinuxSymlink(const char* target, const char* link) {
    constexpr long long kSymlink = 88;
    long long result;
    // The x86-64 Linux convention takes the call number in rax and the first two arguments in rdi
    // and rsi. syscall overwrites rcx and r11, hence the clobbers, and rax returns 0 or a negative
    // error number.
    register const char* first asm("rdi") = target;
    register const char* second asm("rsi") = link;
    asm volatile("syscall" : "=a"(result) : "a"(kSymlink), "r"(first), "r"(second) : "rcx", "r11", "memory");
    return result;
}

bool MakeUnixLink(const std::wstring& link, const std::wstring& target) {
    using UnixName = char*(CDECL*)(const WCHAR*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Without that export there is no Unix side to reach, so the link is reported as not made.
    if (!unixName) return false;
    char* unixTarget = unixName(target.c_str());
    char* unixLink = unixName(link.c_str());
    // A missing name or a nonzero kernel result counts as failure; both names are freed below
    // either way.
    bool made = unixTarget && unixLink && LinuxSymlink(unixTarget, unixLink) == 0;
    HeapFree(GetProcessHeap(), 0, unixTarget);
    HeapFree(GetProcessHeap(), 0, unixLink);
    return made;
}
#else
bool MakeUnixLink(const std::wstring&, const std::wstring&) { return false; }
#endif

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A target that does not exist gets a file link, the same as an existing file.
    const DWORD flags = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                            ? SYMBOLIC_LINK_FLAG_DIRECTORY
                            : 0;
    // A success return is not enough on its own; the link must also be visible afterwards.
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && Exists(link)) return true;
    // The link is checked again after the Unix call, so a link that Windows paths cannot see still
    // counts as failure.
    return MakeUnixLink(link, target) && Exists(link);
}
