/*
 * Runs the maintenance page, where three choice buttons pick Modify, Repair or Remove. Each click
 * writes the mode into the session and redraws all three buttons, so only the chosen one shows as
 * chosen. Next either asks to confirm a removal or writes the setup record and reloads what is
 * installed.
 */
#include "wizard/welcome_maint_dlg.h"

#include "app/local_text.h"
#include "app/message.h"
#include "engine/screen_messages.h"
#include "app/setup_ini.h"
#include "app/setup_record.h"
#include "wizard/page_ids.h"

CPelmWelcomeMaintDlg::CPelmWelcomeMaintDlg(WizardSession& session) : CPelmPage(IDD_MAINTENANCE), m_session(session) {}

CPelmWelcomeMaintDlg::~CPelmWelcomeMaintDlg() = default;

void CPelmWelcomeMaintDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_MODIFY, m_modify);
    DDX_Control(dx, IDC_REPAIR, m_repair);
    DDX_Control(dx, IDC_REMOVE, m_remove);
}

BOOL CPelmWelcomeMaintDlg::OnInitDialog() {
    InitPage(IDB_PAGE, {.Back = IDB_BACK, .BackDisabled = IDB_BACK_DISABLED, .Next = IDB_NEXT, .Cancel = IDB_CANCEL});
    ShowMode();
    for (CButtonST* choice : {&m_modify, &m_repair, &m_remove}) {
        SetUpChoiceButton(*choice);
        DescribeByNextText(*choice);
    }
    MakeTopmost();
    return TRUE;
}

void CPelmWelcomeMaintDlg::ShowMode() {
    const InstallMode mode = m_session.Choices.Mode;
    // Install has no button here, so the icons are left as they are; a fresh session opening this
    // page shows none chosen.
    if (mode == InstallMode::Install) return;
    ShowChoice(m_modify, mode == InstallMode::Modify);
    ShowChoice(m_repair, mode == InstallMode::Repair);
    ShowChoice(m_remove, mode == InstallMode::Remove);
}

void CPelmWelcomeMaintDlg::Choose(InstallMode mode) {
    m_session.Choices.Mode = mode;
    ShowMode();
}

void CPelmWelcomeMaintDlg::OnPaint() {
    m_modify.SetTransparent();
    m_repair.SetTransparent();
    m_remove.SetTransparent();
    CPelmPage::OnPaint();
}

BOOL CPelmWelcomeMaintDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return CPelmPage::OnCommand(id, code);
    switch (id) {
    case IDC_MODIFY: Choose(InstallMode::Modify); return TRUE;
    case IDC_REPAIR: Choose(InstallMode::Repair); return TRUE;
    case IDC_REMOVE: Choose(InstallMode::Remove); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

void CPelmWelcomeMaintDlg::OnNext() {
    WizardChoices& choices = m_session.Choices;
    if (choices.Mode == InstallMode::Remove) {
        const bool yes = AskQuestion(LoadText(Text::UninstallQuestion), m_session.Product().ProductName) == IDYES;
        // Answering No ends the page with kResultCancel rather than keeping it open.
        EndDialog(yes ? kResultNext : kResultCancel);
        return;
    }
    if (!WriteSetupRecord(m_session.Product(), choices.TargetDir, m_session.Start.Num)) {
        // A failed record write is reported, but the page still moves on.
        ShowMessage(TextMessage(Text::RegistryCreateFailed));
    }
    EndDialog(kResultNext);
    // Modify and Repair start from what is installed.
    ReloadInstalledChoices(SetupIniPath(choices.TargetDir), choices.Features, choices.Classic);
}
