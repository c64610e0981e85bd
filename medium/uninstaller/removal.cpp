#include "medium/uninstaller/removal.h"

#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "medium/common/standin.h"
#include "medium/uninstaller/file_removal.h"
#include "medium/uninstaller/registered_installation.h"

#include <windows.h>

#include <algorithm>

namespace {

// Removal never waits on another program for longer than this.
constexpr DWORD kProgramTimeoutMs = 120000;
// A file in use (Setup.exe of the installed copy that started the removal is
// still ending) is tried again until this much time has been spent in total.
constexpr DWORD kRetryBudgetMs = 20000;

const wchar_t* const kSetupFiles[] = {L"Setup.exe", L"IntallerRes.dll", L"Setup.ini", L"PUninstall",
                                      L"install.log", standin::kManifestName};
// Folders below the target that the Windows Installer feature packages create
// and Windows Installer may leave behind empty.
const wchar_t* const kFeaturePackageFolders[] = {L"Samples", L"MigrationData"};

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(folder, length);
}

// Runs a command line and waits for it within the time limit. The program
// is named by its full path, so nothing beside the uninstaller is picked up.
bool RunAndWait(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Wine now and then loses a new process before its first instruction and
    // reports an internal error: nothing ran, so it is started again.
    const std::wstring line = commandLine;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            break;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3) return false;
        Sleep(500);
        commandLine = line;
    }
    unique_handle processHandle(process.hProcess), threadHandle(process.hThread);
    return WaitForSingleObject(processHandle.get(), kProgramTimeoutMs) == WAIT_OBJECT_0;
}

void AddOnce(std::vector<std::wstring>& list, const std::wstring& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

class Remover {
public:
    Remover(const std::function<void(const std::wstring&)>& progress, RemovalReport& report)
        : m_progress(progress), m_report(report), m_retryUntil(GetTickCount() + kRetryBudgetMs) {}

    void Tell(const std::wstring& what) {
        if (m_progress) m_progress(what);
    }

    void Skip(const std::wstring& what) { AddOnce(m_report.Skipped, what); }
    void Left(const std::wstring& what) { AddOnce(m_report.Leftovers, what); }
    void Keep(const std::wstring& folder) { AddOnce(m_report.Kept, folder); }

    // A file of the product's; a link goes as a link.
    void DeleteFileNamed(const std::wstring& path) {
        switch (InspectEntry(path)) {
        case EntryKind::Missing:
            return;
        case EntryKind::Link:
            if (!RemoveLink(path)) Left(path);
            return;
        case EntryKind::Folder:
            Left(path);
            return;
        case EntryKind::File:
            break;
        }
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        for (;;) {
            if (DeleteFileW(path.c_str())) return;
            DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
            bool inUse = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
            if (!inUse || static_cast<LONG>(GetTickCount() - m_retryUntil) >= 0) break;
            Sleep(250);
        }
        Left(path);
    }

    // Removes the folder only when it is empty; a missing folder is fine. A
    // link inside the product's folders goes as a link; one of the product's
    // own folders, or one above them, that has become a link is left alone.
    void RemoveEmptyFolder(const std::wstring& path, FolderClaim claim) {
        EntryKind kind = InspectEntry(path);
        if (kind == EntryKind::Folder) {
            RemoveDirectoryW(path.c_str());
        } else if (kind == EntryKind::Link && claim == FolderClaim::Inside) {
            if (!RemoveLink(path)) Left(path);
        }
    }

    void DeleteKeyTree(const std::wstring& key) {
        if (!standin::DeleteMachineTree(key.c_str())) Left(L"HKEY_LOCAL_MACHINE\\" + key);
    }

private:
    const std::function<void(const std::wstring&)>& m_progress;
    RemovalReport& m_report;
    DWORD m_retryUntil;
};

void RemoveFeaturePackages(Remover& remover) {
    using QueryProductState = int(WINAPI*)(const wchar_t*);
    unique_hmodule msi(LoadLibraryExW(L"msi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    auto queryState = reinterpret_cast<QueryProductState>(
        reinterpret_cast<void*>(GetProcAddress(msi.get(), "MsiQueryProductStateW")));
    const std::wstring msiexec = SystemFolder() + L"\\msiexec.exe";
    for (const wchar_t* productCode : {standin::kCompanionProductCode, standin::kMigrationProductCode}) {
        constexpr int kInstalledState = 5;  // INSTALLSTATE_DEFAULT
        if (queryState && queryState(productCode) != kInstalledState) continue;
        remover.Tell(std::wstring(L"Windows Installer package ") + productCode);
        RunAndWait(L"\"" + msiexec + L"\" /x " + productCode + L" /qn REBOOT=ReallySuppress");
    }
}

void UnregisterProductProgram(const ProductAreas& areas, Remover& remover) {
    // Only the program itself: a link in its place leads to somebody else's.
    const std::wstring program = areas.Target + L"\\pelm.exe";
    if (InspectEntry(program) != EntryKind::File) return;
    remover.Tell(program + L" -UnRegserver");
    RunAndWait(L"\"" + program + L"\" -UnRegserver -nologo");
}

void RemoveSharedThumbnail(const ProductAreas& areas, Remover& remover) {
    if (areas.CommonOrvanti.empty()) return;
    const std::wstring dll = areas.CommonOrvanti + L"\\dwgthumb.dll";
    const EntryKind kind = InspectEntry(dll);
    if (kind == EntryKind::Missing) return;
    remover.Tell(dll);
    if (kind == EntryKind::File) RunAndWait(L"\"" + SystemFolder() + L"\\regsvr32.exe\" /u /s \"" + dll + L"\"");
    remover.DeleteFileNamed(dll);
}

void RemoveShortcuts(const InstallLogRecords& records, const ProductAreas& areas, Remover& remover) {
    for (const LoggedShortcut& shortcut : records.Shortcuts) {
        if (!IsProductShortcut(areas, shortcut)) {
            remover.Skip(shortcut.Link);
            continue;
        }
        const EntryKind kind = InspectEntry(shortcut.Link);
        if (kind == EntryKind::File && !LinkPointsIntoTarget(areas, shortcut.Link)) {
            remover.Skip(shortcut.Link);  // somebody else's link by now
            continue;
        }
        remover.Tell(shortcut.Link);
        remover.DeleteFileNamed(shortcut.Link);
    }
}

void RemoveRegistryValues(const InstallLogRecords& records, const ProductAreas& areas, Remover& remover) {
    std::vector<std::wstring> entries, keys;
    for (const LoggedRegistryValue& value : records.RegistryValues) {
        std::wstring entry;
        switch (ClaimKey(areas, value.Key, entry)) {
        case KeyClaim::UninstallEntry:
            AddOnce(entries, entry);
            break;
        case KeyClaim::ProductKey: {
            unique_hkey key;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, value.Key.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_32KEY, key.put()) ==
                ERROR_SUCCESS)
                RegDeleteValueW(key.get(), value.Name.c_str());
            AddOnce(keys, value.Key);
            break;
        }
        case KeyClaim::NotOurs:
            remover.Skip(L"HKEY_LOCAL_MACHINE\\" + value.Key + L" \"" + value.Name + L"\"");
            break;
        }
    }
    // The product's entry goes whether or not the log names it.
    for (const std::wstring& name : ProductUninstallEntries(areas.ProductName))
        if (IsProductUninstallEntry(areas, name)) AddOnce(entries, std::wstring(kUninstallKeyRoot) + L"\\" + name);
    for (const std::wstring& entry : entries) {
        remover.Tell(L"HKEY_LOCAL_MACHINE\\" + entry);
        remover.DeleteKeyTree(entry);
    }
    // Any other logged key only when nothing but the logged values was in it.
    for (const std::wstring& key : keys) standin::DeleteMachineKeyIfEmpty(key.c_str());
}

