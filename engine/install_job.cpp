#include "engine/install_job.h"

#include "engine/apply.h"
#include "engine/detect.h"
#include "engine/install_messages.h"
#include "engine/job_sinks.h"

InstallPlan PlanAndLog(const InstallRequest& request) {
    InstallPlan plan = PlanInstallation(request, DetectMachine());
    LogPlan(plan);
    return plan;
}

void RunInstallJob(const InstallPlan& plan, HWND page) {
    bool ended = false;
    try {
        PageSink sink(page, plan.Request.Product.ProductName);
        ApplyPlan(plan, sink);
        ended = sink.Ended();
    } catch (...) {
        // ApplyPlan ends the run itself; this is for a fault around it (the
        // sink's own making). The page must not be left waiting for a final notice.
    }
    if (!ended && page) PostMessageW(page, WM_INSTALL_FAILED, 0, 0);
}
