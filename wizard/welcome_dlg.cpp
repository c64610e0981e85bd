/*
 * Runs the Welcome page, which shows the session's target folder in an edit box and lets the user
 * browse for another. The page ends with kResultWelcomeFeatures, storing the folder as typed, or
 * with kResultWelcomeNext once the typed folder is settled. DoDataExchange moves the folder
 * between the edit box and m_folder, so each exit reads it back first.
 */
#include "wizard/welcome_dlg.h"

#include "wizard/browse_folder.h"
#include "wizard/folder_choice.h"
#include "wizard/page_ids.h"

CPelmWelcomeDlg::CPelmWelcomeDlg(WizardSession& session) : CPelmPage(IDD_WELCOME), m_session(session) {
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
    // There are no footer Back or Next buttons here; the page's own Features, Next and Browse
    // buttons get their picture triples below.
    InitPage(IDB_WELCOME, {.Cancel = IDB_CANCEL_LARGE});
    m_featuresButton.LoadBitmaps(IDB_WELCOME_FEATURES[0], IDB_WELCOME_FEATURES[1], IDB_WELCOME_FEATURES[2]);
    m_welcomeNextButton.LoadBitmaps(IDB_WELCOME_NEXT[0], IDB_WELCOME_NEXT[1], IDB_WELCOME_NEXT[2]);
    m_browseButton.LoadBitmaps(IDB_BROWSE[0], IDB_BROWSE[1], IDB_BROWSE[2]);
    // Enter presses the Welcome Next button, since there is no footer Next for InitPage to choose.
    SetMainButton(IDC_WELCOME_NEXT);
    // The frame around the picture's product name is decoration.
    m_shade.SetAccessibleHidden(true);
    m_folder = m_session.Choices.TargetDir;
    // Pushes m_folder into the edit box.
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
    case IDC_WELCOME_BROWSE: BrowseForTargetFolder(*this, m_folder, m_session.Product().ProductName); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

void CPelmWelcomeDlg::OnFeatures() {
    UpdateData(TRUE);
    // Features stores the folder unchecked; only Next settles it.
    m_session.Choices.TargetDir = m_folder;
    EndDialog(kResultWelcomeFeatures);
}

void CPelmWelcomeDlg::OnWelcomeNext() {
    UpdateData(TRUE);
    // When the folder is not settled, the page stays open.
    if (SettleTypedFolder(*this, FolderAsker::WelcomePage, m_folder, m_session)) EndDialog(kResultWelcomeNext);
}
