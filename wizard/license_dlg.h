// The licence-agreement page: License.rtf beside the program, accept or decline.
#pragma once
#include <string>

#include "controls/label_ex.h"
#include "controls/read_only_text.h"
#include "controls/shade_button_st.h"
#include "controls/soft_bitmap_button.h"
#include "wizard/page_base.h"
#include "wizard/wizard_session.h"

class CPelmLicenseDlg : public CPelmPage {
public:
    explicit CPelmLicenseDlg(WizardSession& session);
    ~CPelmLicenseDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnPaint() override;

private:
    void OnNext() override;
    void ShowAgreementChoice();
    void Accept(bool accepted);

    CReadOnlyText m_text;
    CShadeButtonST m_accept;
    CShadeButtonST m_decline;
    WizardSession& m_session;
    bool m_firstPaint = true;
};

// Streams the file at `path` into the rich-text control `richEdit` as RTF, in
// one operation from a memory copy. Nothing is shown when the file is missing,
// unreadable or too large; returns whether the text was streamed.
bool LoadAgreementText(HWND richEdit, const std::wstring& path);
