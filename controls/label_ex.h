// CLabelEx: a static control that paints its own single line of text in a
// chosen colour and its parent's font, without erasing what lies behind it,
// so that it sits directly on a page's skin. With a link cursor it acts as a
// link: SS_NOTIFY is added when it is attached, so clicks reach the page.
//
// A label made a link (SetActsAsLink) is also one to the keyboard and to
// screen readers: with the focus, Enter and Space click it, the skin's focus
// ring shows around its text while the keyboard cues say so, and it reports
// the role of a link. A label without SS_NOPREFIX shows its access key (the
// dialog manager gives the focus to the control after it), underlined only
// while the cues show access keys. In high contrast the text takes the
// system's text colour (a link the hot-track colour).
#pragma once
#include <windows.h>

#include "framework/button.h"
#include "framework/gdi.h"
#include "framework/handles.h"

class CLabelEx : public CStatic {
public:
    CLabelEx();
    ~CLabelEx() override;

    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    void SetActsAsLink(bool link = true) { m_isLink = link; }
    // Shown over the label; a cursor given here is shared and not destroyed by the label.
    void SetLinkCursor(HCURSOR cursor) { m_linkCursor = cursor; }
    HCURSOR LinkCursor() const { return m_linkCursor; }
    // Without a link cursor: a copy of the hand cursor of the Windows help
    // program, if present (the copy is the label's and dies with it).
    void LoadFallbackLinkCursor();

    // Draws the label into `dc` (used for WM_PAINT and WM_PRINTCLIENT).
    void Paint(CDC& dc);

    void DescribeAccessible(AccessibleFacts& facts) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The click a mouse would give: STN_CLICKED to the page.
    void NotifyClick();
    // The label draws over the page without erasing: a ring that goes away
    // needs the page behind it painted again.
    void RepaintWithPage();

    COLORREF m_textColor = RGB(0, 0, 0);
    HCURSOR m_linkCursor = nullptr;
    bool m_isLink = false;
    unique_hicon m_ownedLinkCursor;   // the fallback copy
};
