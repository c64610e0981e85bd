// What a page shows, as pixels: read off a device context, saved as a
// bitmap file to look at, and the window facts the pixel checks name.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// A 32-bit top-down picture in memory.
struct Pixels {
    int Width = 0, Height = 0;
    std::vector<DWORD> Data;
    // The pixel as the DIB holds it (0x00RRGGBB).
    DWORD At(int x, int y) const { return Data[static_cast<size_t>(y) * Width + x] & 0xFFFFFF; }
    // The same as a COLORREF, to compare with system colours.
    COLORREF ColourAt(int x, int y) const {
        const DWORD rgb = At(x, y);
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
};

Pixels ReadPixels(HDC source, int x, int y, int width, int height);
// The page's client area as it stands on the screen.
Pixels ReadClientPixels(HWND page);
// A 32-bit bitmap file, opaque (the screen leaves the fourth byte 0, which
// viewers read as alpha).
void SaveBmp(const Pixels& image, const std::wstring& path);

RECT ClientRectOf(HWND page, HWND control);
std::wstring ClassOf(HWND window);
std::wstring WindowText(HWND window);
