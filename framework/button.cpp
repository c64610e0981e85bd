/*
 * Creates buttons and static texts from the system classes, and routes notifications reflected
 * from the parent to a button's virtual hooks.
 */
#include "framework/button.h"

#include "framework/gdi.h"

#include <oleacc.h>

BOOL CButton::Create(const wchar_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"BUTTON", caption, style, rect, parent, id);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        // Only BN_CLICKED reaches OnClicked, and only its TRUE return keeps the command from the
        // parent.
        if (HIWORD(wParam) != BN_CLICKED || !OnClicked()) return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        // The kind is the offset from WM_CTLCOLORMSGBOX, so WM_CTLCOLORSTATIC gives 6.
        HBRUSH brush = CtlColor(&dc, message - WM_CTLCOLORMSGBOX);
        if (!brush) return FALSE;
        *result = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    return FALSE;
}

BOOL CStatic::Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"STATIC", text, style, rect, parent, id);
}

void CStatic::DescribeAccessible(AccessibleFacts& facts) {
    facts.Role = ROLE_SYSTEM_STATICTEXT;
    facts.AddState |= STATE_SYSTEM_READONLY;
}
