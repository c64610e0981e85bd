// CReadOnlyText: a read-only rich-text or edit control (the licence text)
// that a keyboard user reads and leaves: Tab and Shift+Tab move on (a rich
// edit would keep Tab for itself), Enter is the page's default button, and
// tabbing in does not select the whole text. The arrow and page keys still
// scroll it. To screen readers it is a read-only text.
#pragma once
#include <windows.h>

#include "framework/accessibility.h"
#include "framework/wnd.h"

class CReadOnlyText : public CWnd, public CAccessibleSource {
public:
    void DescribeAccessible(AccessibleFacts& facts) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
