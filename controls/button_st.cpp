/*
 * Owner-drawn push button that can also act as a radio or check choice. PreSubclassWindow forces
 * BS_OWNERDRAW and remembers whether the button was the default. WindowProc intercepts focus,
 * mouse, dialog-code, arrow-key, style and check messages, so hover, choice and default state live
 * in this class rather than in the control. DrawItem paints each frame from that state: the
 * parent's background snapshot or a face colour, a border while hovered or pressed, an icon or (in
 * high contrast) a drawn choice mark, the caption and the skin's focus ring. m_mouseOnButton is
 * set in OnMouseMove and cleared by CancelHover, and each change invalidates the button.
 */
#include "controls/button_st.h"

#include "framework/display_scale.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "controls/focus_ring.h"
#include "framework/access_keys.h"
#include "framework/handles.h"
#include "framework/high_contrast.h"
#include "framework/keyboard_cues.h"

// Both caption colours start as the system button text colour until SetColor replaces them.
CButtonST::CButtonST() {
    m_colors[ForeIn] = ::GetSysColor(COLOR_BTNTEXT);
    m_colors[ForeOut] = ::GetSysColor(COLOR_BTNTEXT);
}

CButtonST::~CButtonST() {
    // The original bitmap is selected back into the snapshot DC, so the snapshot bitmap is no
    // longer selected there when it is destroyed.
    if (m_backgroundDC.m_hDC && m_oldBackgroundBitmap) m_backgroundDC.SelectObject(m_oldBackgroundBitmap);
    m_oldBackgroundBitmap = nullptr;
}

