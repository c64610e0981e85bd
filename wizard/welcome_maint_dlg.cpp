#include "wizard/welcome_maint_dlg.h"

#include <algorithm>

#include "app/local_text.h"
#include "app/setup_ini.h"
#include "app/setup_record.h"
#include "app/setup_state.h"
#include "wizard/page_ids.h"

CPelmWelcomeMaintDlg::CPelmWelcomeMaintDlg() : CPelmPage(IDD_MAINTENANCE) {}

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
    const int mode = State().InstallMode;
    if (mode != Modify && mode != Repair && mode != Remove) return;
    ShowChoice(m_modify, mode == Modify);
    ShowChoice(m_repair, mode == Repair);
    ShowChoice(m_remove, mode == Remove);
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
    case IDC_MODIFY: State().InstallMode = Modify; ShowMode(); return TRUE;
    case IDC_REPAIR: State().InstallMode = Repair; ShowMode(); return TRUE;
    case IDC_REMOVE: State().InstallMode = Remove; ShowMode(); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

void CPelmWelcomeMaintDlg::OnNext() {
    SetupState& state = State();
    if (state.InstallMode == Remove) {
        EndDialog(AskQuestion(LoadText(Text::UninstallQuestion)) == IDYES ? kResultNext : kResultCancel);
        return;
    }
    WriteSetupRecord();
    EndDialog(kResultNext);
    if (state.InstallMode == Modify || state.InstallMode == Repair) {
        ReloadInstalledChoices(SetupIniPath(state.TargetDir), state);
    }
}
