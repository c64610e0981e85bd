/*
 * Reads where the product is registered and rules whether a folder may be installed into or
 * removed from. ReadRegisteredInstallation opens the product's uninstall key in the 32-bit view
 * and keeps its trimmed InstallLocation. ContentOf lists a folder and skips the diagnostic log
 * files. GatherOwnershipFacts combines both into OwnershipFacts, and DecideFolderUse turns those
 * into a verdict without touching disk or registry.
 */
#include "app/registered_installation.h"

#include <windows.h>

#include "app/diagnostic_log.h"
#include "app/startup_checks.h"
#include "app/uninstall_entry.h"
#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "framework/strings.h"

namespace {

// Room for InstallLocation, as start-up reads it: 260 characters.
constexpr DWORD kLocationRoomBytes = 260 * sizeof(wchar_t);

}  // namespace

RegisteredInstallation ReadRegisteredInstallation(const ProductInfo& product) {
    RegisteredInstallation registered;
    unique_hkey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(product).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                      key.put()) != ERROR_SUCCESS) {
        key.release();
        return registered;
    }
    std::wstring location;
    if (ReadRegistryString(key.get(), kEntryInstallLocation, kLocationRoomBytes, location)) {
        registered.Folder = TrimRight(Trim(location), L'\\');
    }
    return registered;
}

bool MachineKeyExists(const std::wstring& key) {
    unique_hkey opened;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, opened.put()) == ERROR_SUCCESS) {
        return true;
    }
    opened.release();
    return false;
}

// Removal ignores content and needs the registered folder. Installation ignores content while
// something is registered (the registered folder is accepted, any other refused); otherwise it
// refuses only NotEmpty, so New and Empty are both accepted.
Ownership DecideFolderUse(FolderUse use, const OwnershipFacts& facts) {
    if (use == FolderUse::Remove) {
        if (!facts.Registered) return Ownership::NothingRegistered;
        return facts.IsRegisteredFolder ? Ownership::Accepted : Ownership::NotTheRegisteredFolder;
    }
    if (facts.Registered) return facts.IsRegisteredFolder ? Ownership::Accepted : Ownership::OtherFolderRegistered;
    return facts.Content == FolderContent::NotEmpty ? Ownership::NotEmpty : Ownership::Accepted;
}

FolderContent ContentOf(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // A path that names a file rather than a folder is treated as New too.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FolderContent::New;
    const bool logHere = DiagnosticLogLiesIn(folder);
    WIN32_FIND_DATAW data;
    // A trailing separator is not doubled, so 'C:\' is listed as 'C:\*'.
    const bool separator = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
    unique_hfind find(FindFirstFileW((folder + (separator ? L"*" : L"\\*")).c_str(), &data));
    // A folder that cannot be listed may hold anything.
    if (!find) return FolderContent::NotEmpty;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (logHere && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsDiagnosticLogName(name)) continue;
        return FolderContent::NotEmpty;
    } while (FindNextFileW(find.get(), &data));
    return FolderContent::Empty;
}

OwnershipFacts GatherOwnershipFacts(const std::wstring& folder, const RegisteredInstallation& registered) {
    OwnershipFacts facts;
    facts.Registered = registered.Registered();
    // The && means SameFolder is never called with an empty registered Folder.
    facts.IsRegisteredFolder = facts.Registered && SameFolder(folder, registered.Folder);
    facts.Content = ContentOf(folder);
    return facts;
}
