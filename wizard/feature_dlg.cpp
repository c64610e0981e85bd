#include "wizard/feature_dlg.h"

#include <shlwapi.h>

#include "app/folder_rules.h"
#include "app/local_text.h"
#include "app/path_checks.h"
#include "app/setup_ini.h"
#include "app/setup_record.h"
#include "app/setup_state.h"
#include "framework/access_keys.h"
#include "framework/strings.h"
#include "framework/win_app.h"
#include "wizard/browse_folder.h"
#include "wizard/folder_choice.h"
#include "wizard/page_ids.h"

FeatureRowLayout RowLayoutFrom(const RECT& firstButton, const RECT& secondButton, const RECT& firstDescription) {
    return {firstButton, firstDescription, static_cast<int>(secondButton.top - firstButton.top)};
}

RECT RowRect(const RECT& first, int row, int step) {
    RECT rect = first;
    ::OffsetRect(&rect, 0, row * step);
    return rect;
}

CPelmFeatureDlg::CPelmFeatureDlg() : CPelmPage(IDD_FEATURES) {}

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
    CreateRows();
    m_folder = State().TargetDir;
    UpdateData(FALSE);
    if (State().InstallMode == Modify) {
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
    std::wstring takenKeys;
    for (HWND child = ::GetWindow(page.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[256] = L"";
        ::GetWindowTextW(child, text, 256);
        if (wchar_t key = AccessKeyOf(text)) takenKeys += key;
    }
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
    const std::vector<FeatureRecord>& features = State().Features;
    const int count = std::min<int>(State().FeatureCount, static_cast<int>(features.size()));
    std::vector<FeatureRowSpec> rows;
    for (int i = 0; i < count; ++i) {
        const FeatureRecord& feature = features[static_cast<size_t>(i)];
        rows.push_back({feature.Name, feature.Description, feature.Check == 1, feature.Enable != 0});
    }
    CreateFeatureRows(*this, rows, m_pageFont, m_featureButtons, m_featureTexts);
}

void CPelmFeatureDlg::OnPaint() {
    if (m_firstPaint) {
        m_firstPaint = 0;
        SetForegroundWindow();
        for (auto& button : m_featureButtons) button->SetTransparent();
    }
    CPelmPage::OnPaint();
}

BOOL CPelmFeatureDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return CPelmPage::OnCommand(id, code);
    const int featureCount = State().FeatureCount;
    if (static_cast<int>(id) >= IDC_FEATURE_BUTTON_FIRST && static_cast<int>(id) < IDC_FEATURE_BUTTON_FIRST + featureCount) {
        ToggleFeature(static_cast<int>(id) - IDC_FEATURE_BUTTON_FIRST);
        return TRUE;
    }
    switch (id) {
    case IDC_FEATURE_BROWSE: BrowseForTargetFolder(*this, m_folder); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

void CPelmFeatureDlg::ToggleFeature(int index) {
    SetupState& state = State();
    if (index < 0 || index >= static_cast<int>(state.Features.size())) return;
    FeatureRecord& feature = state.Features[static_cast<size_t>(index)];
    // A disabled button cannot be clicked, but its command can still be sent.
    if (feature.Enable == 0) return;
    if (index == 0 && feature.Check == 1) return;
    bool chosen;
    if (feature.Check != 0) {
        std::wstring installedIni = SetupIniPath(state.TargetDir);
        if (state.InstallMode == Modify && PathExists(installedIni) && IsFeatureInstalled(installedIni, index)) return;
        feature.Check = 0;
        chosen = false;
    } else {
        feature.Check = 1;
        chosen = true;
    }
    if (HWND button = GetDlgItem(IDC_FEATURE_BUTTON_FIRST + index)) {
        if (auto* shade = dynamic_cast<CShadeButtonST*>(CWnd::FromHandle(button))) ShowFeatureChoice(*shade, chosen);
    }
    Invalidate(TRUE);
}

void CPelmFeatureDlg::OnBack() {
    UpdateData(TRUE);
    State().TargetDir = m_folder;
    EndDialog(kResultBack);
}

void CPelmFeatureDlg::OnNext() {
    SetupState& state = State();
    UpdateData(TRUE);
    state.TargetDir = m_folder;
    if (KeepOneTrailingBackslash(state.TargetDir)) {
        m_folder = state.TargetDir;
        UpdateData(FALSE);
    }
    std::wstring offending;
    FolderRefusal refusal = CheckFeatureFolder(state.TargetDir, &offending);
    if (refusal != FolderRefusal::None) {
        FrameworkMessageBox(FolderRefusalMessage(refusal, FolderPage::Features, state.TargetDir, offending), MB_OK);
        return;
    }
    if (!AcceptFolderForInstallation(state.TargetDir)) return;
    if (!PathIsNetworkPathW(state.TargetDir.c_str()) && CheckDiskSpace(DiskSpaceDrive(state.TargetDir)) != 1) {
        return;
    }
    WriteSetupRecord();
    EndDialog(kResultNext);
}
