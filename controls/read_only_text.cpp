/*
 * A read-only text window that gives keys back to the dialog and reports itself to accessibility
 * as read-only text.
 */
#include "controls/read_only_text.h"

#include <oleacc.h>

LRESULT CReadOnlyText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) {
        const LRESULT wanted = CWnd::WindowProc(message, wParam, lParam);
        // Dropping DLGC_HASSETSEL stops the dialog from selecting all the text on focus.
        return wanted & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_HASSETSEL);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CReadOnlyText::DescribeAccessible(AccessibleFacts& facts) {
    facts.Role = ROLE_SYSTEM_TEXT;
    facts.AddState |= STATE_SYSTEM_READONLY;
}
