// The install thread of an interactive installation. The copy-files page
// starts it with the plan it is to apply (StartInstallThread), posts
// WM_INSTALL_RUN with its own window as lParam to m_nThreadID, and posts
// WM_QUIT once the job's last notice (WM_INSTALL_FINISHED or
// WM_INSTALL_FAILED) has arrived. The object deletes itself when the thread ends.
#pragma once
#include "engine/plan.h"
#include "framework/win_thread.h"

class CInstallThread : public CWinThread {
public:
    explicit CInstallThread(InstallPlan plan);
    ~CInstallThread() override;

    BOOL InitInstance() override;
    BOOL OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Runs the whole job synchronously; the queue waits meanwhile.
    virtual void OnInstallRun(HWND page);

    const InstallPlan m_plan;  // the thread's inputs, given when it starts
};

// Starts the install thread with its plan: null when it could not start.
CInstallThread* StartInstallThread(InstallPlan plan);
