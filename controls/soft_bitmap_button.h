// CSoftBitmapButton: a picture button whose whole face is one bitmap chosen
// by state: selected over disabled over normal, and the hover picture (the
// base class's "focus" bitmap) instead of the normal one while the mouse is
// over it.
//
// For the keyboard it is a push button: Enter presses it while it has the
// focus or is the dialog's default button (DM_SETDEFID), and it stays owner-
// drawn whatever style the dialog manager gives it. The focus shows as the
// skin's ring, and the caption's access key, which the picture carries, is
// underlined where the artwork marks it (controls/access_key_mark.h), both
// only while the keyboard cues say so. In high contrast the button draws its
// window text in the system's button colours instead of a picture.
#pragma once
#include <windows.h>

#include "framework/accessibility.h"
#include "framework/bitmap_button.h"

class CSoftBitmapButton : public CBitmapButton, public CAccessibleSource {
public:
    CSoftBitmapButton();
    ~CSoftBitmapButton() override;

    // As CBitmapButton::LoadBitmaps; also remembers the ids, whose access-key
    // marks the button draws.
    BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);

    BOOL IsHovered() const { return m_hover; }
    BOOL IsDefault() const { return m_isDefault; }
    // The picture for an item state (ODS_* bits) and hover state; null when
    // not even the normal picture exists.
    HBITMAP ChoosePicture(UINT itemState, BOOL hover) const;

    // Whether Enter presses this button now: it has the focus, or it is the
    // dialog's default and no other push button has the focus. Screen readers
    // hear it as the default button.
    bool PressedByEnter() const;
    void DescribeAccessible(AccessibleFacts& facts) override;

protected:
    void PreSubclassWindow() override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Asks for WM_MOUSELEAVE once the pointer leaves the button.
    virtual void RequestLeaveNotification();

    BOOL m_hover = FALSE;

private:
    // 0 normal, 1 selected, 2 hover, 3 disabled: the picture ChoosePicture takes.
    int ChoosePictureSlot(UINT itemState, BOOL hover) const;
    const CBitmap& PictureOf(int slot) const;
    void DrawKeyboardCues(const DRAWITEMSTRUCT& item, int slot);
    void DrawInSystemColours(const DRAWITEMSTRUCT& item);

    BOOL m_isDefault = FALSE;
    UINT m_pictureIds[4] = {};
};
