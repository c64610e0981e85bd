/*
 * Runs modal dialogs from templates with a message loop of their own. DoModal passes the object to
 * CreateDialogParamW, DialogProc binds it at WM_INITDIALOG, and from then on WindowProc serves the
 * messages. EndDialog sets the result and the flag the loop checks. UpdateData drives the DDX_
 * calls over a CDataExchange that records a missing control.
 */
#include "framework/dialog.h"

#include "framework/keyboard_cues.h"
#include "framework/startup_trace.h"
#include "framework/win_app.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    // From here on the dialog's messages go through the object's WindowProc;
    // its DefWindowProc is the dialog manager, which calls back into this
    // procedure and gets FALSE ("not handled") for everything but this message.
    TraceSpan span("page: WM_INITDIALOG");
    // The object arrives as the lParam that DoModal gave to CreateDialogParamW.
    auto* self = reinterpret_cast<CDialog*>(lParam);
    self->BindHandle(window);
    self->InstallProcedure();
    StartKeyboardCues(window);
    // The dialog manager reads this return: TRUE from OnInitDialog lets it put the focus on the
    // first control.
    return self->WindowProc(WM_INITDIALOG, wParam, lParam);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    // Whoever asks the dialog to show its cues (Windows itself does on
    // keyboard use) is heard by the framework's own cue state.
    if (message == WM_CHANGEUISTATE && LOWORD(wParam) == UIS_CLEAR) ShowKeyboardCues(m_hWnd, HIWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

INT_PTR CDialog::DoModal() {
    // The owner is the parent's top-level window, so a control as parent still disables its whole
    // frame.
    HWND owner = m_parent && m_parent->m_hWnd ? ::GetAncestor(m_parent->m_hWnd, GA_ROOT) : nullptr;
    m_ended = FALSE;
    m_result = IDCANCEL;
    TraceMark("page: creating");
    HWND window = ::CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(m_templateId), owner,
                                       &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (!window) return -1;
    TraceMark("page: created");

    // Only an owner that was enabled is disabled and later re-enabled, so an owner already
    // disabled by an outer dialog stays disabled.
    const bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner) ::EnableWindow(owner, FALSE);
    // OnInitDialog may already have ended the dialog; then it is never shown.
    if (!m_ended && m_hWnd && !::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOW);
    TraceMark("page: shown");

    bool quit = false;
    WPARAM quitCode = 0;
    while (!m_ended && m_hWnd) {
        MSG message;
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        // An error from GetMessageW leaves the loop with the result set so far.
        if (got == -1) break;
        if (got == 0) {
            quit = true;
            quitCode = message.wParam;
            m_result = IDCANCEL;
            break;
        }
        if (!RunPreTranslate(&message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }

    // Enable the owner before the dialog goes, so that activation returns to it.
    if (disabledOwner) ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        ForgetKeyboardCues(m_hWnd);
        ::DestroyWindow(m_hWnd);
    }
    if (owner && disabledOwner) ::SetActiveWindow(owner);
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
    return m_result;
}

BOOL CDialog::RunPreTranslate(MSG* message) {
    if (!message->hwnd || !m_hWnd) return FALSE;
    // Messages for windows outside the dialog skip its keyboard handling and pre-translation.
    if (message->hwnd != m_hWnd && !::IsChild(m_hWnd, message->hwnd)) return FALSE;
    NoteInput(m_hWnd, *message);
    return WalkPreTranslateTree(m_hWnd, message);
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
    return m_hWnd && ::IsDialogMessageW(m_hWnd, message);
}

void CDialog::EndDialog(INT_PTR result) {
    m_result = result;
    m_ended = TRUE;
    // Wake the modal loop if it is waiting for a message.
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed read-back, such as a missing control, keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(UINT id, UINT) {
    switch (id) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.m_failed;
}

void DDX_Text(CDataExchange* dx, int id, std::wstring& value) {
    HWND item = dx->m_dialog->GetDlgItem(id);
    // A missing control marks the exchange failed in either direction and leaves the value
    // unchanged.
    if (!item) {
        dx->m_failed = TRUE;
        return;
    }
    if (dx->m_saveAndValidate) {
        value = dx->m_dialog->GetDlgItemText(id);
    } else {
        ::SetWindowTextW(item, value.c_str());
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // An already bound control is skipped, so a later UpdateData does not subclass it twice.
    if (control.m_hWnd) return;
    if (!control.SubclassDlgItem(static_cast<UINT>(id), dx->m_dialog)) dx->m_failed = TRUE;
}
