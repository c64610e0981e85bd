/*
 * Implements the owning wrappers for GDI objects and device contexts. Every Create or Load method
 * passes its new handle through Attach, which first deletes any handle already held, so an object
 * can be reused without leaking. CDC records in m_owned whether DeleteDC should destroy its
 * context. CPaintDC and CClientDC leave m_owned false; their own destructors end painting or
 * release the context instead.
 */
#include "framework/gdi.h"

#include "framework/display_scale.h"
#include "framework/win_app.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    DeleteObject();
    m_handle = handle;
    return handle != nullptr;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_handle;
    m_handle = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    // An empty object is a no-op, so the destructor can call this unconditionally.
    if (!m_handle) return FALSE;
    ::DeleteObject(m_handle);
    m_handle = nullptr;
    return TRUE;
}

// Goes through the same resource decoder as artwork, so run-length-encoded bitmaps load as well.
BOOL CBitmap::LoadBitmap(UINT id) { return Attach(LoadBitmapResource(ResourceModule(), id)); }

BOOL CBitmap::CreateCompatibleBitmap(HDC dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc, width, height));
}

BOOL CBitmap::GetBitmap(BITMAP* info) const {
    if (!m_handle) return FALSE;
    return ::GetObjectW(m_handle, sizeof(BITMAP), info) != 0;
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }

BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }

BOOL CBrush::CreateStockObject(int stockId) { return Attach(::GetStockObject(stockId)); }

BOOL CPen::CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC dc) {
    DeleteDC();
    m_hDC = dc;
    // An attached context is borrowed, so DeleteDC will only forget it, never delete it.
    m_owned = false;
    return dc != nullptr;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    // After Detach the caller is responsible for the handle, whether or not it was owned.
    m_owned = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* other) {
    DeleteDC();
    // A null `other` gives a context compatible with the screen.
    m_hDC = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
    m_owned = m_hDC != nullptr;
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // A borrowed context is only dropped.
    if (m_owned) ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_owned = false;
    return TRUE;
}

// A null context or object returns null without calling GDI.
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return m_hDC && object ? ::SelectObject(m_hDC, object) : nullptr; }
HPALETTE CDC::SelectPalette(HPALETTE palette, BOOL forceBackground) {
    return ::SelectPalette(m_hDC, palette, forceBackground);
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
COLORREF CDC::SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
COLORREF CDC::SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }

POINT CDC::SetWindowOrg(int x, int y) {
    POINT previous{};
    ::SetWindowOrgEx(m_hDC, x, y, &previous);
    return previous;
}

int CDC::GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }
BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

void CDC::FillSolidRect(const RECT& rect, COLORREF colour) {
    // ExtTextOut with an opaque rectangle fills without creating a brush.
    COLORREF previous = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

int CDC::FrameRect(const RECT& rect, HBRUSH brush) { return ::FrameRect(m_hDC, &rect, brush); }

void CDC::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The top and left edges stop one pixel short of the far corners, which the bottom and right
    // edges then cover. For rect (0,0,10,5) the fills are top (0,0,9,1), left (0,0,1,4), right
    // (9,0,10,5) and bottom (0,4,10,5).
    FillSolidRect(RECT{rect.left, rect.top, rect.left + width - 1, rect.top + 1}, topLeft);
    FillSolidRect(RECT{rect.left, rect.top, rect.left + 1, rect.top + height - 1}, topLeft);
    FillSolidRect(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillSolidRect(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source, sourceX, sourceY, rop);
}

BOOL CDC::TextOut(int x, int y, std::wstring_view text) {
    return ::TextOutW(m_hDC, x, y, text.data(), static_cast<int>(text.size()));
}

int CDC::DrawText(std::wstring_view text, RECT* rect, UINT format) {
    return ::DrawTextW(m_hDC, text.data(), static_cast<int>(text.size()), rect, format);
}

CPaintDC::CPaintDC(HWND window) : m_window(window) {
    // m_ps receives the area to repaint and is handed back unchanged to EndPaint.
    m_hDC = ::BeginPaint(window, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_window, &m_ps);
    // Clearing m_hDC keeps the base destructor's DeleteDC away from a context that EndPaint has
    // already given back.
    m_hDC = nullptr;
}

CClientDC::CClientDC(HWND window) : m_window(window) { m_hDC = ::GetDC(window); }

CClientDC::~CClientDC() {
    // GetDC may have failed and left null, in which case there is nothing to release.
    if (m_hDC) ::ReleaseDC(m_window, m_hDC);
    m_hDC = nullptr;
}

