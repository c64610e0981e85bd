/*
 * Copies what a device context shows into a 32-bit top-down Pixels buffer, and writes such a
 * buffer to an opaque BMP file. ReadClientPixels is the usual entry point: it reads a page's whole
 * client area through its window DC. ClientRectOf, ClassOf and WindowText supply the control
 * rectangles, class names and captions that the pixel checks work with.
 */
#include "tests/gallery/page_pixels.h"

#include <cstring>

#include "tests/common/test_paths.h"

Pixels ReadPixels(HDC source, int x, int y, int width, int height) {
    Pixels out;
    out.Width = width;
    out.Height = height;
    out.Data.resize(static_cast<size_t>(width) * height);
    BITMAPINFO info{};
    // The negative height makes the DIB top-down, so row 0 is the top row, matching the indexing
    // in Pixels::At.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    // Makes sure the BitBlt has finished writing the DIB bits before memcpy reads them.
    GdiFlush();
    memcpy(out.Data.data(), bits, out.Data.size() * sizeof(DWORD));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(target);
    return out;
}

Pixels ReadClientPixels(HWND page) {
    RECT client{};
    GetClientRect(page, &client);
    HDC dc = GetDC(page);
    Pixels shown = ReadPixels(dc, 0, 0, client.right, client.bottom);
    ReleaseDC(page, dc);
    return shown;
}

void SaveBmp(const Pixels& image, const std::wstring& path) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{sizeof info, image.Width, -image.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD bytes = static_cast<DWORD>(image.Data.size() * sizeof(DWORD));
    file.bfType = 0x4D42;
    // The pixel data follows the two headers directly, since 32-bit BI_RGB needs no colour table.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bytes;
    std::string data(reinterpret_cast<const char*>(&file), sizeof file);
    data.append(reinterpret_cast<const char*>(&info), sizeof info);
    std::vector<DWORD> opaque(image.Data);
    // Sets the top byte of every pixel, so viewers that read it as alpha show the picture opaque.
    for (DWORD& pixel : opaque) pixel |= 0xFF000000u;
    data.append(reinterpret_cast<const char*>(opaque.data()), bytes);
    WriteFileBytes(path, data);
}

RECT ClientRectOf(HWND page, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // Treats the RECT as two POINTs and maps the control's screen rectangle into the page's client
    // coordinates.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}
