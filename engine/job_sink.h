// Where a running plan reports: the wizard's progress page or the log of a
// silent run (engine/job_sinks). The plan is applied the same way for both;
// only the sink differs. Every message of the run, and every box, goes
// through the sink's Show.
#pragma once
#include "app/message.h"

struct InstallPlan;
struct PlanStep;

enum class JobOutcome {
    Succeeded,
    SucceededRestartNeeded,  // a program or package answered 3010 or 1641
    Refused,                 // a check failed; nothing was changed
    Failed,                  // stopped after a change: to be rolled back
};

class JobSink : public MessageSink {
public:
    virtual void JobStarted(const InstallPlan& plan) = 0;
    virtual void StepStarted(const PlanStep& step) = 0;
    // The step is over: done, or failed with a failure that does not stop the run.
    virtual void StepEnded(const PlanStep& step) = 0;
    // The check or step failed and the run stops (its own message was shown first).
    virtual void StepFailed(const PlanStep& step) = 0;
    // Once per run, last: also after a fault that ended the run early.
    virtual void JobEnded(JobOutcome outcome) = 0;
};
