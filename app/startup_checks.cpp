/*
 * Answers the start-up questions by asking Windows. The real Windows version and the process token
 * decide elevation, a process snapshot finds the running product, and the product's Uninstall
 * entry, read at its stored size, tells whether the product is installed and with which bitness.
 * The thin queries hand their facts to ElevationVerdict, BitnessRefusal and
 * StringFromRegistryData, which decide from their arguments alone. ReadRegistryString joins
 * QueryStoredValue, which fetches the raw bytes, with StringFromRegistryData, which accepts only
 * terminated string data.
 */
#include "app/startup_checks.h"

#include "app/uninstall_entry.h"
#include "framework/handles.h"
#include "framework/module.h"

#include <tlhelp32.h>

#include <cstddef>
#include <vector>

namespace {

// The version Windows really runs; GetVersionEx answers according to the
// manifest, which is not what the elevation rule is about.
void WindowsVersion(DWORD& major, DWORD& minor) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto rtlGetVersion = GetProc<RtlGetVersionFn>(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    // RtlGetVersion returns status 0 on success; a nonzero status is treated like a missing
    // function.
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) {
        // Windows always has ntdll's RtlGetVersion from 2000 on; this is only
        // a safe answer should it be missing: treat as a version with elevation.
        major = 6;
        minor = 0;
        return;
    }
    major = info.dwMajorVersion;
    minor = info.dwMinorVersion;
}

unique_handle OpenOwnToken() {
    unique_handle token;
    HANDLE raw = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) token.reset(raw);
    return token;
}

// Room for the "Platfrom" value and for "InstallLocation" (260 characters).
constexpr DWORD kPlatformRoomBytes = 260;
// 260 characters of 2 bytes each: 520 bytes.
constexpr DWORD kLocationRoomBytes = 260 * sizeof(wchar_t);

}  // namespace

bool ElevationVerdict(DWORD majorVersion, DWORD, bool elevationQueried, DWORD tokenIsElevated,
                      bool memberOfAdministrators) {
    // Before 6.0 there is no elevation flag, so group membership alone decides; from 6.0 on
    // membership is ignored, and a failed query means not elevated.
    if (majorVersion < 6) return memberOfAdministrators;
    return elevationQueried && tokenIsElevated != 0;
}

bool IsMemberOfAdministrators() {
    unique_handle token = OpenOwnToken();
    if (!token) return false;
    // If the token holds more groups than 1024 bytes can take, GetTokenInformation fails and the
    // result is false.
    alignas(TOKEN_GROUPS) BYTE room[1024];
    DWORD returned = 0;
    if (!GetTokenInformation(token.get(), TokenGroups, room, sizeof(room), &returned)) return false;
    // The groups have been copied into room, so the token can be closed before the comparison.
    token.reset();

    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    unique_sid administrators;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, administrators.put())) {
        return false;
    }
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(room);
    // Only the SIDs are compared; the groups' attribute flags are not looked at.
    for (DWORD i = 0; i < groups->GroupCount; ++i) {
        if (EqualSid(groups->Groups[i].Sid, administrators.get())) return true;
    }
    return false;
}

bool IsElevated() {
    DWORD major = 0, minor = 0;
    WindowsVersion(major, minor);
    // Before 6.0 the membership test is the whole answer, and the elevation query below is never
    // made.
    if (major < 6) return ElevationVerdict(major, minor, false, 0, IsMemberOfAdministrators());

    bool queried = false;
    TOKEN_ELEVATION elevation{};
    if (unique_handle token = OpenOwnToken()) {
        DWORD returned = 0;
        // The query counts only when it returns exactly the size of TOKEN_ELEVATION; otherwise
        // TokenIsElevated stays 0 from the zero-initialised record.
        queried = GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &returned) &&
                  returned == sizeof(elevation);
    }
    return ElevationVerdict(major, minor, queried, elevation.TokenIsElevated, false);
}

DWORD FindProcessByExactName(const std::wstring& exeName) {
    unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    if (!Process32FirstW(snapshot.get(), &entry)) return 0;
    do {
        // szExeFile holds the file name without its folder; the comparison is exact, so "PELM.EXE"
        // does not match "pelm.exe", and the first match in snapshot order wins.
        if (exeName == entry.szExeFile) return entry.th32ProcessID;
    } while (Process32NextW(snapshot.get(), &entry));
    return 0;
}

DWORD FindRunningProduct() { return FindProcessByExactName(kProductProcessName); }

