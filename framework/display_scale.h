// Display scale of the pages. The program declares itself DPI-aware, so
// Windows does not enlarge it: every pixel size of a page comes from one
// design unit times the scale read from the page's device context, never from
// the fonts a machine happens to have.
//
//   page dialog unit  ->  1.5 px at 96 dpi (400 x 280 units -> 600 x 420 px)
//   artwork           ->  four sets drawn at 96, 120, 144 and 192 dpi, with
//                         the ids of resources/resource_ids.h's rule
#pragma once
#include <windows.h>

inline constexpr int kDesignDpi = 96;
inline constexpr int kArtworkDpis[] = {96, 120, 144, 192};

// LOGPIXELSX of the window's device context (the system DPI for a
// system-aware program, and what old Windows has); 96 when it cannot be read.
int DisplayDpi(HWND window);
// LOGPIXELSX of a device context; 96 for a null or unreadable one.
int DisplayDpiOf(HDC dc);

// A length given in pixels at 96 dpi, at `dpi` (rounded half away from zero).
int ScaleToDpi(int pixelsAt96, int dpi);
// A length in page dialog units, in pixels at `dpi`.
int PageUnitsToPixels(int units, int dpi);
// The page font's pixel height for a point size (negative: character height).
int PageFontHeight(int pointSize, int dpi);

// The artwork set for a display: the exact set at the four common scales,
// otherwise the nearest one (the larger of two equally near), which is then
// drawn smoothly to the exact size.
int NearestArtworkDpi(int dpi);
// The resource id of picture `id` (its 96-dpi id) in the set of `artworkDpi`.
UINT ArtworkBitmapId(UINT id, int artworkDpi);

// Bitmap resource `id` of `module` as a DIB section of its own depth and
// colour table; null when it is missing or malformed. Run-length-encoded
// pictures (BI_RLE8, BI_RLE4: how the library stores its artwork) are decoded
// by GDI, since neither LoadImage with LR_CREATEDIBSECTION nor CreateDIBSection
// takes compressed data on Windows. The caller owns the bitmap.
HBITMAP LoadBitmapResource(HMODULE module, UINT id);

// Picture `id` of `module` for a display of `dpi`: the set's own picture when
// the set is the display's, else the nearest set's (or, when the library has
// no such set, the 96-dpi picture) stretched with HALFTONE to the 96-dpi size
// times dpi/96. Null when the library lacks the picture. The caller owns it.
HBITMAP LoadArtworkBitmap(HMODULE module, UINT id, int dpi);
// Width and height of a bitmap resource read from its header, without
// decoding it; {0, 0} when it is missing.
SIZE BitmapResourceSize(HMODULE module, UINT id);
