// The copy-files page: has the engine plan the session's installation, runs
// the plan on CInstallThread, moves the bar one step for each step of the plan
// that is over (the plan's length is the bar's total) and shows a slideshow.
// A failed installation is rolled back by the engine before the job's last
// notice arrives; the page only ends with the result.
#pragma once
#include <windows.h>

#include "controls/label_ex.h"
#include "controls/my_progress_ctrl.h"
#include "controls/soft_bitmap_button.h"
#include "wizard/page_base.h"
#include "wizard/wizard_session.h"

class CInstallThread;

class CPelmCopyFilesDlg : public CPelmPage {
public:
    explicit CPelmCopyFilesDlg(WizardSession& session);
    ~CPelmCopyFilesDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The installation cannot be stopped half-way: Cancel keeps the page.
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int StepTotal() const { return m_stepTotal; }
    int CurrentStep() const { return m_currentStep; }

private:
    void StartInstallThread();
    void OnPackageFinished();
    // The last notice of the job: fill the bar, stop the slideshow, let the
    // thread end, and end the page with the result.
    void OnInstallEnded(bool failed, bool restartNeeded);

    WizardSession& m_session;
    int m_stepTotal = 0;
    int m_currentStep = 0;
    // Not owned: the thread object deletes itself when its thread ends, so
    // after WM_QUIT only the id is used (and not even that).
    CInstallThread* m_installThread = nullptr;
    DWORD m_installThreadId = 0;
    bool m_installRunning = false;
    int m_slideshowFrame = 1;
    CLabelEx m_copyText;
    CMyProgressCtrl m_progress;
};

// The slideshow frame after `frame` (1..6, wrapping) and its bitmap id.
int NextSlideshowFrame(int frame);
int SlideshowBitmap(int frame);
// The bar position after one more step of the plan is over: it never runs past the total.
int NextProgressStep(int current, int total);
