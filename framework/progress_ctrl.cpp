/*
 * Wraps the common progress bar: Create loads the progress class before making the window, and
 * range and position travel to it as messages.
 */
#include "framework/progress_ctrl.h"

#include <commctrl.h>

#include "framework/common_controls.h"

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    LoadCommonControls(ICC_PROGRESS_CLASS);
    return CWnd::Create(PROGRESS_CLASSW, L"", style, rect, parent, id);
}

// PBM_SETRANGE32 takes both bounds as full ints.
void CProgressCtrl::SetRange(int lower, int upper) {
    ::SendMessageW(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

int CProgressCtrl::SetPos(int position) {
    // Returns the previous position.
    return static_cast<int>(::SendMessageW(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(position), 0));
}

int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0)); }
