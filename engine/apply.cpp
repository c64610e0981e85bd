#include "engine/apply.h"

#include "engine/removal.h"
#include "engine/steps.h"

namespace {

// Runs one check or step and shows what it has to tell. False when the run
// stops here (the sink has heard why).
bool RunOne(StepRunner& runner, const PlanStep& step, JobSink& sink, bool& restartNeeded) {
    const StepResult result = runner.Run(step);
    if (result.Shown) sink.Show(*result.Shown);
    restartNeeded = restartNeeded || result.RestartNeeded;
    if (result.Succeeded || step.OnFailure == WhenFailed::GoOn) return true;
    sink.StepFailed(step);
    return false;
}

JobOutcome End(JobSink& sink, JobOutcome outcome) {
    sink.JobEnded(outcome);
    return outcome;
}

}  // namespace

namespace {

// The checks, then the steps; the sink hears each step but not the end.
JobOutcome ApplySteps(const InstallPlan& plan, JobSink& sink, bool& changed) {
    StepRunner runner(plan.Request, sink);
    bool restartNeeded = false;
    for (const PlanStep& check : plan.Checks) {
        if (!RunOne(runner, check, sink, restartNeeded)) return changed ? JobOutcome::Failed : JobOutcome::Refused;
    }
    for (const PlanStep& step : plan.Steps) {
        changed = true;
        sink.StepStarted(step);
        if (!RunOne(runner, step, sink, restartNeeded)) return JobOutcome::Failed;
        sink.StepEnded(step);
    }
    return restartNeeded ? JobOutcome::SucceededRestartNeeded : JobOutcome::Succeeded;
}

}  // namespace

JobOutcome ApplyPlan(const InstallPlan& plan, JobSink& sink) {
    bool changed = plan.ChangedBeforeJob;
    JobOutcome outcome = JobOutcome::Failed;
    try {
        sink.JobStarted(plan);
        outcome = ApplySteps(plan, sink, changed);
    } catch (...) {
        // Exhausted memory or any other fault inside the run: it ends as a
        // failure, and the sink is not left waiting for its end.
        outcome = changed ? JobOutcome::Failed : JobOutcome::Refused;
    }
    // One transaction: from the first change on, every way out but success
    // is rolled back before the sink hears the end, so that the machine is
    // clean when the exit code is read or the error page shows.
    if (outcome == JobOutcome::Failed) {
        try {
            RollBack(plan);
        } catch (...) {
        }
    }
    return End(sink, outcome);
}

bool RunChecks(const InstallPlan& plan, JobSink& sink) {
    StepRunner runner(plan.Request, sink);
    bool restartNeeded = false;
    for (const PlanStep& check : plan.Checks) {
        if (!RunOne(runner, check, sink, restartNeeded)) return false;
    }
    return true;
}

bool ApplyAfterFinish(const InstallPlan& plan, int classic, MessageSink& sink) {
    InstallRequest request = plan.Request;
    request.Classic = classic;
    StepRunner runner(request, sink);
    bool all = true;
    for (const PlanStep& step : plan.AfterFinish) {
        const StepResult result = runner.Run(step);
        if (result.Shown) sink.Show(*result.Shown);
        all = all && result.Succeeded;
    }
    return all;
}
