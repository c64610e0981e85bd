/*
 * An owner-drawn bitmap push button. LoadBitmaps records a resource id for each state slot,
 * WindowProc tracks hover and the default-button flag, and DrawItem picks one picture by slot and
 * draws the keyboard cues over it. In high contrast DrawItem skips the pictures and draws a framed
 * caption in system colours instead. m_isDefault is set only from the initial style and from
 * BM_SETSTYLE. It feeds WM_GETDLGCODE, the frame width and PressedByEnter, which
 * DescribeAccessible reports.
 */
#include "controls/soft_bitmap_button.h"

#include <commctrl.h>
#include <algorithm>
#include <oleacc.h>

#include "controls/access_key_mark.h"
#include "controls/focus_ring.h"
#include "framework/access_keys.h"
#include "framework/display_scale.h"
#include "framework/gdi.h"
#include "framework/high_contrast.h"
#include "framework/keyboard_cues.h"
#include "framework/win_app.h"

CSoftBitmapButton::CSoftBitmapButton() = default;

CSoftBitmapButton::~CSoftBitmapButton() = default;

BOOL CSoftBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
    const BOOL loaded = CBitmapButton::LoadBitmaps(normal, selected, focus, disabled);
    m_pictureIds[0] = normal;
    // An id is kept only where the base class holds that picture after loading, so
    // DrawKeyboardCues never looks up a mark for a missing picture.
    m_pictureIds[1] = m_bitmapSel ? selected : 0;
    m_pictureIds[2] = m_bitmapFocus ? focus : 0;
    m_pictureIds[3] = m_bitmapDisabled ? disabled : 0;
    return loaded;
}

void CSoftBitmapButton::PreSubclassWindow() {
    CBitmapButton::PreSubclassWindow();
    // Read before the style change: adding BS_OWNERDRAW replaces the type bits, so the default
    // type could not be seen afterwards.
    if ((GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) m_isDefault = TRUE;
    ModifyStyle(0, BS_OWNERDRAW);
}

LRESULT CSoftBitmapButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        // Only the first move after entering asks for a leave notice and repaints; later moves
        // just pass through.
        if (!m_hover) {
            RequestLeaveNotification();
            m_hover = TRUE;
            Invalidate(FALSE);
        }
        return Default();
    case WM_MOUSELEAVE:
        // Clearing the flag lets the next WM_MOUSEMOVE request a fresh leave notification.
        m_hover = FALSE;
        Invalidate(FALSE);
        return 0;
    case WM_GETDLGCODE:
        // A focused push button is the one Enter presses, as the dialog's
        // default is when the focus is elsewhere.
        return DLGC_BUTTON | ((m_isDefault || ::GetFocus() == m_hWnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
        // The dialog manager moves the default with this message; the window
        // must stay owner-drawn whatever it asks for.
        const UINT type = static_cast<UINT>(wParam & BS_TYPEMASK);
        // Any other type leaves the flag unchanged.
        if (type == BS_DEFPUSHBUTTON) m_isDefault = TRUE;
        else if (type == BS_PUSHBUTTON) m_isDefault = FALSE;
        return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
    }
    case WM_UPDATEUISTATE: {
        // After the default handling updates the UI state, the button repaints so that the focus
        // ring and underline follow the new cue flags.
        const LRESULT result = Default();
        Invalidate(FALSE);
        return result;
    }
    default:
        return CBitmapButton::WindowProc(message, wParam, lParam);
    }
}

void CSoftBitmapButton::RequestLeaveNotification() {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

int CSoftBitmapButton::ChoosePictureSlot(UINT itemState, BOOL hover) const {
    // The order sets priority: pressed beats disabled, which beats hover. Each slot is used only
    // if its bitmap loaded; otherwise the normal picture is drawn.
    if ((itemState & ODS_SELECTED) && m_bitmapSel) return 1;
    if ((itemState & ODS_DISABLED) && m_bitmapDisabled) return 3;
    if (hover && m_bitmapFocus) return 2;
    return 0;
}

const CBitmap& CSoftBitmapButton::PictureOf(int slot) const {
    switch (slot) {
    case 1: return m_bitmapSel;
    case 2: return m_bitmapFocus;
    case 3: return m_bitmapDisabled;
    default: return m_bitmap;
    }
}

HBITMAP CSoftBitmapButton::ChoosePicture(UINT itemState, BOOL hover) const {
    return PictureOf(ChoosePictureSlot(itemState, hover)).Handle();
}

void CSoftBitmapButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (HighContrastOn()) {
        DrawInSystemColours(*item);
        return;
    }
    const int slot = ChoosePictureSlot(item->itemState, m_hover);
    DrawPictureIntoItem(*item, PictureOf(slot).Handle());
    DrawKeyboardCues(*item, slot);
}

