#include "wizard/complete_error_dlg.h"

#include "wizard/page_ids.h"

CPelmCompleteErrorDlg::CPelmCompleteErrorDlg() : CPelmPage(IDD_COMPLETE_ERROR) {}

CPelmCompleteErrorDlg::~CPelmCompleteErrorDlg() = default;

BOOL CPelmCompleteErrorDlg::OnInitDialog() {
    // Its one button, Finish, is the Next button of the template.
    InitPage(IDB_PAGE, {.Next = IDB_FINISH});
    return TRUE;
}
