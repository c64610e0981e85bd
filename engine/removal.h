// Removal of the installed product and the rollback of a failed
// installation: the one transaction's undo. Both hand the real work to the
// product's uninstaller PUninstall, always started from a new folder of its
// own in the temporary folder (PUninstall.<16 hex digits>, see
// CreateUniqueFolder) holding copies named PUninstall.exe, install.log and
// IntallerRes.dll, and always told its target on the command line:
// TARGETDIR="<folder>" (no trailing backslash). The uninstaller accepts only
// the registered folder (the "Uninstall" entry's InstallLocation or the
// setup record's "path") and removes the setup record and the entry itself.
// Nothing is ever written into the medium's folder. How it is started, and
// the setup's mutex meanwhile: engine/uninstaller_run.h.
#pragma once
#include <optional>
#include <string>

#include "app/message.h"
#include "app/setup_ini.h"

struct InstallPlan;

enum class RemovalWait {
    No,                 // start the uninstaller and return (the wizard's removal)
    WhenOutsideTarget,  // wait for it and return its outcome, unless the running
                        // setup is the installed copy inside the folder
};

struct RemovalRequest {
    ProductInfo Product;        // whose registered installation
    std::wstring TargetDir;     // the folder asked for (TARGETDIR, or the registered folder)
    std::wstring SetupFolder;   // the running setup's folder
    RemovalWait Wait = RemovalWait::No;
    bool Quiet = false;         // the uninstaller shows no window either ("/quiet")
};

// Removes the registered installation, which TargetDir must name (compared by
// the folders' identity, app/registered_installation). Before any change it
// checks that the product is registered, that TargetDir is its folder (not a
// copy, a backup, or any other folder), and that the folder holds install.log,
// PUninstall and IntallerRes.dll; otherwise it tells `sink` why and changes
// nothing (no COM unregistration, no msiexec, nothing in the temporary
// folder). Then removes pelm.exe's COM registration and the companion
// package and starts the uninstaller with "/norestart TARGETDIR=..."
// ("/quiet /norestart ..." when quiet). True when the uninstaller was
// started (and, when waited for, ended with exit code 0).
bool RemoveInstallation(const RemovalRequest& request, MessageSink& sink);

// Why the request's folder may not be removed (nothing when it may): the
// product must be registered, the folder must be its folder, and hold what
// removal needs. `registeredFolder` gets the folder as it was registered.
std::optional<Message> RemovalRefusal(const RemovalRequest& request, std::wstring& registeredFolder);

// The companion package's removal and the uninstaller's parameters, as run.
std::wstring CompanionRemovalCommandLine();

// Rolls back a failed installation of `plan`: the medium's PUninstall.exe and
// IntallerRes.dll and the target's install.log (an empty one when the run
// left none: the setup record and whatever the packages registered are still
// undone) are copied into a new temporary folder, the uninstaller runs there
// with "/quiet /norestart TARGETDIR=..." and is waited for, the calling
// thread's windows served meanwhile. What stayed afterwards is named in the
// diagnostic log. True when the uninstaller ended with exit code 0.
bool RollBack(const InstallPlan& plan);

// True when `setupFolder` (the running setup's folder) is `targetDir` itself
// (the same folder, however spelled): a setup started there cannot wait for
// the uninstaller, which deletes its program file.
bool RunsFromTarget(const std::wstring& setupFolder, const std::wstring& targetDir);
