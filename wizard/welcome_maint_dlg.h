// The maintenance page: Modify, Repair or Remove the installed product.
#pragma once
#include "controls/label_ex.h"
#include "controls/shade_button_st.h"
#include "controls/soft_bitmap_button.h"
#include "wizard/page_base.h"
#include "wizard/wizard_session.h"

class CPelmWelcomeMaintDlg : public CPelmPage {
public:
    explicit CPelmWelcomeMaintDlg(WizardSession& session);
    ~CPelmWelcomeMaintDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnPaint() override;

private:
    void ShowMode();
    void Choose(InstallMode mode);
    // The first page: Back has nothing to go back to.
    void OnBack() override {}
    void OnNext() override;

    WizardSession& m_session;
    CShadeButtonST m_modify;
    CShadeButtonST m_repair;
    CShadeButtonST m_remove;
};
