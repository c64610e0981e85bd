// The wizard's installation: planned on the main thread when the progress
// page opens, applied on the install thread (engine/install_thread.h), which
// reports to the page only through posted notices (engine/install_messages.h).
#pragma once
#include <windows.h>

#include "engine/install_request.h"
#include "engine/plan.h"

// Reads the machine, plans `request` and writes the plan to the log; nothing
// changes yet.
InstallPlan PlanAndLog(const InstallRequest& request);

// Applies the plan, reporting to `page`: WM_INSTALL_STARTED, the step
// notices, and exactly one of WM_INSTALL_FINISHED or WM_INSTALL_FAILED last,
// whatever happens on the way.
void RunInstallJob(const InstallPlan& plan, HWND page);