void CSoftBitmapButton::DrawKeyboardCues(const DRAWITEMSTRUCT& item, int slot) {
    const KeyboardCues cues = CuesOf(m_hWnd);
    const bool focused = cues.Focus && (item.itemState & ODS_FOCUS);
    if (!cues.AccessKeys && !focused) return;
    const RECT& rect = item.rcItem;
    const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
    const int dpi = DisplayDpiOf(item.hDC);
    // The mark is drawn only when access-key cues are on, the slot's resource id is known and the
    // caption has an access key. Its rectangle is relative to the item and is moved to the item's
    // origin.
    if (cues.AccessKeys && m_pictureIds[slot] && AccessKeyOf(GetWindowText())) {
        if (auto mark = LoadAccessKeyMark(ResourceModule(), m_pictureIds[slot], dpi, size)) {
            RECT line = mark->Rect;
            ::OffsetRect(&line, rect.left, rect.top);
            CDC dc;
            dc.Attach(item.hDC);
            dc.FillSolidRect(line, mark->Colour);
        }
    }
    // The ring takes its colours from the picture, so without focus cues or a picture nothing more
    // is drawn.
    if (!focused || !PictureOf(slot)) return;
    // The picture's corner shows the page behind its rounded frame; its face
    // is what lies just inside the ring, halfway down.
    CDC picture;
    if (!picture.CreateCompatibleDC(nullptr)) return;
    ScopedSelect selected(picture, PictureOf(slot));
    const COLORREF page = ::GetPixel(picture, 0, 0);
    const COLORREF face = ::GetPixel(picture, 2 * FocusRingBand(dpi) + ScaleToDpi(2, dpi), size.cy / 2);
    DrawFocusRing(item.hDC, rect, dpi, face, page);
}

void CSoftBitmapButton::DrawInSystemColours(const DRAWITEMSTRUCT& item) {
    CDC dc;
    dc.Attach(item.hDC);
    RECT rect = item.rcItem;
    const int dpi = DisplayDpiOf(item.hDC);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(rect, face);
    // A frame of the text colour (the highlight under the mouse), twice as
    // wide on the default button.
    const int line = std::max(1, ScaleToDpi(1, dpi)) * (m_isDefault ? 2 : 1);
    CBrush frame(::GetSysColor(m_hover && !disabled ? COLOR_HIGHLIGHT : COLOR_BTNTEXT));
    // Each pass frames a rectangle one pixel further in, so `line` passes build a frame `line`
    // pixels wide. For example, if ScaleToDpi(1, dpi) returns 2, a default button gets 4 nested
    // frames.
    for (int i = 0; i < line; ++i) {
        RECT edge = rect;
        ::InflateRect(&edge, -i, -i);
        dc.FrameRect(edge, frame);
    }

    const KeyboardCues cues = CuesOf(m_hWnd);
    const std::wstring text = GetWindowText();
    RECT caption = rect;
    // A pressed caption moves one pixel right and down, like a pushed face.
    if (pressed) ::OffsetRect(&caption, 1, 1);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ScopedSelect font(dc, GetFont());
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // With access-key cues hidden, the text goes through WithoutAccessKeyMarks and is drawn with
    // DT_NOPREFIX, so no underline appears.
    if (cues.AccessKeys) dc.DrawText(text, &caption, flags);
    else dc.DrawText(WithoutAccessKeyMarks(text), &caption, flags | DT_NOPREFIX);

    if (cues.Focus && (item.itemState & ODS_FOCUS)) {
        ::InflateRect(&rect, -line, -line);
        DrawFocusRing(item.hDC, rect, dpi, face, face);
    }
}

bool CSoftBitmapButton::PressedByEnter() const {
    HWND focus = ::GetFocus();
    // Focus on this button wins outright; without a parent, only the default flag decides.
    if (focus == m_hWnd) return true;
    HWND parent = GetParent();
    if (!parent) return m_isDefault;
    // Another push button with the focus takes Enter; else the dialog's default.
    if (focus && ::GetParent(focus) == parent &&
        (::SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        return false;
    }
    // DM_GETDEFID returns DC_HASDEFID in the high word and the default id in the low word, and
    // only a match with this control's id counts.
    const LRESULT defaultId = ::SendMessageW(parent, DM_GETDEFID, 0, 0);
    return HIWORD(defaultId) == DC_HASDEFID && LOWORD(defaultId) == GetDlgCtrlID();
}

void CSoftBitmapButton::DescribeAccessible(AccessibleFacts& facts) {
    facts.Role = ROLE_SYSTEM_PUSHBUTTON;
    if (PressedByEnter()) facts.AddState |= STATE_SYSTEM_DEFAULT;
    // A disabled button is reported as unavailable and not focusable.
    if (!IsWindowEnabled()) {
        facts.AddState |= STATE_SYSTEM_UNAVAILABLE;
        facts.RemoveState |= STATE_SYSTEM_FOCUSABLE;
    }
}
