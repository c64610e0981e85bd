/*
 * Runs the interactive install job on its own worker thread: the thread idles in its message loop
 * until WM_INSTALL_RUN arrives, then runs the whole job with the stored plan, reporting to the
 * window carried in lParam.
 */
#include "engine/install_thread.h"

#include <new>

#include "engine/install_job.h"
#include "engine/install_messages.h"

CInstallThread::CInstallThread(InstallPlan plan) : m_plan(std::move(plan)) {}

CInstallThread::~CInstallThread() = default;

BOOL CInstallThread::InitInstance() { return TRUE; }

BOOL CInstallThread::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam carries the page's window; any other message goes to the base class's handling.
    if (message == WM_INSTALL_RUN) {
        OnInstallRun(reinterpret_cast<HWND>(lParam));
        return TRUE;
    }
    return CWinThread::OnThreadMessage(message, wParam, lParam);
}

void CInstallThread::OnInstallRun(HWND page) { RunInstallJob(m_plan, page); }

CInstallThread* StartInstallThread(InstallPlan plan) {
    // nothrow new: a failed allocation yields null instead of throwing, so the caller sees one
    // failure value for both cases.
    auto* thread = new (std::nothrow) CInstallThread(std::move(plan));
    if (!thread) return nullptr;
    // The object is deleted here only because the thread never started.
    if (!thread->CreateThread(0, 0, THREAD_PRIORITY_NORMAL)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