void CButtonST::PreSubclassWindow() {
    // The default flag is read before the type bits are replaced by BS_OWNERDRAW, after which they
    // no longer show it.
    if ((GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) m_isDefault = TRUE;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

LRESULT CButtonST::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A double click acts as a second click.
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

LRESULT CButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_ACTIVATE:
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
    case WM_UPDATEUISTATE:
        // For these messages the control's own handling runs first, and FollowDefault then adds
        // the button's follow-up.
        return FollowDefault(message, wParam);
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        CancelHover();
        return 0;
    case WM_GETDLGCODE:
        switch (m_choiceKind) {
        // The arrows are the radio's own: the dialog manager would also stop
        // at the explanations between the choices of a group.
        case ChoiceKind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS;
        // Enter is the page's, not the check box's.
        case ChoiceKind::Check: return DLGC_BUTTON;
        // A push button takes the default code plus the flag from m_isDefault, because the
        // owner-draw style no longer tells the dialog manager which button is the default.
        default: return Default() | (m_isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
    case WM_KEYDOWN:
        // Only radios take the arrows; for any other kind the key goes to the button unchanged.
        if (m_choiceKind == ChoiceKind::Radio && (wParam == VK_LEFT || wParam == VK_UP)) {
            MoveInGroup(false);
            return 0;
        }
        if (m_choiceKind == ChoiceKind::Radio && (wParam == VK_RIGHT || wParam == VK_DOWN)) {
            MoveInGroup(true);
            return 0;
        }
        return CButton::WindowProc(message, wParam, lParam);
    case BM_SETSTYLE: {
        // Only the type bits of the requested style decide m_isDefault; other types leave it
        // unchanged.
        const UINT type = static_cast<UINT>(wParam & BS_TYPEMASK);
        if (type == BS_DEFPUSHBUTTON) m_isDefault = TRUE;
        else if (type == BS_PUSHBUTTON) m_isDefault = FALSE;
        // The dialog manager toggles default push buttons with this message;
        // the window must stay owner-drawn whatever it asks for.
        return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(4)) | BS_OWNERDRAW, lParam);
    }
    case BM_SETCHECK:
        // A choice's state is the page's (SetChosen), not the dialog manager's.
        return 0;
    case BM_GETCHECK:
        // A push button always reports unchecked; a choice reports m_chosen.
        return m_chosen && m_choiceKind != ChoiceKind::None ? BST_CHECKED : BST_UNCHECKED;
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

LRESULT CButtonST::FollowDefault(UINT message, WPARAM wParam) {
    // The result of Default is what the message returns; the follow-up below only adjusts hover,
    // focus or painting.
    const LRESULT result = Default();
    switch (message) {
    case WM_KILLFOCUS:
    case WM_CANCELMODE: CancelHover(); break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) CancelHover();
        break;
    case WM_ENABLE:
        // Disabling moves the focus on, so it does not stay on a button that cannot be used.
        if (!wParam) OnDisabled();
        break;
    // The snapshot holds pixels in the old colours; the next transparent paint takes a new one.
    case WM_SYSCOLORCHANGE: DiscardBackgroundSnapshot(); break;
    // A change in keyboard cues shows or hides the access keys and the ring, so the button
    // repaints without erasing.
    case WM_UPDATEUISTATE: Invalidate(FALSE); break;
    default: break;
    }
    return result;
}

void CButtonST::OnMouseMove(UINT flags, POINT point) {
    Default();
    POINT screen = point;
    ClientToScreen(&screen);
    HWND under = ::WindowFromPoint(screen);
    // While the left button is held, hover does not start on a button the pointer has not already
    // entered, so a drag from elsewhere does not light it.
    if ((flags & MK_LBUTTON) && !m_mouseOnButton) return;
    // WindowFromPoint gives the topmost window, so a window lying over the button counts as
    // leaving it.
    if (under == m_hWnd) {
        if (!m_mouseOnButton) {
            m_mouseOnButton = TRUE;
            Invalidate();
            // TME_LEAVE asks for one WM_MOUSELEAVE, so it is requested again on each entry.
            RequestLeaveNotification();
        }
    } else {
        CancelHover();
    }
}

void CButtonST::SetChoiceKind(ChoiceKind kind) {
    m_choiceKind = kind;
    // Reapplying the chosen state applies the radio tab-stop rule when the kind becomes Radio.
    SetChosen(m_chosen);
}

void CButtonST::SetChosen(bool chosen) {
    m_chosen = chosen;
    // Tab enters a radio group at its chosen choice.
    if (m_hWnd && m_choiceKind == ChoiceKind::Radio) ModifyStyle(chosen ? 0 : WS_TABSTOP, chosen ? WS_TABSTOP : 0);
}

void CButtonST::MoveInGroup(bool forward) {
    // The group runs from the WS_GROUP control at or before this one to the
    // next WS_GROUP control; its members are the radio choices in it.
    HWND first = m_hWnd;
    // Without any WS_GROUP control before this one, the group starts at the first sibling.
    while (!(::GetWindowLongPtrW(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = ::GetWindow(first, GW_HWNDPREV);
        if (!previous) break;
        first = previous;
    }
    std::vector<HWND> members;
    for (HWND window = first; window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (window != first && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_GROUP)) break;
        // The button always counts, even when hidden or disabled, so that its own position in the
        // group can be found.
        const bool usable = window == m_hWnd || (::IsWindowVisible(window) && ::IsWindowEnabled(window));
        // Membership is decided by WM_GETDLGCODE, so both these radio buttons and standard radio
        // buttons qualify.
        if (usable && (::SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) members.push_back(window);
    }
    size_t at = 0;
    while (at < members.size() && members[at] != m_hWnd) ++at;
    // A group of one, or a list that somehow lacks this button, leaves the choice where it is.
    if (members.size() < 2 || at == members.size()) return;
    // The index wraps: with 3 members, going back from index 0 gives (0 + 3 - 1) % 3 = 2, the last
    // member.
    HWND next = members[(at + members.size() + (forward ? 1 : -1)) % members.size()];
    // The focus moves first; then the parent receives BN_CLICKED as if the next choice had been
    // clicked, so the page can change the chosen state.
    HWND parent = GetParent();
    ::SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(next), BN_CLICKED), reinterpret_cast<LPARAM>(next));
}

COLORREF CButtonST::PageColour() {
    // Transparent: the snapshot of the page under the button. Else the
    // button's own face colour, where it paints one.
    if (m_transparent && m_backgroundDC.m_hDC) return ::GetPixel(m_backgroundDC, 0, 0);
    HWND parent = GetParent();
    RECT window{};
    GetWindowRect(&window);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    CClientDC parentDC(parent);
    const COLORREF under = ::GetPixel(parentDC, window.left, window.top);
    // When the pixel cannot be read (CLR_INVALID), the system button face colour is used.
    return under == CLR_INVALID ? ::GetSysColor(COLOR_BTNFACE) : under;
}

void CButtonST::DescribeAccessible(AccessibleFacts& facts) {
    switch (m_choiceKind) {
    case ChoiceKind::Radio: facts.Role = ROLE_SYSTEM_RADIOBUTTON; break;
    case ChoiceKind::Check: facts.Role = ROLE_SYSTEM_CHECKBUTTON; break;
    default: facts.Role = ROLE_SYSTEM_PUSHBUTTON; break;
    }
    // For choices the checked state is both added and removed explicitly, so the reported state
    // always follows m_chosen.
    if (m_choiceKind != ChoiceKind::None) {
        if (m_chosen) facts.AddState |= STATE_SYSTEM_CHECKED;
        else facts.RemoveState |= STATE_SYSTEM_CHECKED;
    }
    // A disabled button is reported as unavailable and not focusable.
    if (!IsWindowEnabled()) {
        facts.AddState |= STATE_SYSTEM_UNAVAILABLE;
        facts.RemoveState |= STATE_SYSTEM_FOCUSABLE;
    }
    if (!m_description.empty()) facts.Description = m_description;
    // A button hidden from accessibility is reported invisible and not focusable, whatever else
    // was set above.
    if (m_accessibleHidden) {
        facts.AddState |= STATE_SYSTEM_INVISIBLE;
        facts.RemoveState |= STATE_SYSTEM_FOCUSABLE;
    }
}

void CButtonST::RequestLeaveNotification() {
    // TME_LEAVE requests one WM_MOUSELEAVE, which WindowProc handles with CancelHover.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

void CButtonST::CancelHover() {
    if (m_mouseOnButton) {
        m_mouseOnButton = FALSE;
        Invalidate();
    }
}

void CButtonST::OnDisabled() {
    HWND parent = GetParent();
    // The focus goes to the next tab stop; when there is none except this button, it goes to the
    // parent.
    HWND next = parent ? ::GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
    if (next && next != m_hWnd) ::SetFocus(next);
    else if (parent) ::SetFocus(parent);
    CancelHover();
}

BOOL CButtonST::OnClicked() {
    SetFocus();
    return FALSE;
}

// A null brush leaves the background alone behind anything the control paints with it.
HBRUSH CButtonST::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

void CButtonST::SetColor(ColorSlot slot, COLORREF colour, BOOL repaint) {
    // A slot outside the colour table is ignored.
    if (slot < 0 || slot >= ColorSlotCount) return;
    m_colors[slot] = colour;
    if (repaint && m_hWnd) Invalidate();
}

void CButtonST::DiscardBackgroundSnapshot() {
    // The original bitmap goes back first, so the snapshot bitmap is not selected into the DC when
    // it is deleted. An empty DC afterwards makes the next PaintParentBackground take a new
    // snapshot.
    if (m_backgroundDC.m_hDC && m_oldBackgroundBitmap) m_backgroundDC.SelectObject(m_oldBackgroundBitmap);
    m_oldBackgroundBitmap = nullptr;
    m_backgroundBitmap.DeleteObject();
    m_backgroundDC.DeleteDC();
}

void CButtonST::SetTransparent() {
    m_transparent = TRUE;
    // Any snapshot taken before the button became transparent is discarded, so the next paint
    // takes a fresh one.
    DiscardBackgroundSnapshot();
    if (m_hWnd) Invalidate(FALSE);
}

namespace {
// Icons carry their hot spot in the centre, so twice the hot spot is the size.
bool ReadIconSize(HICON icon, int* width, int* height) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return false;
    // The mask and colour bitmaps that GetIconInfo creates are given to CBitmap objects scoped to
    // this function.
    CBitmap mask(info.hbmMask);
    CBitmap colour(info.hbmColor);
    *width = static_cast<int>(info.xHotspot * 2);
    *height = static_cast<int>(info.yHotspot * 2);
    // Example: a hot spot at (16, 16) gives a 32 by 32 icon.
    return true;
}
}  // namespace

bool CButtonST::SetIcon(HICON icon) {
    m_icon = IconRecord{};
    // The button owns the icon from here on. A null icon clears the icon and still returns true.
    unique_hicon owned(icon);
    // When the size cannot be read, the record is reset and false is returned.
    if (owned && !ReadIconSize(owned.get(), &m_icon.width, &m_icon.height)) {
        m_icon = IconRecord{};
        return false;
    }
    m_icon.icon = std::move(owned);
    if (m_hWnd) Invalidate();
    return true;
}

DWORD CButtonST::OnDrawBackground(CDC* dc, RECT* rect) {
    dc->FillSolidRect(*rect, ::GetSysColor(COLOR_BTNFACE));
    return 0;
}

DWORD CButtonST::OnDrawBorder(CDC* dc, RECT* rect) {
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // A pressed button is drawn sunken by swapping the shadow and highlight colours.
    if (m_isPressed) dc->Draw3dRect(*rect, shadow, highlight);
    else dc->Draw3dRect(*rect, highlight, shadow);
    return 0;
}

void CButtonST::PaintParentBackground(CDC* dc) {
    HWND parent = GetParent();
    CClientDC parentDC(parent);
    RECT client{};
    GetClientRect(&client);
    RECT window{};
    GetWindowRect(&window);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    // The snapshot has the client size, and BitBlt copies it to the client origin.
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;

    // The snapshot is taken once and reused for every paint until DiscardBackgroundSnapshot clears
    // it.
    if (!m_backgroundDC.m_hDC) {
        m_backgroundDC.CreateCompatibleDC(&parentDC);
        m_backgroundBitmap.CreateCompatibleBitmap(parentDC, width, height);
        m_oldBackgroundBitmap = m_backgroundDC.SelectObject(m_backgroundBitmap);
        // The parent's background as its own erase draws it there. Read off
        // the screen instead, the snapshot could hold what the button itself
        // showed last (its focus ring, an old icon) wherever the parent had
        // repainted only elsewhere; the screen is the fallback for a parent
        // that paints no background when asked.
        POINT origin{};
        ::SetWindowOrgEx(m_backgroundDC, window.left, window.top, &origin);
        // The window origin is moved to the button's place in the parent, so the parent's erase
        // draws the part under the button at the snapshot's (0, 0). A nonzero result means the
        // parent did erase.
        const bool erased = ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_backgroundDC.m_hDC), 0) != 0;
        ::SetWindowOrgEx(m_backgroundDC, origin.x, origin.y, nullptr);
        if (!erased) m_backgroundDC.BitBlt(0, 0, width, height, parentDC, window.left, window.top, SRCCOPY);
    }
    // Each paint starts from the same snapshot, so nothing the button drew earlier shows through.
    dc->BitBlt(0, 0, width, height, m_backgroundDC, 0, 0, SRCCOPY);
}

