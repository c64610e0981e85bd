/*
 * Implements the two job sinks. PageSink turns each job event into a message posted to the
 * progress page; LogSink writes only a stopped step to the diagnostic log. Both show messages
 * through ShowMessage.
 */
#include "engine/job_sinks.h"

#include "app/diagnostic_log.h"
#include "engine/install_messages.h"
#include "engine/plan.h"
#include "engine/runners.h"
#include "engine/screen_messages.h"

void PageSink::Post(UINT message, WPARAM wParam) {
    if (m_page) PostMessageW(m_page, message, wParam, 0);
}

void PageSink::JobStarted(const InstallPlan&) { Post(WM_INSTALL_STARTED); }

void PageSink::StepStarted(const PlanStep&) { Post(WM_PACKAGE_STARTED); }

void PageSink::StepEnded(const PlanStep&) { Post(WM_PACKAGE_FINISHED); }

// Shows the failure notice built from the step's name, its Notice text and the product name; no
// message is posted here, so the page waits for JobEnded.
void PageSink::StepFailed(const PlanStep& step) { Show(FailureNotice(step.Name, step.Notice, m_productName)); }

void PageSink::JobEnded(JobOutcome outcome) {
    // Only the first call posts, so a fault handler calling JobEnded again after a normal end
    // cannot send a second final notice.
    if (m_ended) return;
    m_ended = true;
    switch (outcome) {
    case JobOutcome::Succeeded: Post(WM_INSTALL_FINISHED, 0); break;
    case JobOutcome::SucceededRestartNeeded: Post(WM_INSTALL_FINISHED, 1); break;
    case JobOutcome::Refused:
    // Both outcomes give the same notice: the page cannot tell a refusal from a failure by the
    // message.
    case JobOutcome::Failed: Post(WM_INSTALL_FAILED); break;
    }
}

int PageSink::Show(const Message& message) { return ShowMessage(message); }

void LogSink::JobStarted(const InstallPlan&) {}

void LogSink::StepStarted(const PlanStep&) {}

void LogSink::StepEnded(const PlanStep&) {}

// The only LogSink event that leaves a trace; the other events do nothing.
void LogSink::StepFailed(const PlanStep& step) { LogEvent(L"the installation stopped at " + step.Name); }

void LogSink::JobEnded(JobOutcome) {}

int LogSink::Show(const Message& message) { return ShowMessage(message); }
