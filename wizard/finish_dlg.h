// The finish page: after a new installation it offers the workspace choice,
// which the flow then has the engine apply (the plan's step after this page).
#pragma once
#include "controls/label_ex.h"
#include "controls/shade_button_st.h"
#include "controls/soft_bitmap_button.h"
#include "framework/gdi.h"
#include "wizard/page_base.h"
#include "wizard/wizard_session.h"

class CPelmFinishDlg : public CPelmPage {
public:
    explicit CPelmFinishDlg(WizardSession& session);
    ~CPelmFinishDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnPaint() override;

    // The static control of the page's text in template IDD_FINISH.
    static constexpr int kFinishTextId = 0xFFFF;

private:
    void ShowWorkspaceChoice();
    void Choose(bool classic);
    // After an installation that needs a restart: the page says so.
    void ShowRestartNeeded();

    WizardSession& m_session;
    CShadeButtonST m_classicOff;
    CShadeButtonST m_classicOn;
    CFont m_choiceFont;
};
