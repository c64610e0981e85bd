#include "wizard/license_dlg.h"

#include <richedit.h>

#include <vector>

#include "framework/file.h"
#include "framework/module.h"
#include "wizard/page_ids.h"

namespace {
// Hands out the requested bytes from the memory file on each call.
DWORD CALLBACK StreamFromMemFile(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* file = reinterpret_cast<CMemFile*>(cookie);
    *given = static_cast<LONG>(file->Read(buffer, static_cast<UINT>(wanted)));
    return 0;
}
}  // namespace

bool LoadAgreementText(HWND richEdit, const std::wstring& path) {
    CFile file;
    if (!file.Open(path)) return false;
    ULONGLONG length = file.GetLength();
    if (length > 0xFFFFFFFFULL) return false;
    std::vector<BYTE> block(static_cast<size_t>(length));
    UINT read = length ? file.Read(block.data(), static_cast<UINT>(length)) : 0;
    if (read != length) return false;
    file.Close();

    CMemFile memory(block.data(), block.size());
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&memory);
    stream.pfnCallback = StreamFromMemFile;
    ::SendMessageW(richEdit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return stream.dwError == 0;
}

// The agreement's control class lives in rich edit 2.0: loaded from the
// system folder when the page is first made (not on the way to the first
// page), and kept for the process.
CPelmLicenseDlg::CPelmLicenseDlg(WizardSession& session) : CPelmPage(IDD_LICENSE), m_session(session) {
    static const HMODULE richEdit = LoadSystemLibrary(L"riched20.dll");
    (void)richEdit;
}

CPelmLicenseDlg::~CPelmLicenseDlg() = default;

void CPelmLicenseDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_LICENSE_TEXT, m_text);
    DDX_Control(dx, IDC_ACCEPT, m_accept);
    DDX_Control(dx, IDC_DECLINE, m_decline);
}

BOOL CPelmLicenseDlg::OnInitDialog() {
    InitPage(IDB_LICENSE, {.Back = IDB_BACK, .Next = IDB_NEXT, .NextDisabled = IDB_NEXT_DISABLED, .Cancel = IDB_CANCEL});
    LoadAgreementText(GetDlgItem(IDC_LICENSE_TEXT), m_session.Start.SetupFolder + L"\\License.rtf");
    UpdateData(FALSE);
    ShowAgreementChoice();
    SetUpChoiceButton(m_accept);
    SetUpChoiceButton(m_decline);
    MakeTopmost();
    // The agreement is read first and opens at its start (the text never
    // asks the dialog manager to select all of it).
    FocusFirst(m_text.m_hWnd);
    m_text.SendMessage(EM_SETSEL, 0, 0);
    m_text.SendMessage(EM_SCROLLCARET, 0, 0);
    return FALSE;
}

void CPelmLicenseDlg::ShowAgreementChoice() {
    const bool accepted = m_session.Choices.AgreementAccepted;
    ShowChoice(m_accept, accepted);
    ShowChoice(m_decline, !accepted);
    m_nextButton.EnableWindow(accepted);
}

BOOL CPelmLicenseDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return CPelmPage::OnCommand(id, code);
    switch (id) {
    case IDC_ACCEPT: Accept(true); return TRUE;
    case IDC_DECLINE: Accept(false); return TRUE;
    default: return CPelmPage::OnCommand(id, code);
    }
}

void CPelmLicenseDlg::Accept(bool accepted) {
    m_session.Choices.AgreementAccepted = accepted;
    ShowAgreementChoice();
}

void CPelmLicenseDlg::OnNext() {
    // A disabled Next cannot be clicked, but its command can still be sent.
    if (m_session.Choices.AgreementAccepted) EndDialog(kResultNext);
}

void CPelmLicenseDlg::OnPaint() {
    if (m_firstPaint) {
        m_firstPaint = false;
        SetForegroundWindow();
        m_accept.SetTransparent();
        m_decline.SetTransparent();
    }
    CPelmPage::OnPaint();
}