bool Is64BitArchitecture(WORD processorArchitecture) {
    return processorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 || processorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

const TextDef* BitnessRefusal(bool is64BitSystem, int is64BitPackage, const InstalledProduct& installed) {
    // A 32-bit system refuses only WOW64 exactly 1. With the product installed, a 64-bit
    // installation refuses a WOW64=0 medium on a 64-bit system, and a 32-bit installation refuses
    // any nonzero WOW64, such as 2 or -1.
    if (!is64BitSystem && is64BitPackage == 1) return &Text::Medium64OnSystem32;
    if (installed.Installed) {
        if (is64BitPackage == 0 && is64BitSystem && installed.Is64) return &Text::Installed64On32Medium;
        if (is64BitPackage != 0 && !installed.Is64) return &Text::Installed32On64Medium;
    }
    return nullptr;
}

bool StringFromRegistryData(DWORD type, const BYTE* data, DWORD bytes, std::wstring& text) {
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return false;
    if (!data) return false;
    // An odd trailing byte cannot hold part of a terminator.
    size_t characters = bytes / sizeof(wchar_t);
    const auto* chars = reinterpret_cast<const wchar_t*>(data);
    for (size_t i = 0; i < characters; ++i) {
        if (chars[i] == L'\0') {
            // Only the characters before the first terminator are kept; for REG_MULTI_SZ that is
            // the first string.
            text.assign(chars, i);
            return true;
        }
    }
    return false;
}

namespace {

// The value exactly as stored. RegQueryValueExW cannot tell: Wine appends a
// terminator to an unterminated string and counts it in the returned size,
// so the registry's own partial-information query is asked instead.
struct KeyValuePartialInformation {
    ULONG TitleIndex;
    ULONG Type;
    ULONG DataLength;
    UCHAR Data[1];
};
struct CountedUnicodeString {
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
};
using NtQueryValueKeyFn = LONG(NTAPI*)(HANDLE, CountedUnicodeString*, int, void*, ULONG, ULONG*);
constexpr int kKeyValuePartialInformation = 2;

bool QueryStoredValue(HKEY key, const wchar_t* name, DWORD roomBytes, DWORD& type, std::vector<BYTE>& data) {
    // Looked up on the first call only; the static keeps the pointer for every later call.
    static auto query = GetProc<NtQueryValueKeyFn>(GetModuleHandleW(L"ntdll.dll"), "NtQueryValueKey");
    if (query) {
        std::wstring nameCopy = name;
        // Lengths are in bytes and exclude a terminator: "Platfrom" has 8 characters, so both are
        // 16.
        CountedUnicodeString counted{static_cast<USHORT>(nameCopy.size() * sizeof(wchar_t)),
                                     static_cast<USHORT>(nameCopy.size() * sizeof(wchar_t)), nameCopy.data()};
        // The header before Data takes 12 bytes, so roomBytes 520 gives 12 + 520 + 4 = 536 bytes.
        std::vector<BYTE> buffer(offsetof(KeyValuePartialInformation, Data) + roomBytes + sizeof(ULONG));
        ULONG returned = 0;
        // Anything but success (a value larger than the room included) is a failed read.
        if (query(key, &counted, kKeyValuePartialInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                  &returned) != 0)
            return false;
        const auto* info = reinterpret_cast<const KeyValuePartialInformation*>(buffer.data());
        // A value that fits the buffer's extra bytes but exceeds roomBytes is refused as well.
        if (info->DataLength > roomBytes) return false;
        type = info->Type;
        data.assign(info->Data, info->Data + info->DataLength);
        return true;
    }
    // The fallback zeroes one wide character beyond roomBytes but offers RegQueryValueExW only
    // roomBytes; a larger value fails with ERROR_MORE_DATA.
    data.assign(roomBytes + sizeof(wchar_t), 0);
    DWORD bytes = roomBytes;
    if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS || bytes > roomBytes)
        return false;
    data.resize(bytes);
    return true;
}

}  // namespace

bool ReadRegistryString(HKEY key, const wchar_t* name, DWORD roomBytes, std::wstring& text) {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!QueryStoredValue(key, name, roomBytes, type, data)) return false;
    return StringFromRegistryData(type, data.data(), static_cast<DWORD>(data.size()), text);
}

InstalledProduct DetectInstalledProduct(const ProductInfo& product) {
    InstalledProduct installed;
    unique_hkey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(product).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                      key.put()) != ERROR_SUCCESS) {
        key.release();
        return installed;
    }
    std::wstring platform;
    // Without a readable Platfrom the product counts as not installed and not 64-bit, even when
    // InstallLocation exists.
    if (!ReadRegistryString(key.get(), kEntryPlatform, kPlatformRoomBytes, platform)) return installed;
    installed.Is64 = InstalledIs64(platform);
    installed.Installed = ReadRegistryString(key.get(), kEntryInstallLocation, kLocationRoomBytes, installed.Location);
    // This keeps Location empty whenever Installed is false.
    if (!installed.Installed) installed.Location.clear();
    return installed;
}
