// Removal of the installed product and rollback of a failed installation.
// Both hand the real work to the product's uninstaller PUninstall.
//
// The setup's single-instance mutex (named by text 2022) must outlive the
// setup while an uninstaller it started still works, or a setup started at
// once (a reinstall) would run beside it. Before starting an uninstaller the
// setup therefore gives up ownership of the mutex but keeps it open: when it
// waits for the uninstaller, its open handle keeps the mutex alive; when it
// cannot wait (it runs from the folder being removed), it ends only once the
// uninstaller has taken ownership (the sample medium's uninstaller does so at
// once; see medium/README.md), or has ended, or after kMutexHandOverMs.
#pragma once
#include <windows.h>
#include <string>

inline constexpr DWORD kMutexHandOverMs = 15000;

enum class RemovalWait {
    No,                 // start the uninstaller and return (the wizard's removal)
    WhenOutsideTarget,  // wait for it and return its outcome, unless the running
                        // setup is the installed copy inside TargetDir
};

// Removes the product in TargetDir. First checks that the folder holds this
// product's installation (install.log and the uninstaller copy "PUninstall");
// otherwise shows text 2107 and changes nothing. Then removes pelm.exe's COM
// registration and the companion package, copies the uninstaller, install.log
// and IntallerRes.dll into a new folder of its own inside the temporary
// folder, and starts the uninstaller there with "/norestart". 1 when the
// uninstaller was started (and, when waited for, ended with exit code 0);
// 0 otherwise. A failure before the start leaves no folder in the
// temporary folder.
int UninstallProduct(RemovalWait wait = RemovalWait::No);

enum class RollBackWait { No, UntilDone };

// Copies TargetDir\install.log beside the setup program and starts the
// medium's PUninstall.exe with "/quiet /norestart". 1 when it was started
// (and, with UntilDone, ended with exit code 0; the copy of install.log is
// then removed again).
int RollBackFailedInstall();
int RollBackFailedInstallFrom(const std::wstring& setupFolder, RollBackWait wait = RollBackWait::No);

// Creates a new, uniquely named folder inside `parent` (which ends in "\")
// and returns its path without trailing backslash; empty when none could be made.
std::wstring CreateUniqueFolder(const std::wstring& parent);

// True when `setupFolder` (the running setup's folder) is `targetDir` itself,
// compared without regard to case or trailing backslashes: a setup started
// there cannot wait for the uninstaller, which deletes its program file.
bool RunsFromTarget(const std::wstring& setupFolder, const std::wstring& targetDir);

// The outcome of an uninstaller that was waited for: 1 for exit code 0, else 0.
int UninstallerOutcome(DWORD exitCode);
