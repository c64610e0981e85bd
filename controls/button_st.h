// CButtonST: an owner-drawn, flat push button that draws its own face: a
// border only under the mouse or while pressed, an icon left of the caption,
// the caption's colour inside and outside the button, and a transparent mode
// that shows the parent's pixels under the button.
//
// Attach it by subclassing a dialog item or create it with CButton::Create;
// either way PreSubclassWindow turns the window into an owner-drawn button.
// The button owns the icon given to SetIcon.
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

    // The caption's colour while the mouse is over the button or it is
    // pressed (ForeIn), and otherwise (ForeOut).
    enum ColorSlot { ForeIn = 0, ForeOut = 1, ColorSlotCount = 2 };

    CButtonST();
    ~CButtonST() override;

    // Takes ownership of the icon (null: none). Returns false when it cannot
    // be queried (it is freed then, and the button shows no icon).
    bool SetIcon(HICON icon);
    void SetColor(ColorSlot slot, COLORREF colour, BOOL repaint = TRUE);
    // Shows the parent's background under the button; discards the previous
    // snapshot so that the next draw takes a fresh one.
    void SetTransparent();

    // What the button is to the keyboard and to screen readers (None: a push button).
    void SetChoiceKind(ChoiceKind kind);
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
    // Size of the icon; 0 x 0 without one.
    SIZE IconSize() const { return {m_icon.width, m_icon.height}; }

protected:
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL OnClicked() override;
    HBRUSH CtlColor(CDC* dc, UINT kind) override;

    // The face outside transparent mode: the system's button face.
    virtual DWORD OnDrawBackground(CDC* dc, RECT* rect);
    virtual DWORD OnDrawBorder(CDC* dc, RECT* rect);
    // Asks for WM_MOUSELEAVE once the pointer leaves the button.
    virtual void RequestLeaveNotification();

    // Messages the system handles first, followed by what the button keeps
    // (hover, background snapshot, the cues' repaint).
    LRESULT FollowDefault(UINT message, WPARAM wParam);
    void CancelHover();
    void PaintParentBackground(CDC* dc);
    void DiscardBackgroundSnapshot();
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

    BOOL m_mouseOnButton = FALSE;
    BOOL m_transparent = FALSE;
    BOOL m_isPressed = FALSE;
    BOOL m_isFocused = FALSE;
    BOOL m_isDisabled = FALSE;
    BOOL m_isDefault = FALSE;
    COLORREF m_colors[ColorSlotCount];
    CDC m_backgroundDC;
    CBitmap m_backgroundBitmap;
    HGDIOBJ m_oldBackgroundBitmap = nullptr;
    IconRecord m_icon;
    ChoiceKind m_choiceKind = ChoiceKind::None;
    bool m_chosen = false;
    bool m_accessibleHidden = false;
    std::wstring m_description;
};