void RemoveSetupRecordAndProductKey(const ProductAreas& areas, Remover& remover) {
    remover.Tell(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanti");
    // The record goes with the installation it names; one that names another
    // folder belongs to another installation.
    std::wstring path;
    if (!standin::ReadMachineString(standin::kSetupRecordKey, standin::kSetupRecordPath, path) ||
        SameFolder(path, areas.Target))
        remover.DeleteKeyTree(standin::kSetupRecordKey);
    remover.DeleteKeyTree(standin::kProductKey);
    standin::DeleteMachineKeyIfEmpty(L"SOFTWARE\\Orvanti\\Pelmora");
    standin::DeleteMachineKeyIfEmpty(L"SOFTWARE\\Orvanti");
}

}  // namespace

RemovalReport RemoveInstallation(const InstallLogRecords& records, const ProductAreas& areas,
                                 const std::function<void(const std::wstring&)>& progress) {
    RemovalReport report;
    Remover remover(progress, report);
    const std::wstring& target = areas.Target;

    RemoveFeaturePackages(remover);
    UnregisterProductProgram(areas, remover);
    RemoveSharedThumbnail(areas, remover);
    RemoveShortcuts(records, areas, remover);
    RemoveRegistryValues(records, areas, remover);

    std::vector<std::wstring> packageFolders;
    for (const standin::ManifestEntry& entry : standin::ReadManifest(target + L"\\" + standin::kManifestName)) {
        // A manifest names what a package put into the target folder; an
        // entry elsewhere, or below a link that leads out, is not ours.
        if (!IsProductFile(areas, entry.Path)) {
            remover.Skip(entry.Path);
        } else if (entry.IsFolder) {
            packageFolders.push_back(entry.Path);
        } else {
            remover.Tell(entry.Path);
            remover.DeleteFileNamed(entry.Path);
        }
    }
    for (const wchar_t* name : kSetupFiles) {
        remover.Tell(target + L"\\" + name);
        remover.DeleteFileNamed(target + L"\\" + name);
    }
    for (const std::wstring& file : records.WrittenFiles) {
        if (IsProductFile(areas, file)) {
            remover.DeleteFileNamed(file);
        } else {
            remover.Skip(file);
        }
    }
    RemoveSetupRecordAndProductKey(areas, remover);

    for (auto folder = packageFolders.rbegin(); folder != packageFolders.rend(); ++folder)
        remover.RemoveEmptyFolder(*folder, FolderClaim::Inside);
    // Only folders known to be the product's: the target may be a folder
    // that also held empty folders of someone else's.
    for (const wchar_t* name : kFeaturePackageFolders)
        remover.RemoveEmptyFolder(target + L"\\" + name, FolderClaim::Inside);
    remover.RemoveEmptyFolder(target, FolderClaim::OwnFolder);
    std::vector<LoggedShortcut> productShortcuts;
    for (const LoggedShortcut& shortcut : records.Shortcuts)
        if (IsProductShortcut(areas, shortcut)) productShortcuts.push_back(shortcut);
    for (auto folder = records.CreatedFolders.rbegin(); folder != records.CreatedFolders.rend(); ++folder) {
        const FolderClaim claim = ClaimFolder(areas, *folder, productShortcuts);
        if (claim == FolderClaim::NotOurs) {
            remover.Skip(*folder);
        } else {
            remover.RemoveEmptyFolder(*folder, claim);
        }
    }
    if (standin::FolderExists(target)) remover.Keep(target);
    return report;
}
