// The two roads without pages, from the start-up request: the silent
// installation (a transaction: checks, the plan in the log, its steps, and a
// rollback of anything that failed after the first change) and the silent
// removal. With PLAN=1 each writes its plan to the log (and to standard
// output, when there is one), makes its checks, and changes nothing.
#pragma once
#include <string>
#include <vector>

#include "app/setup_request.h"
#include "engine/install_request.h"
#include "engine/job_sink.h"
#include "engine/removal.h"

enum class SilentOutcome {
    Done,
    DoneRestartNeeded,
    PlanShown,  // PLAN=1: planned, printed and checked; nothing changed
    Refused,    // before any change: the folder, the medium, the removal's checks
    Failed,     // stopped after a change and rolled back; or the removal did not complete
};

// The installation start-up asks for, into the folder as judged (the
// command line's TARGETDIR, else Setup.ini's): the medium's product,
// features and numbers, the command line's NUM.
InstallRequest SilentInstallRequest(const SetupRequest& start, const std::wstring& judgedFolder);

// The folder judged (app/folder_rules, the silent road's complete check),
// the plan made and logged, then applied through `sink` (a LogSink on the
// real road); a failure after the first change is rolled back before the
// function returns.
SilentOutcome RunSilentInstall(const SetupRequest& start, JobSink& sink);
SilentOutcome RunSilentInstall(const SetupRequest& start);

// The removal start-up asks for: TARGETDIR, else the registered folder; it
// waits for the uninstaller unless the setup runs from that folder;
// unattended, the uninstaller runs "/quiet".
RemovalRequest SilentRemovalRequest(const SetupRequest& start);
SilentOutcome RunSilentRemoval(const SetupRequest& start, MessageSink& sink);

// What a removal will do, as the log shows it.
std::vector<std::wstring> DescribeRemoval(const RemovalRequest& request);
