/*
 * Turns a device bitmap or a bitmap resource into an in-memory device-independent picture and
 * draws it stretched. LoadFromResource passes the loaded bitmap to CreateFromBitmap, which sizes
 * the pixel buffer, fills an info block and lets GetDIBits write the rows and colour table.
 * BuildPalette then makes a CBmpPalette from that table for depths of 8 bits or less.
 * DrawStretched copies the whole picture to the device through WithPalette, which selects that
 * palette, if any, around the call. Failures inside CreateFromBitmap go through FailLoad, which
 * empties the info block and the pixels.
 */
#include "controls/dib_bitmap.h"

#include <new>
#include <vector>

#include "framework/display_scale.h"
#include "framework/startup_trace.h"
#include "framework/win_app.h"

namespace {
constexpr size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);   // 40

// Bytes of one row at `bitsPerPixel`, padded to 4 bytes.
size_t RowBytes(LONG width, int bitsPerPixel) {
    // The row's bits are rounded up to a multiple of 32, then turned into bytes. 10 pixels at 24
    // bits give 240 + 31 = 271, masked to 256, so 32 bytes; at 8 bits they give 111, masked to 96,
    // so 12 bytes.
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) & ~static_cast<size_t>(31)) / 8;
}

// Runs the palette part of every drawing call around `draw`. The stretch
// mode is set for every picture, not only for palette ones: the default mode
// ANDs the dropped pixels of a shrunk colour picture together and darkens it.
template <typename Draw>
void WithPalette(HDC dc, CBmpPalette* palette, Draw draw) {
    HPALETTE previous = nullptr;
    if (palette && palette->Handle()) {
        previous = ::SelectPalette(dc, palette->Handle(), FALSE);
        ::RealizePalette(dc);
    }
    const int previousMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    draw();
    // SetStretchBltMode returns 0 when it fails, and then there is no earlier mode to put back.
    if (previousMode) ::SetStretchBltMode(dc, previousMode);
    // The earlier palette goes back as a background palette and is not realized again.
    if (previous) ::SelectPalette(dc, previous, TRUE);
}
}  // namespace

CDIBitmap::CDIBitmap() = default;

CDIBitmap::~CDIBitmap() = default;

int CDIBitmap::Width() const { return m_info ? Header()->biWidth : 0; }
int CDIBitmap::Height() const { return m_info ? Header()->biHeight : 0; }
int CDIBitmap::BitCount() const { return m_info ? Header()->biBitCount : 0; }

BOOL CDIBitmap::FailLoad() {
    m_info.reset();
    m_pixels.reset();
    m_pixelBytes = 0;
    return FALSE;
}

void CDIBitmap::DrawStretched(CDC* dc, int x, int y, int width, int height) {
    if (!m_info || !m_pixels) return;
    HDC hdc = dc ? dc->m_hDC : nullptr;
    const BITMAPINFOHEADER* header = Header();
    // The source rectangle is always the whole picture, so only the destination size decides how
    // far it stretches.
    WithPalette(hdc, m_palette.get(), [&] {
        ::StretchDIBits(hdc, x, y, width, height, 0, 0, header->biWidth, header->biHeight, m_pixels.get(), Info(),
                        DIB_RGB_COLORS, SRCCOPY);
    });
}

BOOL CDIBitmap::LoadFromResource(UINT id) {
    HBITMAP image = LoadBitmapResource(ResourceModule(), id);
    if (!image) return FALSE;
    CBitmap bitmap;
    bitmap.Attach(image);
    // The desktop's DC only serves as the reference device that GetDIBits needs for the
    // conversion.
    CClientDC desktop(::GetDesktopWindow());
    return CreateFromBitmap(&desktop, &bitmap);
}

BOOL CDIBitmap::CreateFromBitmap(CDC* dc, CBitmap* bitmap) {
    TraceSpan span("picture: copy into the page's DIB");
    BITMAP description{};
    if (!bitmap || !bitmap->GetBitmap(&description) || description.bmWidth <= 0 || description.bmHeight <= 0)
        return FailLoad();
    const LONG width = description.bmWidth;
    const LONG height = description.bmHeight;
    const int depth = description.bmBitsPixel;

    // Rows as 8 bits per pixel for every depth up to 8, as 24 bits above.
    const size_t rowBytes = RowBytes(width, depth <= 8 ? 8 : 24);
    // The old pixels are freed before the new buffer is asked for, so both are never held at once.
    // The byte count is set only after the allocation succeeds.
    m_pixels.reset();
    m_pixelBytes = 0;
    m_pixels.reset(new (std::nothrow) BYTE[rowBytes * static_cast<size_t>(height)]);
    if (!m_pixels) return FailLoad();
    m_pixelBytes = rowBytes * static_cast<size_t>(height);

    // Only depths 1, 4 and 8 get room for a colour table, with 2 to the power of the depth
    // entries; every other depth gets a bare header.
    const size_t colours = depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0;
    // The trailing () zeroes the block, so header fields not set below, such as biClrUsed, stay 0.
    m_info.reset(new (std::nothrow) BYTE[kInfoHeaderSize + colours * sizeof(RGBQUAD)]());
    if (!m_info) return FailLoad();

    BITMAPINFOHEADER* header = Header();
    header->biSize = kInfoHeaderSize;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = description.bmPlanes;
    header->biBitCount = static_cast<WORD>(depth <= 8 ? depth : 24);
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(static_cast<size_t>(height) * RowBytes(width, depth));

    HDC hdc = dc ? dc->m_hDC : nullptr;
    const int lines = ::GetDIBits(hdc, bitmap->Handle(), 0, static_cast<UINT>(height), m_pixels.get(),
                                  reinterpret_cast<BITMAPINFO*>(m_info.get()), DIB_RGB_COLORS);
    // A partial copy counts as a failure, so the picture is emptied rather than kept with rows
    // missing.
    if (lines != height) return FailLoad();

    // The palette is built only once the colour table is filled, because CBmpPalette reads it
    // through Info().
    BuildPalette();
    return TRUE;
}

BOOL CDIBitmap::BuildPalette() {
    m_palette.reset();
    if (m_info && Header()->biBitCount <= 8) {
        m_palette = std::make_unique<CBmpPalette>(*this);
        // If CreatePalette failed, the palette has no handle and is dropped, so Palette() returns
        // either null or a palette with a handle.
        if (!m_palette->Handle()) m_palette.reset();
    }
    return m_palette != nullptr;
}

CBmpPalette::CBmpPalette(const CDIBitmap& bitmap) {
    const BITMAPINFO* info = bitmap.Info();
    if (!info) return;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // With biClrUsed at 0, an 8-bit picture gives 256 entries and a 1-bit picture gives 2.
    DWORD count = header.biClrUsed ? header.biClrUsed : (1u << header.biBitCount);
    // The colour table holds at most 256 entries (loaders refuse more).
    if (count > 256) count = 256;
    // LOGPALETTE already declares one entry, so the block has one entry to spare.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    // Entry i copies colour-table entry i, so the palette's indices match the picture's pixel
    // values; rgbReserved is dropped.
    for (DWORD i = 0; i < count; ++i) {
        const RGBQUAD& colour = info->bmiColors[i];
        palette->palPalEntry[i].peRed = colour.rgbRed;
        palette->palPalEntry[i].peGreen = colour.rgbGreen;
        palette->palPalEntry[i].peBlue = colour.rgbBlue;
        palette->palPalEntry[i].peFlags = 0;
    }
    CreatePalette(palette);
}

CBmpPalette::~CBmpPalette() = default;
