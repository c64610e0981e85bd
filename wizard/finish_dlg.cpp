#include "wizard/finish_dlg.h"

#include "app/local_text.h"
#include "framework/display_scale.h"
#include "wizard/page_ids.h"

CPelmFinishDlg::CPelmFinishDlg(WizardSession& session) : CPelmPage(IDD_FINISH), m_session(session) {}

CPelmFinishDlg::~CPelmFinishDlg() = default;

void CPelmFinishDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_CLASSIC_OFF, m_classicOff);
    DDX_Control(dx, IDC_CLASSIC_ON, m_classicOn);
}

BOOL CPelmFinishDlg::OnInitDialog() {
    // The background follows the road (below); the one button, Finish, is the
    // Next button of the template.
    InitPage(0, {.Next = IDB_FINISH});
    SetForegroundWindow();

    LOGFONTW font{};
    if (HFONT current = m_classicOff.GetFont()) {
        ::GetObjectW(current, sizeof(font), &font);
    } else {
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    }
    // 15 pixels at 96 dpi, growing with the display as the page does.
    font.lfHeight = -ScaleToDpi(15, Dpi());
    font.lfWeight = FW_BOLD;
    m_choiceFont.CreateFontIndirect(&font);
    m_classicOff.SetFont(m_choiceFont.Handle(), TRUE);
    m_classicOn.SetFont(m_choiceFont.Handle(), TRUE);

    if (m_session.Choices.Mode == InstallMode::Install) {
        SetBackground(IDB_FINISH_INSTALL);
        ShowWorkspaceChoice();
    } else {
        SetBackground(IDB_FINISH_MAINTENANCE);
        m_classicOff.ShowWindow(SW_HIDE);
        m_classicOn.ShowWindow(SW_HIDE);
    }
    SetUpChoiceButton(m_classicOff);
    SetUpChoiceButton(m_classicOn);
    if (m_session.RestartNeeded) ShowRestartNeeded();
    MakeTopmost();
    return TRUE;
}

void CPelmFinishDlg::ShowRestartNeeded() {
    // The page's text (the template's one unnumbered static, id -1) says
    // instead that the installation completes with the next start of Windows.
    // The id is compared in its low 16 bits: templates store -1 as 0xFFFF or
    // 0xFFFFFFFF, and GetDlgItem does not match both.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if ((::GetDlgCtrlID(child) & 0xFFFF) == kFinishTextId) {
            ::SetWindowTextW(child, LoadText(Text::RestartNeeded).c_str());
            return;
        }
    }
}

void CPelmFinishDlg::ShowWorkspaceChoice() {
    const bool classic = m_session.Choices.Classic != 0;
    ShowChoice(m_classicOff, !classic);
    ShowChoice(m_classicOn, classic);
}

void CPelmFinishDlg::OnPaint() {
    m_classicOff.SetTransparent();
    m_classicOn.SetTransparent();
    CPelmPage::OnPaint();
}

BOOL CPelmFinishDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return CPelmPage::OnCommand(id, code);
    switch (id) {
    case IDC_CLASSIC_OFF: Choose(false); return TRUE;
    case IDC_CLASSIC_ON: Choose(true); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

void CPelmFinishDlg::Choose(bool classic) {
    m_session.Choices.Classic = classic ? 1 : 0;
    ShowWorkspaceChoice();
}
