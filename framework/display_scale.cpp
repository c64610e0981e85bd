#include "framework/display_scale.h"

#include <cstdlib>

namespace {
HBITMAP LoadDibSection(HMODULE module, UINT id) {
    return static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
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
    HDC screen = ::GetDC(nullptr);
    HBITMAP target = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC sourceDC = ::CreateCompatibleDC(screen);
    HDC targetDC = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (target && sourceDC && targetDC) {
        HGDIOBJ oldSource = ::SelectObject(sourceDC, source);
        HGDIOBJ oldTarget = ::SelectObject(targetDC, target);
        ::SetStretchBltMode(targetDC, HALFTONE);
        ::SetBrushOrgEx(targetDC, 0, 0, nullptr);   // required after choosing HALFTONE
        ::StretchBlt(targetDC, 0, 0, width, height, sourceDC, 0, 0, from.bmWidth, from.bmHeight, SRCCOPY);
        ::SelectObject(sourceDC, oldSource);
        ::SelectObject(targetDC, oldTarget);
    }
    if (sourceDC) ::DeleteDC(sourceDC);
    if (targetDC) ::DeleteDC(targetDC);
    return target;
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

HBITMAP LoadArtworkBitmap(HMODULE module, UINT id, int dpi) {
    int set = NearestArtworkDpi(dpi);
    HBITMAP picture = LoadDibSection(module, ArtworkBitmapId(id, set));
    if (!picture && set != kDesignDpi) {
        set = kDesignDpi;
        picture = LoadDibSection(module, id);
    }
    if (!picture || set == dpi) return picture;
    // Any other scale: the exact size the page's layout gives the control.
    const SIZE design = BitmapResourceSize(module, id);
    HBITMAP smooth = StretchSmoothly(picture, ScaleToDpi(design.cx, dpi), ScaleToDpi(design.cy, dpi));
    ::DeleteObject(picture);
    return smooth;
}
