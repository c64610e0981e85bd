// The folder that removal makes for the uninstaller: "PUninstall.<16 hex
// digits>" directly below the temporary folder, holding PUninstall.exe,
// install.log and IntallerRes.dll. It is the uninstaller's to delete when it is
// done; a run that is killed before that leaves it for the next restart, for
// which the folder is registered while the uninstaller runs.
#pragma once
#include <string>

// `folder` (no trailing separator) is such a folder.
bool IsRemovalCopyFolder(const std::wstring& folder);

// The three files and then the folder, as deletions at the next restart
// (PendingFileRenameOperations, which needs an administrator, as removal does).
void ScheduleDeletionAtRestart(const std::wstring& folder);

// Takes back the deletions that ScheduleDeletionAtRestart registered for
// `folder`, and no other entry.
void WithdrawDeletionAtRestart(const std::wstring& folder);

// Deletes install.log and IntallerRes.dll now, and this program and the folder
// through a hidden command interpreter once this process has ended.
void DeleteRemovalCopy(const std::wstring& folder);
