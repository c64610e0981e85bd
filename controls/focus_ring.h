// The skin's focus ring: the controls draw it themselves (not the system's
// dotted rectangle) once the keyboard cues say the focus is shown.
//
// A band of 2 pixels at 96 dpi, scaled with the display, in the colour that
// stands out most from the page around it. Where that colour does not also
// stand out from the control's face by 3:1 (a light button on a dark page), a
// second band of the same width inside it takes the colour that stands out
// from the face, so the ring reads against both. The colours are white and
// near-black, or in high contrast the system's text and highlight colours.
#pragma once
#include <windows.h>

// Contrast ratio of two colours as WCAG defines it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, the lighter over the darker; 1 to 21.
double ContrastRatio(COLORREF first, COLORREF second);

struct FocusRingColours {
    COLORREF Outer = 0;
    bool HasInner = false;
    COLORREF Inner = 0;
};

// The ring for a control whose face is `face` on a page of colour `page`.
FocusRingColours ChooseFocusRingColours(COLORREF face, COLORREF page);

// Width of one band at `dpi` (2 px at 96 dpi).
int FocusRingBand(int dpi);

// Draws the ring along the inside of `rect` (one or two bands).
void DrawFocusRing(HDC dc, const RECT& rect, int dpi, COLORREF face, COLORREF page);
// The rectangle a ring drawn around the outside of `control` covers.
RECT OutsideFocusRingRect(const RECT& control, int dpi, const FocusRingColours& colours);
