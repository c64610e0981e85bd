// Applies a plan (engine/plan.h): its checks, then its steps in order, each
// reported to the sink; the first step that fails and may not be let go
// stops the run. The same on both roads: nothing here asks who watches.
#pragma once
#include "engine/job_sink.h"
#include "engine/plan.h"

// Refused when a check failed before anything changed; Failed when the run
// stopped after a change (the wizard's folder page counts as one), also after
// a fault of any kind: a failed run is rolled back (engine/removal.h) before
// the function returns. The sink hears JobEnded once, last, after the rollback.
JobOutcome ApplyPlan(const InstallPlan& plan, JobSink& sink);

// The checks alone (they change nothing): true when all passed; a failed
// check's message went to the sink.
bool RunChecks(const InstallPlan& plan, JobSink& sink);

// The steps after the wizard's finish page, with the workspace chosen there.
// True when all succeeded; what they have to tell goes to `sink`.
bool ApplyAfterFinish(const InstallPlan& plan, int classic, MessageSink& sink);
