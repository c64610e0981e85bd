// The two sinks a plan reports to (engine/job_sink.h).
#pragma once
#include <windows.h>

#include <string>

#include "engine/job_sink.h"

// The wizard's progress page, from the install thread: every notice is
// posted, never sent (engine/install_messages.h): WM_INSTALL_STARTED, for
// each step WM_PACKAGE_STARTED and, when it is over, WM_PACKAGE_FINISHED (so
// the page counts the plan's steps), last exactly one of WM_INSTALL_FINISHED
// (wParam 1: a restart is needed) or WM_INSTALL_FAILED. Messages are shown
// on the install thread without an owner window; a step that stops the run
// is followed by the failure notice that names it.
class PageSink : public JobSink {
public:
    PageSink(HWND page, std::wstring productName) : m_page(page), m_productName(std::move(productName)) {}

    void JobStarted(const InstallPlan& plan) override;
    void StepStarted(const PlanStep& step) override;
    void StepEnded(const PlanStep& step) override;
    void StepFailed(const PlanStep& step) override;
    void JobEnded(JobOutcome outcome) override;
    int Show(const Message& message) override;

    // The final notice went out (a fault after it must not post another).
    bool Ended() const { return m_ended; }

private:
    void Post(UINT message, WPARAM wParam = 0);

    HWND m_page;
    std::wstring m_productName;
    bool m_ended = false;
};

// A silent run: nobody watches a progress bar, the diagnostic log gets the
// steps; messages appear as the framework's boxes (in the log only, when the
// run is unattended). No failure notice: the exit code tells.
class LogSink : public JobSink {
public:
    void JobStarted(const InstallPlan& plan) override;
    void StepStarted(const PlanStep& step) override;
    void StepEnded(const PlanStep& step) override;
    void StepFailed(const PlanStep& step) override;
    void JobEnded(JobOutcome outcome) override;
    int Show(const Message& message) override;
};
