// The finish page: after a new installation it offers the workspace choice
// and applies it when it closes.
#pragma once
#include "controls/label_ex.h"
#include "controls/shade_button_st.h"
#include "controls/soft_bitmap_button.h"
#include "framework/gdi.h"
#include "wizard/page_base.h"

class CPelmFinishDlg : public CPelmPage {
public:
    CPelmFinishDlg();
    ~CPelmFinishDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnPaint() override;
    void OnDestroy() override;

    // The static control of the page's text in template IDD_FINISH.
    static constexpr int kFinishTextId = 0xFFFF;

private:
    // Finish: ends the page and, after a new installation, applies the
    // workspace choice.
    void OnNext() override;
    void ShowWorkspaceChoice();
    // After an installation that needs a restart: the page says so.
    void ShowRestartNeeded();

    CShadeButtonST m_classicOff;
    CShadeButtonST m_classicOn;
    CFont m_choiceFont;
};

// Runs the product's configuration tool with the workspace choice and, when
// it ran, records the choice as key CLASSIC of the installed Setup.ini.
void ApplyWorkspaceChoice();
