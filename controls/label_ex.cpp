#include "controls/label_ex.h"

#include "framework/display_scale.h"

#include <oleacc.h>

#include <algorithm>

#include "controls/focus_ring.h"
#include "framework/access_keys.h"
#include "framework/handles.h"
#include "framework/high_contrast.h"
#include "framework/keyboard_cues.h"

namespace {
// The hand cursor among the help program's resources.
constexpr WORD kHelpProgramHandCursor = 106;
}  // namespace

CLabelEx::CLabelEx() = default;

CLabelEx::~CLabelEx() = default;

void CLabelEx::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // Mouse messages and click notifications need SS_NOTIFY, whatever the template says.
    ModifyStyle(0, SS_NOTIFY);
    HWND parent = GetParent();
    if (parent) SetFont(reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)), TRUE);
}

LRESULT CLabelEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        Paint(dc);
        return 0;
    }
    case WM_PRINTCLIENT: {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        Paint(dc);
        return 0;
    }
    case WM_GETDLGCODE:
        if (m_isLink) {
            // Enter is the link's while it has the focus, not the page's default button's.
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            const bool enter = pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN;
            return CStatic::WindowProc(message, wParam, lParam) | (enter ? DLGC_WANTMESSAGE : 0);
        }
        return CStatic::WindowProc(message, wParam, lParam);
    case WM_KEYDOWN:
        if (m_isLink && wParam == VK_RETURN) {
            NotifyClick();
            return 0;
        }
        return CStatic::WindowProc(message, wParam, lParam);
    case WM_KEYUP:
        if (m_isLink && wParam == VK_SPACE) {
            NotifyClick();
            return 0;
        }
        return CStatic::WindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE: {
        const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
        RepaintWithPage();
        return result;
    }
    case WM_SETCURSOR:
        if (m_linkCursor) {
            ::SetCursor(m_linkCursor);
            return TRUE;
        }
        // No default processing: the cursor stays as it was.
        return FALSE;
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}

void CLabelEx::NotifyClick() {
    HWND parent = GetParent();
    if (parent) ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CLabelEx::RepaintWithPage() {
    HWND parent = GetParent();
    if (!parent) {
        Invalidate();
        return;
    }
    RECT rect{};
    GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    ::RedrawWindow(parent, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CLabelEx::DescribeAccessible(AccessibleFacts& facts) {
    if (!m_isLink) {
        CStatic::DescribeAccessible(facts);
        return;
    }
    facts.Role = ROLE_SYSTEM_LINK;
    facts.AddState |= STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
}

void CLabelEx::Paint(CDC& dc) {
    const bool system = HighContrastOn();
    // What the page shows under the label, before the text covers it.
    const COLORREF page = system ? ::GetSysColor(COLOR_WINDOW) : ::GetPixel(dc, 0, 0);
    dc.SetTextColor(system ? ::GetSysColor(m_isLink ? COLOR_HOTLIGHT : COLOR_WINDOWTEXT) : m_textColor);
    dc.SetBkMode(TRANSPARENT);
    HFONT font = GetFont();
    ScopedSelect fontSelected(dc, font);

    RECT rect{};
    GetClientRect(&rect);
    // The text inset is 4 pixels at 96 dpi and grows with the display.
    const int x = ScaleToDpi(4, DisplayDpi(m_hWnd));

    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    const std::wstring text = GetWindowText();
    const int y = rect.top + (rect.bottom - metrics.tmHeight - rect.top) / 2;
    const KeyboardCues cues = CuesOf(m_hWnd);
    SIZE extent{};
    if (!text.empty() && (GetStyle() & SS_NOPREFIX)) {
        dc.TextOut(x, y, text);
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    } else if (!text.empty()) {
        // An access key: underlined only while the cues show access keys (Wine
        // underlines whatever DT_HIDEPREFIX says, so a hidden one goes unmarked).
        const std::wstring shown = WithoutAccessKeyMarks(text);
        RECT line{x, y, x + 0x4000, y + metrics.tmHeight};
        const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP;
        if (cues.AccessKeys) dc.DrawText(text, &line, format);
        else dc.DrawText(shown, &line, format | DT_NOPREFIX);
        ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    }
    if (m_isLink && cues.Focus && ::GetFocus() == m_hWnd) {
        // Around the text, from the label's edge to as far past the text as
        // the text is inset.
        RECT ring = rect;
        ring.right = std::min<LONG>(rect.right, x + extent.cx + (x - rect.left));
        DrawFocusRing(dc, ring, DisplayDpi(m_hWnd), page, page);
    }
}

void CLabelEx::LoadFallbackLinkCursor() {
    if (m_linkCursor) return;
    wchar_t folder[MAX_PATH] = L"";
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::wstring path = std::wstring(folder) + L"\\winhlp32.exe";
    // Loaded for its resources only: no code of it runs.
    unique_hmodule helpProgram(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!helpProgram) return;
    HCURSOR hand = ::LoadCursorW(helpProgram.get(), MAKEINTRESOURCEW(kHelpProgramHandCursor));
    if (!hand) return;
    m_ownedLinkCursor.reset(::CopyIcon(reinterpret_cast<HICON>(hand)));
    m_linkCursor = reinterpret_cast<HCURSOR>(m_ownedLinkCursor.get());
}
