// The installation this machine registered, and the one decision by which
// every road (silent installation, both folder pages, silent removal, the
// maintenance page's Remove, removal from the installed copy) may use a folder.
//
// Only records that an administrator writes count, never files in a folder:
// the product is registered when its "Uninstall" entry (HKLM, 32-bit view)
// has an InstallLocation. The setup record alone registers nothing: the
// wizard writes it as soon as the Welcome page is left, so a cancelled wizard
// (or a failed run whose rollback could not finish) leaves one behind, and
// the user must still be free to choose another folder. Folders are compared
// by their long, final path (framework/folder_identity).
#pragma once
#include <string>

#include "app/setup_ini.h"

struct RegisteredInstallation {
    // The entry's InstallLocation without trailing separators; empty when
    // the product is not registered.
    std::wstring Folder;

    bool Registered() const { return !Folder.empty(); }
};

// Reads the product's "Uninstall" entry (app/uninstall_entry) for its name and language.
RegisteredInstallation ReadRegisteredInstallation(const ProductInfo& product);

// True when the key exists below HKEY_LOCAL_MACHINE (32-bit view).
bool MachineKeyExists(const std::wstring& key);

// --- The decision --------------------------------------------------------------

enum class FolderUse { Install, Remove };

enum class FolderContent {
    New,       // does not exist yet
    Empty,     // exists, holds nothing (the administrator's LOG file aside)
    NotEmpty,  // holds anything else, whatever it is
};

struct OwnershipFacts {
    bool Registered = false;          // the product's entry names a folder
    bool IsRegisteredFolder = false;  // ... and it is this one
    FolderContent Content = FolderContent::New;
};

enum class Ownership {
    Accepted,
    NotEmpty,                // install: a used folder that is not the installed product's
    OtherFolderRegistered,   // install: the product is installed in another folder
    NothingRegistered,       // remove: no installation is registered
    NotTheRegisteredFolder,  // remove: a folder other than the installed one (a copy, a backup)
};

// Installation: into a new or empty folder while nothing is registered, and
// into the registered folder (reinstall, repair) whatever it holds; while the
// product is registered, into no other folder. Removal: only the registered
// folder.
Ownership DecideFolderUse(FolderUse use, const OwnershipFacts& facts);

// --- The facts -------------------------------------------------------------------

// New, empty or not empty; the open diagnostic log and its Windows Installer
// logs do not count.
FolderContent ContentOf(const std::wstring& folder);

OwnershipFacts GatherOwnershipFacts(const std::wstring& folder, const RegisteredInstallation& registered);
