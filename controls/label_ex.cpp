#include "controls/label_ex.h"

#include "framework/display_scale.h"

#include <oleacc.h>

#include <algorithm>

#include "controls/focus_ring.h"
#include "framework/access_keys.h"
#include "framework/handles.h"
#include "framework/high_contrast.h"
#include "framework/keyboard_cues.h"

CLabelEx::CLabelEx() = default;

CLabelEx::~CLabelEx() = default;

void CLabelEx::SetBorder(BOOL draw, COLORREF border, COLORREF fill) {
    m_drawBorder = draw;
    m_borderColor = border;
    m_fillColor = fill;
}

void CLabelEx::SetUnderline(BOOL underline, COLORREF colour) {
    m_underline = underline;
    m_underlineColor = colour;
}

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
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    memory.SetMapMode(dc.GetMapMode());

    if (m_drawBorder) {
        CPen pen(PS_SOLID, 1, m_borderColor);
        CBrush brush(m_fillColor);
        ScopedSelect penSelected(dc, pen);
        ScopedSelect brushSelected(dc, brush);
        dc.Rectangle(rect);
        ::InflateRect(&rect, -1, -1);
    }

    if (m_backgroundPicture) {
        ScopedSelect pictureSelected(memory, m_backgroundPicture);
        dc.BitBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0, SRCCOPY);
    }

    // The text inset is 4 pixels at 96 dpi and grows with the display.
    const int inset = ScaleToDpi(4, DisplayDpi(m_hWnd));
    int x = inset;
    const int height = rect.bottom - rect.top;
    BITMAP leading{};
    if (m_leadingPicture.GetBitmap(&leading) && leading.bmHeight > 0) {
        const int width = static_cast<int>(static_cast<double>(leading.bmWidth) / leading.bmHeight * height);
        ScopedSelect pictureSelected(memory, m_leadingPicture);
        dc.StretchBlt(rect.left, rect.top, width, height, memory, 0, 0, leading.bmWidth, leading.bmHeight, SRCCOPY);
        x = width + inset;
    }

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

    if (m_underline) {
        CPen pen(PS_SOLID, 1, m_underlineColor);
        ScopedSelect penSelected(dc, pen);
        const int lineY = y + metrics.tmHeight + 1;
        dc.MoveTo(x - 2, lineY);
        dc.LineTo(x - 2 + static_cast<int>(text.size()) * metrics.tmAveCharWidth, lineY);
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
    HCURSOR hand = ::LoadCursorW(helpProgram.get(), MAKEINTRESOURCEW(106));
    if (!hand) return;
    m_ownedLinkCursor.reset(::CopyIcon(reinterpret_cast<HICON>(hand)));
    m_linkCursor = reinterpret_cast<HCURSOR>(m_ownedLinkCursor.get());
}