void CButtonST::DrawTheIcon(CDC* dc, bool hasTitle, const RECT& item, RECT* caption, bool pressed, bool disabled) {
    // The gaps beside the icon are pixels at 96 dpi and grow with the display,
    // as the icon and the page do.
    const int gap = ScaleToDpi(3, DisplayDpiOf(dc->m_hDC));
    RECT image = item;
    if (hasTitle) {
        image.left += gap;
        caption->left += m_icon.width + gap;
    } else {
        // Example without a title: a 32-pixel icon in a 100-pixel item moves right by (100 - 32) /
        // 2 = 34.
        image.left += ((item.right - item.left) - m_icon.width) / 2;
    }
    image.top += ((item.bottom - item.top) - m_icon.height) / 2;
    // A pressed icon moves one pixel down and right, as the caption does.
    if (pressed) ::OffsetRect(&image, 1, 1);
    ::DrawStateW(dc->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(m_icon.icon.get()), 0, image.left, image.top,
                 m_icon.width, m_icon.height, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CButtonST::DrawCaption(CDC& dc, const std::wstring& title, RECT* caption, UINT format, bool accessKeys) {
    // Wine draws the underline of "&" whatever DT_HIDEPREFIX says, so a hidden
    // access key is drawn from the text without its mark.
    if (accessKeys) dc.DrawText(title, caption, format);
    else dc.DrawText(WithoutAccessKeyMarks(title), caption, format | DT_NOPREFIX);
}

void CButtonST::DrawChoiceMark(CDC& dc, const RECT& item, RECT* caption, bool disabled) {
    // In high contrast a choice shows its state as a radio or check mark in
    // the system's colours, where its icon would be and as large.
    const int dpi = DisplayDpiOf(dc.m_hDC);
    const int gap = ScaleToDpi(3, dpi);
    const int size = m_icon.icon ? m_icon.width : ScaleToDpi(32, dpi);
    // Example: a 32-pixel icon gives a 20-pixel box inset by (32 - 20) / 2 = 6.
    const int box = size * 5 / 8;
    RECT mark{item.left + gap + (size - box) / 2, item.top + ((item.bottom - item.top) - box) / 2, 0, 0};
    mark.right = mark.left + box;
    mark.bottom = mark.top + box;
    // The caption moves right past the mark by the icon's width plus the gap.
    caption->left += size + gap;
    const COLORREF ink = ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    // The pen is at least one pixel wide, however low the dpi.
    CPen pen(PS_SOLID, std::max(1, ScaleToDpi(2, dpi)), ink);
    CBrush window(::GetSysColor(COLOR_WINDOW));
    CBrush filled(ink);
    ScopedSelect penSelected(dc, pen);
    // The box and circle are outlined in the ink colour and filled with the window colour.
    ScopedSelect brushSelected(dc, window);
    if (m_choiceKind == ChoiceKind::Radio) {
        ::Ellipse(dc, mark.left, mark.top, mark.right, mark.bottom);
        if (m_chosen) {
            RECT dot = mark;
            ::InflateRect(&dot, -box / 4, -box / 4);
            ScopedSelect dotBrush(dc, filled);
            ::Ellipse(dc, dot.left, dot.top, dot.right, dot.bottom);
        }
        return;
    }
    ::Rectangle(dc, mark.left, mark.top, mark.right, mark.bottom);
    if (m_chosen) {
        // The tick is a three-point line from the left middle of the box down to near the bottom
        // and up to the upper right.
        const POINT tick[] = {{mark.left + box / 5, mark.top + box / 2},
                              {mark.left + box * 2 / 5, mark.bottom - box / 4},
                              {mark.right - box / 5, mark.top + box / 4}};
        ::Polyline(dc, tick, 3);
    }
}

void CButtonST::DrawItem(DRAWITEMSTRUCT* item) {
    CDC dc;
    dc.Attach(item->hDC);
    // The item state is kept in members because OnDrawBorder, which derived buttons may replace,
    // reads m_isPressed.
    m_isPressed = (item->itemState & ODS_SELECTED) != 0;
    m_isFocused = (item->itemState & ODS_FOCUS) != 0;
    m_isDisabled = (item->itemState & ODS_DISABLED) != 0;
    RECT rect = item->rcItem;
    dc.SetBkMode(TRANSPARENT);
    const bool system = HighContrastOn();
    const KeyboardCues cues = CuesOf(m_hWnd);

    if (m_transparent) PaintParentBackground(&dc);
    else OnDrawBackground(&dc, &rect);
    // The colour is read after the background is painted, so a transparent button's snapshot
    // exists by then; the focus ring uses it.
    const COLORREF page = PageColour();
    if (m_isPressed || m_mouseOnButton) OnDrawBorder(&dc, &rect);

    const std::wstring title = GetWindowText();
    RECT caption = rect;
    // In high contrast a choice shows its drawn mark instead of its icon.
    if (system && m_choiceKind != ChoiceKind::None) DrawChoiceMark(dc, rect, &caption, m_isDisabled);
    else if (m_icon.icon) DrawTheIcon(&dc, !title.empty(), rect, &caption, m_isPressed, m_isDisabled);

    if (!title.empty()) {
        if (m_isPressed) ::OffsetRect(&caption, 1, 1);
        // DT_CALCRECT only measures: `caption` shrinks to the text's size, and `available` keeps
        // the full height for centring. Example: 40 available and 16 of text move the text down
        // 12.
        const RECT available = caption;
        DrawCaption(dc, title, &caption, DT_WORDBREAK | DT_CENTER | DT_CALCRECT, cues.AccessKeys);
        // The caption starts 20 pixels (at 96 dpi) right of its rectangle (past
        // the icon) and is centred vertically; it is deliberately not centred
        // horizontally.
        ::OffsetRect(&caption, ScaleToDpi(20, DisplayDpiOf(dc.m_hDC)),
                     ((available.bottom - available.top) - (caption.bottom - caption.top)) / 2);
        if (system) {
            dc.SetTextColor(::GetSysColor(m_isDisabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
            DrawCaption(dc, title, &caption, DT_WORDBREAK | DT_CENTER, cues.AccessKeys);
        } else if (m_isDisabled) {
            ::OffsetRect(&caption, 1, 1);
            dc.SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawCaption(dc, title, &caption, DT_WORDBREAK | DT_CENTER, cues.AccessKeys);
            ::OffsetRect(&caption, -1, -1);
            dc.SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
            DrawCaption(dc, title, &caption, DT_WORDBREAK | DT_CENTER, cues.AccessKeys);
        } else {
            const bool inside = m_mouseOnButton || m_isPressed;
            // The hover colour applies while the pointer is over the button or the button is
            // pressed.
            dc.SetTextColor(m_colors[inside ? ForeIn : ForeOut]);
            DrawCaption(dc, title, &caption, DT_WORDBREAK | DT_CENTER, cues.AccessKeys);
        }
    }

    // The skin's ring.
    if (m_isFocused && cues.Focus) {
        // The ring is drawn around the whole item, not the caption, and only while the keyboard
        // cues show focus.
        DrawFocusRing(dc, item->rcItem, DisplayDpiOf(dc.m_hDC), page, page);
    }
}
