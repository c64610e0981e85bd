// Starting the product's uninstaller: the folder of its own in the temporary
// folder that it runs from, its command line, and the setup's mutex while it
// works.
//
// The setup's single-instance mutex (named by Text::MutexName) must outlive the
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

// Creates a new, uniquely named folder inside `parent` (which ends in "\")
// and returns its path without trailing backslash; empty when none could be made.
std::wstring CreateUniqueFolder(const std::wstring& parent);

// Where the three files for the uninstaller come from. An empty `Log` means
// the run being undone left no install.log: an empty one is written.
struct UninstallerSources {
    std::wstring Uninstaller;  // PUninstall (installed copy) or PUninstall.exe (medium)
    std::wstring Library;      // IntallerRes.dll
    std::wstring Log;          // install.log, or empty
};

// A new PUninstall.<hex> folder in the temporary folder holding PUninstall.exe,
// install.log and IntallerRes.dll copied from `sources`; empty when any of it
// failed (what was made is removed again).
std::wstring PrepareUninstallerFolder(const UninstallerSources& sources);

// Removes the folder PrepareUninstallerFolder made, with its three files.
void RemoveUninstallerFolder(const std::wstring& folder);

// "/norestart TARGETDIR="<folder>"", "/quiet " before it when `quiet`;
// the folder without trailing backslashes.
std::wstring UninstallerParameters(bool quiet, const std::wstring& folder);

enum class UninstallerWait { No, UntilDone };

struct UninstallerRun {
    bool Started = false;
    bool Succeeded = false;  // waited for: ended with 0; not waited for: started
};

// Starts `program` through the shell with `parameters`. Waiting, the calling
// thread's windows are served until it ends, and its exit code goes to the
// diagnostic log; not waiting, the mutex is handed over first.
UninstallerRun StartUninstaller(const std::wstring& program, const std::wstring& parameters, UninstallerWait wait);

// The outcome of an uninstaller that was waited for: success is exit code 0.
bool UninstallerSucceeded(DWORD exitCode);
