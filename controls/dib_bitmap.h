// CDIBitmap: a device-independent picture held in memory (info block with
// colour table, pixel rows bottom row first), drawn with one device call;
// CBmpPalette: the logical palette built from its colour table.
//
// "Loaded" means the pixel buffer exists. A failed conversion leaves the
// picture empty; the palette is replaced only by a successful one.
#pragma once
#include <windows.h>
#include <memory>

#include "framework/gdi.h"

class CBmpPalette;

class CDIBitmap {
public:
    CDIBitmap();
    ~CDIBitmap();
    CDIBitmap(const CDIBitmap&) = delete;
    CDIBitmap& operator=(const CDIBitmap&) = delete;

    // The whole picture stretched to `width` x `height` at `x`, `y`.
    void DrawStretched(CDC* dc, int x, int y, int width, int height);

    // Loads bitmap `id` of the current resource module, compressed or not. A
    // missing resource changes nothing (the previous picture stays).
    BOOL LoadFromResource(UINT id);
    // Converts a device bitmap: depths up to 8 bits keep their colour table
    // (rows sized as 8 bits per pixel), deeper ones become 24 bits without one.
    BOOL CreateFromBitmap(CDC* dc, CBitmap* bitmap);

    bool IsLoaded() const { return m_pixels != nullptr; }
    int Width() const;
    int Height() const;
    int BitCount() const;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_info.get()); }
    const BYTE* Pixels() const { return m_pixels.get(); }
    size_t PixelBytes() const { return m_pixelBytes; }
    CBmpPalette* Palette() const { return m_palette.get(); }

private:
    BOOL BuildPalette();
    // Empties the picture; returns FALSE for the failing caller.
    BOOL FailLoad();
    BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(m_info.get()); }
    const BITMAPINFOHEADER* Header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_info.get()); }

    std::unique_ptr<BYTE[]> m_info;      // BITMAPINFOHEADER followed by the colour table
    std::unique_ptr<BYTE[]> m_pixels;
    size_t m_pixelBytes = 0;
    std::unique_ptr<CBmpPalette> m_palette;   // only for 8 bits per pixel or less
};

class CBmpPalette : public CPalette {
public:
    // Entry count: biClrUsed, or 2 to the power biBitCount when that is 0.
    explicit CBmpPalette(const CDIBitmap& bitmap);
    ~CBmpPalette() override;
};
