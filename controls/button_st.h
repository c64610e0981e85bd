// CButtonST: an owner-drawn push button that draws its own face. Flat by
// default (a border only under the mouse or while pressed), an icon left of
// the caption, per-state colours, an optional check-box behaviour, and a
// transparent mode that shows the parent's pixels under the button.
//
// Attach it by subclassing a dialog item or create it with CButton::Create;
// either way PreSubclassWindow turns the window into an owner-drawn button.
// The button owns the icons given to SetIcons.
//
// Choices. The pages draw a choice's state with icons; SetChoiceKind tells the
// keyboard and screen readers what the button is. A radio choice answers the
// dialog manager as a radio button: only the chosen one of its group (from a
// WS_GROUP control to the next) is a tab stop, and the arrow keys move to the
// previous or next choice of the group and choose it. A check choice is a
// check box. Both report their role and chosen state to Active Accessibility,
// with a description the page gives (the explanation beside them).
//
// Keyboard cues: the caption's access key is underlined and the focus shows
// as the skin's ring only while the window's keyboard cues say so. In high
// contrast the caption takes the system's text colour and a choice draws its
// state as a system-coloured radio or check mark instead of its icon.
#pragma once
#include <windows.h>

#include <string>

#include "framework/accessibility.h"
#include "framework/button.h"
#include "framework/gdi.h"
#include "framework/handles.h"

class CButtonST : public CButton, public CAccessibleSource {
public:
    enum class ChoiceKind { None, Radio, Check };

    enum ColorSlot { BackIn = 0, ForeIn = 1, BackOut = 2, ForeOut = 3, BackFocus = 4, ForeFocus = 5, ColorSlotCount = 6 };
    enum ImageAlign : BYTE { AlignHorizontal = 0, AlignVertical = 1, AlignHorizontalRight = 2 };

    // Passed as `iconOut`: make the normal-state icon a grey copy of `iconIn`.
    static inline const HICON IconAutoGray = reinterpret_cast<HICON>(static_cast<INT_PTR>(-2));

    CButtonST();
    ~CButtonST() override;

    // Takes ownership of both icons. Record 0 (`iconIn`) shows while hovered
    // or pressed, record 1 otherwise. Returns 0, or 1 when an icon cannot be
    // queried (all images are freed then).
    DWORD SetIcons(HICON iconIn, HICON iconOut);
    void SetColor(ColorSlot slot, COLORREF colour, BOOL repaint = TRUE);
    COLORREF GetColor(ColorSlot slot) const { return m_colors[slot]; }
    // Shows the parent's background under the button; discards the previous
    // snapshot so that the next draw takes a fresh one.
    void SetTransparent();
    void SetFlat(BOOL flat = TRUE, BOOL repaint = TRUE);
    void SetAlign(ImageAlign align, BOOL repaint = TRUE);

    // What the button is to the keyboard and to screen readers (None: a push button).
    void SetChoiceKind(ChoiceKind kind);
    ChoiceKind GetChoiceKind() const { return m_choiceKind; }
    // The state a choice reports (BM_GETCHECK, accessibility); a radio choice
    // is its group's tab stop while it is chosen. Repaints nothing: the page
    // shows the state with the icon.
    void SetChosen(bool chosen);
    bool IsChosen() const { return m_chosen; }
    // The explanation a screen reader reads after the name.
    void SetAccessibleDescription(const std::wstring& description) { m_description = description; }
    // Decoration: hidden from screen readers.
    void SetAccessibleHidden(bool hidden) { m_accessibleHidden = hidden; }
    void DescribeAccessible(AccessibleFacts& facts) override;

    BOOL IsHovered() const { return m_mouseOnButton; }
    // Size of the icon shown while hovered or pressed (record 0); 0 x 0 without one.
    SIZE IconSize() const { return {m_icons[0].width, m_icons[0].height}; }
    int Check() const { return m_check; }

    // A grey copy of `icon` (black stays black), or null on failure.
    static HICON CreateGrayscaleIcon(HICON icon);
    // The grey level of a colour: truncate(0.299 r + 0.587 g + 0.114 b), exactly.
    static BYTE GrayLevel(COLORREF colour);

protected:
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL OnClicked() override;
    HBRUSH CtlColor(CDC* dc, UINT kind) override;

    virtual DWORD OnDrawBackground(CDC* dc, RECT* rect);
    virtual DWORD OnDrawBorder(CDC* dc, RECT* rect);
    // Asks for WM_MOUSELEAVE once the pointer leaves the button.
    virtual void RequestLeaveNotification();

    void CancelHover();
    void PaintParentBackground(CDC* dc);
    void DiscardBackgroundSnapshot();
    void FreeImages();
    void DrawTheIcon(CDC* dc, bool hasTitle, const RECT& item, RECT* caption, bool pressed, bool disabled);
    void OnMouseMove(UINT flags, POINT point);
    void OnDisabled();
    // Arrow keys in a radio group: focus and choose the previous or next choice.
    void MoveInGroup(bool forward);
    void DrawCaption(CDC& dc, const std::wstring& title, RECT* caption, UINT format, bool accessKeys);
    void DrawChoiceMark(CDC& dc, const RECT& item, RECT* caption, bool disabled);
    // The colour around the button, which a focus ring must stand out from.
    COLORREF PageColour();

    struct IconRecord {
        unique_hicon icon;
        int width = 0;
        int height = 0;
    };

    BOOL m_isFlat = TRUE;
    BOOL m_mouseOnButton = FALSE;
    BOOL m_transparent = FALSE;
    BOOL m_isPressed = FALSE;
    BOOL m_isFocused = FALSE;
    BOOL m_isDisabled = FALSE;
    BOOL m_isDefault = FALSE;
    BOOL m_isCheckBox = FALSE;
    BYTE m_imageAlign = AlignHorizontal;
    BOOL m_drawBorder = TRUE;
    COLORREF m_colors[ColorSlotCount];
    CDC m_backgroundDC;
    CBitmap m_backgroundBitmap;
    HGDIOBJ m_oldBackgroundBitmap = nullptr;
    int m_check = 0;
    IconRecord m_icons[2];
    ChoiceKind m_choiceKind = ChoiceKind::None;
    bool m_chosen = false;
    bool m_accessibleHidden = false;
    std::wstring m_description;
};
