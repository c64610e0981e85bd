/*
 * Reads from HKEY_LOCAL_MACHINE (32-bit view) the folders where the product is recorded as
 * installed, and picks the one to remove. ReadRegistration collects the setup record's path and
 * the InstallLocation of each Uninstall entry named "<product>_…", trimmed of trailing backslashes
 * and kept only when they pass IsInstallationFolder. ChooseTarget then matches the command line's
 * TARGETDIR values against that Registration, or falls back to the registered folders when none is
 * given.
 */
#include "medium/uninstaller/registered_installation.h"

#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "medium/common/standin.h"

#include <windows.h>

namespace {

// A folder below a drive root or a share; a registered drive root or share
// would make everything on it the product's.
bool IsInstallationFolder(const std::wstring& folder) {
    if (standin::IsAbsoluteFolder(folder)) return true;
    // Otherwise only a UNC path can pass, and only one with none of these characters.
    if (folder.rfind(L"\\\\", 0) != 0 || folder.find_first_of(L"/*?\"<>|") != std::wstring::npos) return false;
    // For "\\srv\share\app", server is 5 and share is 11; 12 < 15 and the last character is 'p',
    // so it passes, while "\\srv\share" fails with share at npos.
    size_t server = folder.find(L'\\', 2);
    size_t share = server == std::wstring::npos ? server : folder.find(L'\\', server + 1);
    return share != std::wstring::npos && share + 1 < folder.size() && folder.back() != L'\\';
}

std::wstring WithoutTrailingSeparator(std::wstring folder) {
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    return folder;
}

}  // namespace

std::vector<std::wstring> ProductUninstallEntries(const std::wstring& productName) {
    std::vector<std::wstring> names;
    unique_hkey root;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKeyRoot, 0, KEY_ENUMERATE_SUB_KEYS | KEY_WOW64_32KEY,
                      root.put()) != ERROR_SUCCESS)
        return names;
    const std::wstring prefix = standin::Lower(productName + L"_");
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        LONG result = RegEnumKeyExW(root.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // This index is passed over and enumeration goes on with the next one.
        if (result == ERROR_MORE_DATA) continue;  // longer than any name the setup writes
        if (result != ERROR_SUCCESS) break;
        std::wstring entry(name, length);
        // Matching ignores case and needs at least one character after "<product>_", so a key
        // named just "<product>_" is not taken.
        if (entry.size() > prefix.size() && standin::Lower(entry).rfind(prefix, 0) == 0) names.push_back(entry);
    }
    return names;
}

std::wstring EntryInstallLocation(const std::wstring& entryName) {
    std::wstring location;
    const std::wstring key = std::wstring(kUninstallKeyRoot) + L"\\" + entryName;
    if (!standin::ReadMachineString(key.c_str(), L"InstallLocation", location)) return L"";
    return WithoutTrailingSeparator(location);
}

Registration ReadRegistration(const std::wstring& productName) {
    Registration registration;
    std::wstring path;
    if (standin::ReadMachineString(standin::kSetupRecordKey, standin::kSetupRecordPath, path)) {
        path = WithoutTrailingSeparator(path);
        if (IsInstallationFolder(path)) registration.SetupRecordPath = path;
    }
    for (const std::wstring& entry : ProductUninstallEntries(productName)) {
        std::wstring location = EntryInstallLocation(entry);
        if (IsInstallationFolder(location)) registration.EntryLocations.push_back(location);
    }
    return registration;
}

TargetChoice ChooseTarget(const Registration& registration, const std::vector<std::wstring>& targetDirs) {
    std::vector<std::wstring> registered;
    if (!registration.SetupRecordPath.empty()) registered.push_back(registration.SetupRecordPath);
    registered.insert(registered.end(), registration.EntryLocations.begin(), registration.EntryLocations.end());
    if (registered.empty()) return {TargetOutcome::NothingRegistered, L""};

    // Two TARGETDIRs are refused even when they name the same folder.
    if (targetDirs.size() > 1) return {TargetOutcome::NotRegistered, L""};
    if (targetDirs.size() == 1) {
        // The registered spelling is returned, not the command line's.
        for (const std::wstring& folder : registered)
            if (SameFolder(targetDirs[0], folder)) return {TargetOutcome::Taken, folder};
        return {TargetOutcome::NotRegistered, L""};
    }
    // An older setup names no folder: the setup record is written first by
    // every installation, so it names the one being rolled back too.
    if (!registration.SetupRecordPath.empty()) return {TargetOutcome::Taken, registration.SetupRecordPath};
    // Every entry must name the same folder as the first, whatever its spelling; a single
    // differing one makes the choice ambiguous.
    for (const std::wstring& folder : registration.EntryLocations)
        if (!SameFolder(folder, registration.EntryLocations.front())) return {TargetOutcome::Ambiguous, L""};
    return {TargetOutcome::Taken, registration.EntryLocations.front()};
}
