/*
 * Builds the feature page. At initialisation it turns the session's feature records into rows of
 * check buttons and descriptions, placed at run time from placeholder controls of the template,
 * and then loads the session's folder into the edit box. Clicking a row's button flips that
 * feature's Check in the session and redraws its icon; Browse fills the folder text. Back keeps
 * the typed folder without judging it, while Next ends the page only once SettleTypedFolder
 * accepts the folder. The row windows are owned by the page's two vectors.
 */
#include "wizard/feature_dlg.h"

#include "app/path_checks.h"
#include "app/setup_ini.h"
#include "framework/access_keys.h"
#include "wizard/browse_folder.h"
#include "wizard/folder_choice.h"
#include "wizard/page_ids.h"

// The row step is the vertical distance between the first two button placeholders: tops of 40 and
// 64 give a step of 24, so row 3 sits 72 pixels below row 0.
FeatureRowLayout RowLayoutFrom(const RECT& firstButton, const RECT& secondButton, const RECT& firstDescription) {
    return {firstButton, firstDescription, static_cast<int>(secondButton.top - firstButton.top)};
}

RECT RowRect(const RECT& first, int row, int step) {
    RECT rect = first;
    ::OffsetRect(&rect, 0, row * step);
    return rect;
}

CPelmFeatureDlg::CPelmFeatureDlg(WizardSession& session) : CPelmPage(IDD_FEATURES), m_session(session) {}

CPelmFeatureDlg::~CPelmFeatureDlg() = default;

void CPelmFeatureDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_FEATURE_FOLDER, m_folder);
    DDX_Control(dx, IDC_FEATURE_FOLDER_LABEL, m_folderLabel);
    DDX_Control(dx, IDC_FEATURE_BROWSE, m_browseButton);
}

BOOL CPelmFeatureDlg::OnInitDialog() {
    InitPage(IDB_PAGE, {.Back = IDB_BACK, .Next = IDB_NEXT, .Cancel = IDB_CANCEL});
    m_pageFont = GetFont();
    m_folderLabel.SetTextColor(RGB(255, 255, 255));
    m_browseButton.LoadBitmaps(IDB_BROWSE[0], IDB_BROWSE[1], IDB_BROWSE[2]);
    // The rows are built from the placeholders' positions here, before WindowProc centres the page
    // after WM_INITDIALOG.
    CreateRows();
    m_folder = m_session.Choices.TargetDir;
    UpdateData(FALSE);
    // In Modify mode the folder cannot be changed on this page, so its label, Browse button and
    // edit box are hidden.
    if (m_session.Choices.Mode == InstallMode::Modify) {
        ::ShowWindow(GetDlgItem(IDC_FEATURE_FOLDER_LABEL), SW_HIDE);
        ::ShowWindow(GetDlgItem(IDC_FEATURE_BROWSE), SW_HIDE);
        ::ShowWindow(GetDlgItem(IDC_FEATURE_FOLDER), SW_HIDE);
    }
    MakeTopmost();
    return TRUE;
}

