// What the product owns on this machine, and so all that removal may undo.
// install.log and packages.manifest lie in a folder that others may write:
// each of their records is undone only when it names something of the
// product's, and every other record is skipped (and reported).
//
//  - files: inside the registered target folder or <Common Files (x86)>\Orvanti
//    (the shared thumbnail server);
//  - folders: inside those two, removed when empty (a link there goes as a
//    link); the two folders themselves, the folders above them that an
//    installation created on its way, and the product's shortcut folders below
//    the all-users Start-menu programs folder, removed only when they are
//    empty folders (a link there stays);
//  - shortcuts: a .lnk directly on the all-users desktop or below the
//    all-users Start-menu programs folder, whose logged target lies in the
//    target folder and which itself points there;
//  - registry (HKEY_LOCAL_MACHINE, 32-bit view): the product's "Uninstall"
//    entry, named "<product name>_<language>" with an "InstallLocation" that
//    names the target folder, and keys below "Software\Orvanti\".
#pragma once
#include "medium/uninstaller/install_log_records.h"

#include <string>
#include <vector>

struct ProductAreas {
    std::wstring ProductName;    // the product's "Uninstall" entries begin with it
    std::wstring Target;         // the registered installation folder
    std::wstring CommonOrvanti;  // <Common Files (x86)>\Orvanti
    std::wstring Desktop;        // the all-users desktop
    std::wstring Programs;       // the all-users Start-menu programs folder
};

ProductAreas FindProductAreas(const std::wstring& productName, const std::wstring& target);

// A file that removal may delete.
bool IsProductFile(const ProductAreas& areas, const std::wstring& path);

// A shortcut record of the product's (by where its link lies and what it was
// logged to point to).
bool IsProductShortcut(const ProductAreas& areas, const LoggedShortcut& shortcut);

// The link file, read as a shell link, points into the target folder.
bool LinkPointsIntoTarget(const ProductAreas& areas, const std::wstring& linkFile);

enum class FolderClaim {
    Inside,     // inside the target or the common folder: removed when empty, a link as a link
    OwnFolder,  // one of the product's folders, or created on the way to one: only as an empty folder
    NotOurs,
};

// `shortcuts`: the product's shortcut records, whose folders are the product's.
FolderClaim ClaimFolder(const ProductAreas& areas, const std::wstring& folder,
                        const std::vector<LoggedShortcut>& shortcuts);

enum class KeyClaim { UninstallEntry, ProductKey, NotOurs };

// `key` below HKEY_LOCAL_MACHINE. For an UninstallEntry, `entry` receives the
// entry's key below HKEY_LOCAL_MACHINE (the whole entry goes).
KeyClaim ClaimKey(const ProductAreas& areas, const std::wstring& key, std::wstring& entry);

// An entry below the "Uninstall" key that is the product's for this target.
bool IsProductUninstallEntry(const ProductAreas& areas, const std::wstring& entryName);
