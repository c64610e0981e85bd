/*
 * Base dialog that paints a resource picture behind its controls. SetBackground loads the picture
 * into m_background and then calls OnBackgroundChanged. OnEraseBkgnd stretches that picture over
 * the client area, and OnCtlColor gives static texts and buttons a hollow brush so they draw over
 * it. WindowProc sends the two palette messages to handlers that realise the picture's palette and
 * repaint through RepaintForRealizedEntries. High contrast takes precedence over the picture in
 * both painting paths.
 */
#include "controls/bitmap_dialog.h"

#include "framework/display_scale.h"
#include "framework/high_contrast.h"
#include "framework/win_app.h"

CBitmapDialog::CBitmapDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
    // The hollow brush is made once and returned by OnCtlColor for every transparent control.
    m_hollowBrush.CreateStockObject(NULL_BRUSH);
}

CBitmapDialog::~CBitmapDialog() = default;

void CBitmapDialog::SetBackground(UINT bitmapId) {
    m_backgroundId = bitmapId;
    // Before the window exists its dpi cannot be read, so a page that sets its picture before
    // creation gets the design-dpi picture.
    const int dpi = m_hWnd ? DisplayDpi(m_hWnd) : kDesignDpi;
    if (dpi == kDesignDpi) {
        m_background.LoadFromResource(bitmapId);
    } else if (HBITMAP picture = LoadArtworkBitmap(ResourceModule(), bitmapId, dpi)) {
        // A scaled display takes the picture drawn for its scale, so the
        // stretch over the page (laid out at the same scale) stays one to one.
        CBitmap bitmap;
        // The artwork bitmap is attached to `bitmap` and handed to m_background with the desktop's
        // DC.
        bitmap.Attach(picture);
        CClientDC desktop(::GetDesktopWindow());
        m_background.CreateFromBitmap(&desktop, &bitmap);
    }
    // This runs even when nothing was loaded, and then m_background keeps its previous picture.
    OnBackgroundChanged(bitmapId);
}

BOOL CBitmapDialog::OnEraseBkgnd(CDC* dc) {
    if (HighContrastOn()) {
        RECT client{};
        GetClientRect(&client);
        dc->FillSolidRect(client, ::GetSysColor(COLOR_WINDOW));
        return TRUE;
    }
    // Without a picture, the dialog's default erase paints the page.
    if (!m_background.IsLoaded()) return CDialog::OnEraseBkgnd(dc);
    RECT client{};
    GetClientRect(&client);
    m_background.DrawStretched(dc, 0, 0, client.right - client.left, client.bottom - client.top);
    return TRUE;
}

HBRUSH CBitmapDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    // In high contrast only static texts are coloured here; the other kinds go to the base class.
    if (HighContrastOn() && kind == CTLCOLOR_STATIC) {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
        return ::GetSysColorBrush(COLOR_WINDOW);
    }
    if (HighContrastOn()) return CDialog::OnCtlColor(dc, control, kind);
    if (!m_background.IsLoaded()) return CDialog::OnCtlColor(dc, control, kind);
    // Transparent text mode together with the hollow brush leaves the picture visible under static
    // texts and buttons.
    if (kind == CTLCOLOR_BTN || kind == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return m_hollowBrush;
    }
    return CDialog::OnCtlColor(dc, control, kind);
}

LRESULT CBitmapDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYNEWPALETTE:
        return OnQueryNewPalette();
    case WM_PALETTECHANGED:
        return OnPaletteChanged(reinterpret_cast<HWND>(wParam));
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CBitmapDialog::RepaintForRealizedEntries(UINT changedEntries) {
    // A result of zero means no entry changed, and GDI_ERROR means realisation failed; neither
    // case repaints.
    if (changedEntries == 0 || changedEntries == GDI_ERROR) return FALSE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return TRUE;
}

LRESULT CBitmapDialog::OnQueryNewPalette() {
    CBmpPalette* palette = m_background.Palette();
    if (!palette || !m_hWnd) return Default();
    CClientDC dc(m_hWnd);
    // FALSE selects the palette as the foreground palette, because this window is gaining the
    // focus.
    HPALETTE previous = dc.SelectPalette(palette->Handle(), FALSE);
    const UINT changed = dc.RealizePalette();
    // The previous palette is put back so the window's DC is left as it was found.
    dc.SelectPalette(previous, TRUE);
    return RepaintForRealizedEntries(changed);
}

LRESULT CBitmapDialog::OnPaletteChanged(HWND changedBy) {
    CBmpPalette* palette = m_background.Palette();
    // A change caused by this window or one of its children is ignored, because reacting would
    // realise and repaint again without end.
    if (!palette || !m_hWnd || changedBy == m_hWnd || ::IsChild(m_hWnd, changedBy)) return Default();
    CClientDC dc(m_hWnd);
    // TRUE selects the palette as a background palette, which leaves the foreground window's
    // colours alone.
    HPALETTE previous = dc.SelectPalette(palette->Handle(), TRUE);
    const UINT changed = dc.RealizePalette();
    dc.SelectPalette(previous, TRUE);
    RepaintForRealizedEntries(changed);
    return 0;
}
