/*
 * Draws a progress bar itself. SetPos stores the position, turns it into a filled pixel width and
 * repaints only when that width changes. WM_PAINT and WM_PRINTCLIENT both go to Paint, which fills
 * the bar and the remainder through a CMemDC1 buffer. ValueText and DescribeAccessible report the
 * same position to accessibility clients as a percentage.
 */
#include "controls/my_progress_ctrl.h"

#include "controls/mem_dc1.h"

#include <oleacc.h>

#include <algorithm>

#include "framework/high_contrast.h"
#include "framework/strings.h"

CMyProgressCtrl::CMyProgressCtrl()
    : m_barColor(::GetSysColor(COLOR_HIGHLIGHT)), m_backgroundColor(::GetSysColor(COLOR_WINDOW)) {}

CMyProgressCtrl::~CMyProgressCtrl() = default;

void CMyProgressCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
}

int CMyProgressCtrl::SetPos(int position) {
    if (!m_hWnd) return -1;
    const int previous = m_pos;
    m_pos = position;
    RECT client{};
    GetClientRect(&client);
    const int clientWidth = client.right - client.left;
    // An empty range has no width to fill (and must not divide by zero).
    int width = 0;
    if (m_upper != m_lower) {
        // Example: range 0..200, position 50 and a client 300 px wide give 50/200*300 = 75 px.
        width = static_cast<int>(static_cast<double>(m_pos - m_lower) / (m_upper - m_lower) * clientWidth);
    }
    // Comparing pixel widths instead of positions skips redraws for steps too small to show;
    // m_barWidth starts at -1, so the first SetPos with a width of zero or more repaints.
    if (width != m_barWidth) {
        m_barWidth = width;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return previous;
}

LRESULT CMyProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Reporting the erase as handled leaves the background to Paint's buffered fill, so
        // nothing is painted twice.
        return TRUE;
    case WM_PAINT: {
        // Also with an empty range the paint is acknowledged (BeginPaint
        // validates), or the window would be asked to paint forever.
        CPaintDC dc(m_hWnd);
        RECT client{};
        GetClientRect(&client);
        Paint(dc, client);
        return 0;
    }
    case WM_PRINTCLIENT: {
        CDC dc;
        // For WM_PRINTCLIENT the caller's DC arrives in wParam.
        dc.Attach(reinterpret_cast<HDC>(wParam));
        RECT client{};
        GetClientRect(&client);
        Paint(dc, client);
        return 0;
    }
    default:
        return CProgressCtrl::WindowProc(message, wParam, lParam);
    }
}

void CMyProgressCtrl::Paint(CDC& dc, const RECT& client) {
    // An empty or inverted range paints nothing, which also keeps the division below from dividing
    // by zero.
    if (m_lower >= m_upper) return;
    const double fraction = static_cast<double>(m_pos - m_lower) / (m_upper - m_lower);
    CMemDC1 memory(&dc);
    RECT filled = client;
    // At exactly m_upper the whole client is filled, so rounding never leaves a gap at the right
    // edge.
    if (m_pos != m_upper) {
        filled.right = client.left + static_cast<int>((client.right - client.left) * fraction);
        // Outside the range the split stays inside the control: GDI would
        // otherwise normalise an inverted rectangle and paint the wrong field.
        if (filled.right < client.left) filled.right = client.left;
        if (filled.right > client.right) filled.right = client.right;
    }
    // In high contrast the colours set through SetBarColor and SetBackgroundColor are ignored, and
    // a frame is added.
    const bool system = HighContrastOn();
    memory.FillSolidRect(filled, system ? ::GetSysColor(COLOR_HIGHLIGHT) : m_barColor);
    RECT rest = client;
    rest.left = filled.right;
    memory.FillSolidRect(rest, system ? ::GetSysColor(COLOR_WINDOW) : m_backgroundColor);
    if (system) {
        CBrush frame(::GetSysColor(COLOR_WINDOWTEXT));
        memory.FrameRect(client, frame);
    }
}

std::wstring CMyProgressCtrl::ValueText() const {
    if (m_upper <= m_lower) return L"0%";
    // Clamping keeps the text within 0%..100%, and the long long arithmetic keeps the times-100
    // product from overflowing. Example: range 0..200 and position 90 give 9000/200 = "45%".
    const long long clamped = std::clamp(m_pos, m_lower, m_upper);
    return DecimalText((clamped - m_lower) * 100 / (m_upper - m_lower)) + L"%";
}

void CMyProgressCtrl::DescribeAccessible(AccessibleFacts& facts) {
    facts.Role = ROLE_SYSTEM_PROGRESSBAR;
    facts.AddState |= STATE_SYSTEM_READONLY;
    facts.Value = ValueText();
}
