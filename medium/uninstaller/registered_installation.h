// Where this machine says the product is installed. Only the setup writes it,
// in HKEY_LOCAL_MACHINE (32-bit view), where only an administrator can: the
// setup record's "path" and the "InstallLocation" of the product's "Uninstall"
// entries. The uninstaller works on that folder alone; a folder named on its
// command line is taken only when it is that folder, and nothing in
// install.log, which lies in a folder that others may write, can choose it.
#pragma once
#include <string>
#include <vector>

inline constexpr wchar_t kUninstallKeyRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The product's "Uninstall" entries are named "<product name>_<language>"
// (one per language version); this gives the names of those that exist.
std::vector<std::wstring> ProductUninstallEntries(const std::wstring& productName);

// "InstallLocation" of an entry below kUninstallKeyRoot; empty when it has none.
std::wstring EntryInstallLocation(const std::wstring& entryName);

struct Registration {
    std::wstring SetupRecordPath;              // empty when there is no usable record
    std::vector<std::wstring> EntryLocations;  // of the product's entries, in the order found
};

Registration ReadRegistration(const std::wstring& productName);

enum class TargetOutcome {
    Taken,              // `Folder` is the registered installation to remove
    NotRegistered,      // TARGETDIR names another folder (or is given twice)
    NothingRegistered,  // no registered installation at all
    Ambiguous,          // no TARGETDIR, no setup record, and entries naming different folders
};

struct TargetChoice {
    TargetOutcome Outcome = TargetOutcome::NothingRegistered;
    std::wstring Folder;  // as registered, when taken
};

// `targetDirs`: every TARGETDIR of the command line. One must name (as the
// same folder, whatever its spelling) the setup record's path or an entry's
// InstallLocation. None: the setup record's path, else the one folder that the
// entries name.
TargetChoice ChooseTarget(const Registration& registration, const std::vector<std::wstring>& targetDirs);
