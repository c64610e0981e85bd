#include "framework/display_scale.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/gdi.h"
#include "framework/startup_trace.h"

namespace {
constexpr LONG kMaxPictureSide = 32768;

// A compressed picture's header, colour table and data, checked against the
// resource's size: the library is a file on a medium like any other.
HBITMAP DecodeCompressed(const BYTE* data, DWORD size) {
    BITMAPINFOHEADER header{};
    std::memcpy(&header, data, sizeof header);
    const WORD depth = header.biCompression == BI_RLE8 ? 8 : 4;
    if (header.biSize != sizeof header || header.biBitCount != depth || header.biPlanes != 1 ||
        header.biWidth <= 0 || header.biHeight <= 0 ||   // compressed rows are always bottom-up
        header.biWidth > kMaxPictureSide || header.biHeight > kMaxPictureSide)
        return nullptr;
    const DWORD colours = header.biClrUsed ? header.biClrUsed : 1u << depth;
    if (colours > (1u << depth)) return nullptr;
    const DWORD offset = sizeof header + colours * sizeof(RGBQUAD);
    // At least an end-of-bitmap escape; the decoder reads no further than
    // biSizeImage, which must not be 0 (read as "unknown").
    if (size < offset + 2) return nullptr;
    header.biSizeImage = header.biSizeImage && header.biSizeImage <= size - offset ? header.biSizeImage : size - offset;

    // The header and colour table twice: as given (for the decoder) and
    // uncompressed (for the section that receives the pixels).
    std::vector<BYTE> infos(2 * offset);
    std::memcpy(infos.data(), &header, sizeof header);
    std::memcpy(infos.data() + sizeof header, data + sizeof header, offset - sizeof header);
    std::memcpy(infos.data() + offset, infos.data(), offset);
    const auto* compressed = reinterpret_cast<const BITMAPINFO*>(infos.data());
    auto* plain = reinterpret_cast<BITMAPINFO*>(infos.data() + offset);
    plain->bmiHeader.biCompression = BI_RGB;
    plain->bmiHeader.biSizeImage = 0;

    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return nullptr;
    void* bits = nullptr;
    CBitmap section(::CreateDIBSection(dc, plain, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section) return nullptr;
    const int lines = ::SetDIBits(dc, section, 0, static_cast<UINT>(header.biHeight), data + offset, compressed,
                                  DIB_RGB_COLORS);
    return lines == header.biHeight ? section.DetachBitmap() : nullptr;
}

// A 32-bit top-down DIB section of `width` x `height` holding `source`
// stretched with HALFTONE (area averaging, not dropped or doubled pixels).
HBITMAP StretchSmoothly(HBITMAP source, int width, int height) {
    BITMAP from{};
    if (!::GetObjectW(source, sizeof from, &from) || width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    CClientDC screen(nullptr);
    CBitmap target(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    CDC sourceDC;
    CDC targetDC;
    if (!target || !sourceDC.CreateCompatibleDC(&screen) || !targetDC.CreateCompatibleDC(&screen)) return nullptr;
    {
        ScopedSelect sourceSelected(sourceDC, source);
        ScopedSelect targetSelected(targetDC, target);
        if (!sourceSelected || !targetSelected) return nullptr;
        ::SetStretchBltMode(targetDC, HALFTONE);
        ::SetBrushOrgEx(targetDC, 0, 0, nullptr);   // required after choosing HALFTONE
        ::StretchBlt(targetDC, 0, 0, width, height, sourceDC, 0, 0, from.bmWidth, from.bmHeight, SRCCOPY);
    }
    return target.DetachBitmap();
}
}  // namespace

int DisplayDpiOf(HDC dc) {
    const int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : kDesignDpi;
}

int DisplayDpi(HWND window) {
    HDC dc = ::GetDC(window);
    const int dpi = DisplayDpiOf(dc);
    if (dc) ::ReleaseDC(window, dc);
    return dpi;
}

// ::MulDiv rounds halves away from zero, as the dialog manager converts units.
int ScaleToDpi(int pixelsAt96, int dpi) { return ::MulDiv(pixelsAt96, dpi, kDesignDpi); }

int PageUnitsToPixels(int units, int dpi) { return ::MulDiv(units * 3, dpi, 2 * kDesignDpi); }

int PageFontHeight(int pointSize, int dpi) { return -::MulDiv(pointSize, dpi, 72); }

int NearestArtworkDpi(int dpi) {
    int best = kArtworkDpis[0];
    for (int candidate : kArtworkDpis) {
        if (std::abs(candidate - dpi) <= std::abs(best - dpi)) best = candidate;
    }
    return best;
}

UINT ArtworkBitmapId(UINT id, int artworkDpi) {
    return artworkDpi == kDesignDpi ? id : id + 100u * static_cast<UINT>(artworkDpi);
}

SIZE BitmapResourceSize(HMODULE module, UINT id) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    if (!found || ::SizeofResource(module, found) < sizeof(BITMAPINFOHEADER)) return {0, 0};
    const auto* header = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(module, found)));
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER)) return {0, 0};
    return {header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight};
}

HBITMAP LoadBitmapResource(HMODULE module, UINT id) {
    TraceSpan span("picture: decode");
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    if (!found) return nullptr;
    const DWORD size = ::SizeofResource(module, found);
    const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    DWORD compression = 0;
    std::memcpy(&compression, data + offsetof(BITMAPINFOHEADER, biCompression), sizeof compression);
    if (compression == BI_RLE8 || compression == BI_RLE4) return DecodeCompressed(data, size);
    return static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

HBITMAP LoadArtworkBitmap(HMODULE module, UINT id, int dpi) {
    int set = NearestArtworkDpi(dpi);
    HBITMAP picture = LoadBitmapResource(module, ArtworkBitmapId(id, set));
    if (!picture && set != kDesignDpi) {
        set = kDesignDpi;
        picture = LoadBitmapResource(module, id);
    }
    if (!picture || set == dpi) return picture;
    // Any other scale: the exact size the page's layout gives the control.
    const SIZE design = BitmapResourceSize(module, id);
    CBitmap unscaled(picture);
    return StretchSmoothly(unscaled, ScaleToDpi(design.cx, dpi), ScaleToDpi(design.cy, dpi));
}
