// The feature page: one check button and one description per feature of
// Setup.ini, created at run time on the rows the template marks; the folder.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls/label_ex.h"
#include "controls/shade_button_st.h"
#include "controls/soft_bitmap_button.h"
#include "framework/button.h"
#include "wizard/page_base.h"
#include "wizard/wizard_session.h"

class CPelmFeatureDlg : public CPelmPage {
public:
    explicit CPelmFeatureDlg(WizardSession& session);
    ~CPelmFeatureDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnPaint() override;

private:
    void CreateRows();
    void ToggleFeature(size_t index);
    // A feature installed before (Modify) cannot be unchecked.
    bool IsLockedInstalled(size_t index) const;
    void OnNext() override;
    void OnBack() override;

    bool m_firstPaint = true;
    WizardSession& m_session;
    std::wstring m_folder;
    CLabelEx m_folderLabel;
    CSoftBitmapButton m_browseButton;
    std::vector<std::unique_ptr<CShadeButtonST>> m_featureButtons;
    std::vector<std::unique_ptr<CStatic>> m_featureTexts;
    HFONT m_pageFont = nullptr;   // the template's font, owned by the dialog manager
};

// Row rectangles in the page's client coordinates, from the placeholders'
// client rectangles: the button and description of row `row`.
struct FeatureRowLayout {
    RECT Button;
    RECT Description;
    int Step;
};
FeatureRowLayout RowLayoutFrom(const RECT& firstButton, const RECT& secondButton, const RECT& firstDescription);
RECT RowRect(const RECT& first, int row, int step);

// One feature's row as the page shows it.
struct FeatureRowSpec {
    std::wstring Name;          // empty: no row (the row stays empty)
    std::wstring Description;
    bool Chosen = false;
    bool Enabled = true;
};

// Creates the rows of the feature template on `page`: for row i a check
// choice IDC_FEATURE_BUTTON_FIRST + i captioned with the name and an access key
// no other control of the page has, and its description IDC_FEATURE_TEXT_FIRST
// + i, which is also the choice's
// accessible description. The rows follow the placeholders in the tab order,
// so Tab runs through the features before the folder and the buttons.
void CreateFeatureRows(CWnd& page, const std::vector<FeatureRowSpec>& rows, HFONT font,
                       std::vector<std::unique_ptr<CShadeButtonST>>& buttons,
                       std::vector<std::unique_ptr<CStatic>>& descriptions);
