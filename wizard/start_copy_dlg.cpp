#include "wizard/start_copy_dlg.h"

#include "wizard/page_ids.h"

CPelmStartCopyDlg::CPelmStartCopyDlg() : CPelmPage(IDD_START_COPY) {}

CPelmStartCopyDlg::~CPelmStartCopyDlg() = default;

BOOL CPelmStartCopyDlg::OnInitDialog() {
    // Its Next is the Install button.
    InitPage(IDB_PAGE, {.Back = IDB_BACK, .Next = IDB_INSTALL, .Cancel = IDB_CANCEL});
    // Nothing to enter here: the focus starts on Install.
    FocusFirst(m_nextButton.m_hWnd);
    return FALSE;
}
