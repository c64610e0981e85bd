#include "engine/apply.h"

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

JobOutcome ApplyPlan(const InstallPlan& plan, JobSink& sink) {
    bool changed = plan.ChangedBeforeJob;
    try {
        sink.JobStarted(plan);
        StepRunner runner(plan.Request, sink);
        bool restartNeeded = false;
        for (const PlanStep& check : plan.Checks) {
            if (!RunOne(runner, check, sink, restartNeeded)) return End(sink, changed ? JobOutcome::Failed : JobOutcome::Refused);
        }
        for (const PlanStep& step : plan.Steps) {
            changed = true;
            sink.StepStarted(step);
            if (!RunOne(runner, step, sink, restartNeeded)) return End(sink, JobOutcome::Failed);
            sink.StepEnded(step);
        }
        return End(sink, restartNeeded ? JobOutcome::SucceededRestartNeeded : JobOutcome::Succeeded);
    } catch (...) {
        // Exhausted memory or any other fault inside the run: it ends as a
        // failure, and the sink is not left waiting for its end.
        return End(sink, changed ? JobOutcome::Failed : JobOutcome::Refused);
    }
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
