// The Welcome page: the installation folder, the side trip to the features, Next.
#pragma once
#include <string>

#include "controls/label_ex.h"
#include "controls/shade_button_st.h"
#include "controls/soft_bitmap_button.h"
#include "wizard/page_base.h"
#include "wizard/wizard_session.h"

class CPelmWelcomeDlg : public CPelmPage {
public:
    explicit CPelmWelcomeDlg(WizardSession& session);
    ~CPelmWelcomeDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnWelcomeNext();
    void OnFeatures();

    CShadeButtonST m_shade;
    CSoftBitmapButton m_featuresButton;
    CSoftBitmapButton m_welcomeNextButton;
    CSoftBitmapButton m_browseButton;
    // A reference, so the session must outlive the page; the start folder is read from it and the
    // settled folder is written back to it.
    WizardSession& m_session;
    // Mirror of the folder edit box, filled and read by DoDataExchange.
    std::wstring m_folder;
    CLabelEx m_folderLabel;
};
