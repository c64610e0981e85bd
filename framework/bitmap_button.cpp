/*
 * Loads a bitmap button's four pictures at its display's scale and copies one picture into an
 * owner-drawn item.
 */
#include "framework/bitmap_button.h"

#include "framework/display_scale.h"
#include "framework/win_app.h"

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    // A button on a scaled display takes the pictures drawn for its scale.
    const int dpi = m_hWnd ? DisplayDpi(m_hWnd) : kDesignDpi;
    auto load = [dpi](CBitmap& picture, UINT id) {
        // At the design DPI the plain resource bitmap is used; any other DPI goes through
        // LoadArtworkBitmap.
        if (dpi == kDesignDpi) return picture.LoadBitmap(id);
        return picture.Attach(LoadArtworkBitmap(ResourceModule(), id, dpi));
    };
    if (!load(m_bitmap, normal)) return FALSE;
    // The three optional pictures may fail silently; only the normal one decides the result.
    if (selected) load(m_bitmapSel, selected);
    if (focus) load(m_bitmapFocus, focus);
    if (disabled) load(m_bitmapDisabled, disabled);
    return TRUE;
}

void DrawPictureIntoItem(const DRAWITEMSTRUCT& item, HBITMAP picture) {
    if (!picture) return;
    CDC memory;
    CDC target;
    target.Attach(item.hDC);
    if (!memory.CreateCompatibleDC(&target)) return;
    ScopedSelect selected(memory, picture);
    if (!selected) return;
    const RECT& rect = item.rcItem;
    target.BitBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0, SRCCOPY);
}