void CreateFeatureRows(CWnd& page, const std::vector<FeatureRowSpec>& rows, HFONT font,
                       std::vector<std::unique_ptr<CShadeButtonST>>& buttons,
                       std::vector<std::unique_ptr<CStatic>>& descriptions) {
    // The placeholders' rectangles, taken in the page's client coordinates so
    // the rows land on them wherever the page is on the screen.
    auto clientRectOf = [&page](int id) {
        RECT rect{};
        ::GetWindowRect(page.GetDlgItem(id), &rect);
        page.ScreenToClient(&rect);
        return rect;
    };
    FeatureRowLayout layout = RowLayoutFrom(clientRectOf(IDC_FEATURE_BUTTON_PLACE),
                                            clientRectOf(IDC_FEATURE_SECOND_PLACE),
                                            clientRectOf(IDC_FEATURE_TEXT_PLACE));
    // Access keys already used by any child of the page, placeholders included, so the captions
    // built below get keys that no other control has.
    std::wstring takenKeys;
    for (HWND child = ::GetWindow(page.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[256] = L"";
        ::GetWindowTextW(child, text, 256);
        if (wchar_t key = AccessKeyOf(text)) takenKeys += key;
    }
    // SetWindowPos with an insert-after window puts each new window just behind the previous one
    // in the z-order, which is the tab order. The order is button, then description, row after
    // row, all after the second placeholder.
    HWND after = page.GetDlgItem(IDC_FEATURE_SECOND_PLACE);
    auto placeInTabOrder = [&after](HWND window) {
        ::SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = window;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const FeatureRowSpec& row = rows[i];
        if (row.Name.empty()) continue;   // the row stays empty; later rows keep their places
        const int index = static_cast<int>(i);

        auto button = std::make_unique<CShadeButtonST>();
        const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (row.Enabled ? 0 : WS_DISABLED);
        button->Create(CaptionWithAccessKey(row.Name, takenKeys).c_str(), buttonStyle,
                       RowRect(layout.Button, index, layout.Step), &page,
                       static_cast<UINT>(IDC_FEATURE_BUTTON_FIRST + index));
        auto text = std::make_unique<CStatic>();
        text->Create(row.Description.c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHTJUST | SS_REALSIZEIMAGE,
                     RowRect(layout.Description, index, layout.Step), &page,
                     static_cast<UINT>(IDC_FEATURE_TEXT_FIRST + index));
        placeInTabOrder(button->m_hWnd);
        placeInTabOrder(text->m_hWnd);
        ShowFeatureChoice(*button, row.Chosen);
        button->SetAccessibleDescription(row.Description);
        button->SetFont(font, TRUE);
        text->SetFont(font, TRUE);
        SetUpChoiceButton(*button);
        buttons.push_back(std::move(button));
        descriptions.push_back(std::move(text));
    }
}

void CPelmFeatureDlg::CreateRows() {
    std::vector<FeatureRowSpec> rows;
    for (const FeatureRecord& feature : m_session.Choices.Features) {
        // Only a Check of exactly 1 shows as chosen, and any nonzero Enable counts as enabled.
        rows.push_back({feature.Name, feature.Description, feature.Check == 1, feature.Enable != 0});
    }
    CreateFeatureRows(*this, rows, m_pageFont, m_featureButtons, m_featureTexts);
}

void CPelmFeatureDlg::OnPaint() {
    if (m_firstPaint) {
        m_firstPaint = false;
        SetForegroundWindow();
        for (auto& button : m_featureButtons) button->SetTransparent();
    }
    CPelmPage::OnPaint();
}

BOOL CPelmFeatureDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return CPelmPage::OnCommand(id, code);
    const size_t first = IDC_FEATURE_BUTTON_FIRST;
    // Row buttons take one id per feature record, counted from IDC_FEATURE_BUTTON_FIRST. With 4
    // features, ids FIRST to FIRST+3 toggle features 0 to 3, including the ids of skipped rows.
    if (id >= first && id < first + m_session.Choices.Features.size()) {
        ToggleFeature(id - first);
        return TRUE;
    }
    switch (id) {
    case IDC_FEATURE_BROWSE: BrowseForTargetFolder(*this, m_folder, m_session.Product().ProductName); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

bool CPelmFeatureDlg::IsLockedInstalled(size_t index) const {
    if (m_session.Choices.Mode != InstallMode::Modify) return false;
    // The Setup.ini left in the session's folder decides; when that file is missing, nothing is
    // locked.
    const std::wstring installedIni = SetupIniPath(m_session.Choices.TargetDir);
    return PathExists(installedIni) && IsFeatureInstalled(installedIni, static_cast<int>(index));
}

void CPelmFeatureDlg::ToggleFeature(size_t index) {
    std::vector<FeatureRecord>& features = m_session.Choices.Features;
    if (index >= features.size()) return;
    FeatureRecord& feature = features[index];
    // A disabled button cannot be clicked, but its command can still be sent.
    if (feature.Enable == 0) return;
    // The first feature cannot be unchecked once it is checked.
    if (index == 0 && feature.Check == 1) return;
    // The lock only blocks unchecking: Setup.ini is looked up only for a checked feature.
    if (feature.Check != 0 && IsLockedInstalled(index)) return;
    // Any nonzero Check becomes 0 and 0 becomes 1; for example, 2 becomes 0.
    feature.Check = feature.Check != 0 ? 0 : 1;
    // A skipped row has no button, so both the handle and the cast are checked before the icon is
    // redrawn.
    if (HWND button = GetDlgItem(static_cast<int>(IDC_FEATURE_BUTTON_FIRST + index))) {
        if (auto* shade = dynamic_cast<CShadeButtonST*>(CWnd::FromHandle(button))) {
            ShowFeatureChoice(*shade, feature.Check == 1);
        }
    }
    Invalidate(TRUE);
}

void CPelmFeatureDlg::OnBack() {
    UpdateData(TRUE);
    m_session.Choices.TargetDir = m_folder;
    EndDialog(kResultBack);
}

void CPelmFeatureDlg::OnNext() {
    UpdateData(TRUE);
    // On false the page stays open, and SettleTypedFolder has already told the user why.
    if (SettleTypedFolder(*this, FolderAsker::FeaturePage, m_folder, m_session)) EndDialog(kResultNext);
}
