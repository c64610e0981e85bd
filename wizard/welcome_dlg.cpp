#include "wizard/welcome_dlg.h"

#include <shlwapi.h>

#include "app/folder_rules.h"
#include "app/local_text.h"
#include "app/path_checks.h"
#include "app/setup_record.h"
#include "app/setup_state.h"
#include "framework/strings.h"
#include "framework/win_app.h"
#include "wizard/browse_folder.h"
#include "wizard/folder_choice.h"
#include "wizard/page_ids.h"

CPelmWelcomeDlg::CPelmWelcomeDlg() : CPelmPage(IDD_WELCOME) {
    // This page keeps the base dialog's control colours.
    m_commonControlColours = false;
}

CPelmWelcomeDlg::~CPelmWelcomeDlg() = default;

void CPelmWelcomeDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_SHADE, m_shade);
    DDX_Control(dx, IDC_WELCOME_FEATURES, m_featuresButton);
    DDX_Control(dx, IDC_WELCOME_NEXT, m_welcomeNextButton);
    DDX_Control(dx, IDC_WELCOME_BROWSE, m_browseButton);
    DDX_Text(dx, IDC_WELCOME_FOLDER, m_folder);
    DDX_Control(dx, IDC_WELCOME_FOLDER_LABEL, m_folderLabel);
}

BOOL CPelmWelcomeDlg::OnInitDialog() {
    InitPage(IDB_WELCOME, {.Cancel = IDB_CANCEL_LARGE});
    m_featuresButton.LoadBitmaps(IDB_WELCOME_FEATURES[0], IDB_WELCOME_FEATURES[1], IDB_WELCOME_FEATURES[2]);
    m_welcomeNextButton.LoadBitmaps(IDB_WELCOME_NEXT[0], IDB_WELCOME_NEXT[1], IDB_WELCOME_NEXT[2]);
    m_browseButton.LoadBitmaps(IDB_BROWSE[0], IDB_BROWSE[1], IDB_BROWSE[2]);
    SetMainButton(IDC_WELCOME_NEXT);
    // The frame around the picture's product name is decoration.
    m_shade.SetAccessibleHidden(true);
    m_folder = State().TargetDir;
    UpdateData(FALSE);
    m_folderLabel.SetTextColor(RGB(255, 255, 255));
    MakeTopmost();
    return TRUE;
}

BOOL CPelmWelcomeDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return CPelmPage::OnCommand(id, code);
    switch (id) {
    case IDC_WELCOME_NEXT: OnWelcomeNext(); return TRUE;
    case IDC_WELCOME_FEATURES: OnFeatures(); return TRUE;
    case IDC_WELCOME_BROWSE: BrowseForTargetFolder(*this, m_folder); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

void CPelmWelcomeDlg::OnFeatures() {
    UpdateData(TRUE);
    State().TargetDir = m_folder;
    EndDialog(kResultWelcomeFeatures);
}

void CPelmWelcomeDlg::OnWelcomeNext() {
    SetupState& state = State();
    UpdateData(TRUE);
    state.TargetDir = CollapseDoubledBackslashes(m_folder);
    if (KeepOneTrailingBackslash(state.TargetDir)) {
        m_folder = state.TargetDir;
        UpdateData(FALSE);
    }
    std::wstring offending;
    FolderRefusal refusal = CheckWelcomeFolder(state.TargetDir, &offending);
    if (refusal != FolderRefusal::None) {
        FrameworkMessageBox(FolderRefusalMessage(refusal, FolderPage::Welcome, state.TargetDir, offending), MB_OK);
        return;
    }
    if (!AcceptFolderForInstallation(state.TargetDir)) return;
    if (!PathIsNetworkPathW(state.TargetDir.c_str()) && CheckDiskSpace(DiskSpaceDrive(state.TargetDir)) != 1) {
        return;
    }
    WriteSetupRecord();
    EndDialog(kResultWelcomeNext);
}
