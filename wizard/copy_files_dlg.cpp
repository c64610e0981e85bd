#include "wizard/copy_files_dlg.h"

#include <algorithm>

#include "engine/install_job.h"
#include "engine/install_messages.h"
#include "engine/install_thread.h"
#include "wizard/page_ids.h"

int NextSlideshowFrame(int frame) { return frame >= kSlideshowFrames ? 1 : frame + 1; }

int SlideshowBitmap(int frame) { return IDB_FINISH_MAINTENANCE + frame; }

int NextProgressStep(int current, int total) { return std::min(current + 1, total); }

CPelmCopyFilesDlg::CPelmCopyFilesDlg(WizardSession& session) : CPelmPage(IDD_COPY_FILES), m_session(session) {}

CPelmCopyFilesDlg::~CPelmCopyFilesDlg() = default;

void CPelmCopyFilesDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_COPY_TEXT, m_copyText);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
}

BOOL CPelmCopyFilesDlg::OnInitDialog() {
    InitPage(IDB_SLIDESHOW_FIRST, {.Cancel = IDB_CANCEL_LARGE});
    SetTimer(kSlideshowTimer, kSlideshowPeriodMs);
    m_copyText.SetTextColor(RGB(255, 255, 255));

    m_progress.ShowWindow(SW_SHOW);
    m_session.Plan = PlanAndLog(InstallRequestOf(m_session));
    m_stepTotal = static_cast<int>(m_session.Plan->Steps.size());
    m_progress.SetRange(0, m_stepTotal);
    m_currentStep = 0;
    m_progress.SetPos(0);
    m_progress.SetBackgroundColor(RGB(58, 58, 58));
    m_progress.SetBarColor(RGB(252, 200, 15));

    StartInstallThread();
    // The page's one button; Enter there changes nothing while the job runs.
    FocusFirst(m_cancelButton.m_hWnd);
    return FALSE;
}

void CPelmCopyFilesDlg::StartInstallThread() {
    m_installThread = ::StartInstallThread(*m_session.Plan);
    if (!m_installThread) {
        // Nothing was installed and nothing will report back: without this
        // the page would wait for ever, as Cancel does not end it.
        KillTimer(kSlideshowTimer);
        EndDialog(kResultCancel);
        return;
    }
    m_installThreadId = m_installThread->m_nThreadID;
    m_installRunning = true;
    ::PostThreadMessageW(m_installThreadId, WM_INSTALL_RUN, 0, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CPelmCopyFilesDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INSTALL_STARTED:
    case WM_PACKAGE_STARTED: return 0;
    case WM_PACKAGE_FINISHED: OnPackageFinished(); return 0;
    case WM_INSTALL_FINISHED: OnInstallEnded(false, wParam != 0); return 0;
    case WM_INSTALL_FAILED: OnInstallEnded(true, false); return 0;
    default: return CPelmPage::WindowProc(message, wParam, lParam);
    }
}

void CPelmCopyFilesDlg::OnPackageFinished() {
    m_currentStep = NextProgressStep(m_currentStep, m_stepTotal);
    m_progress.SetPos(m_currentStep);
}

void CPelmCopyFilesDlg::OnInstallEnded(bool failed, bool restartNeeded) {
    m_currentStep = m_stepTotal;
    m_progress.SetPos(m_stepTotal);
    KillTimer(kSlideshowTimer);
    if (m_installThread) ::PostThreadMessageW(m_installThreadId, WM_QUIT, 0, 0);
    m_installRunning = false;
    m_installThread = nullptr;
    m_session.RestartNeeded = restartNeeded;
    // A failed job has been rolled back by the engine before its last
    // notice; the flow shows the error page.
    EndDialog(failed ? kResultCancel : kResultSucceeded);
}

void CPelmCopyFilesDlg::OnTimer(UINT_PTR id) {
    if (id == kSlideshowTimer) {
        m_slideshowFrame = NextSlideshowFrame(m_slideshowFrame);
        SetBackground(static_cast<UINT>(SlideshowBitmap(m_slideshowFrame)));
    }
    Invalidate(TRUE);
    CPelmPage::OnTimer(id);
}

void CPelmCopyFilesDlg::OnCancel() {
    // The installation cannot be stopped half-way; Cancel only nudges the
    // thread (suspend and resume) and the page stays.
    if (m_installRunning && m_installThread) {
        ::SuspendThread(m_installThread->m_hThread.get());
        ::ResumeThread(m_installThread->m_hThread.get());
    }
}
