/*
 * Picks the skin's focus-ring colours by contrast and draws the ring. Luminance looks up each
 * channel in a table of linear values filled at compile time and weights them; ContrastRatio
 * compares two such luminances. ChooseFocusRingColours tries three candidate colours against the
 * control's face and the page around it. DrawFocusRing paints one or two bands, each of
 * FocusRingBand's width, with FillBand. OutsideFocusRingRect gives the area a ring covers when it
 * is drawn around a control rather than inside it.
 */
#include "controls/focus_ring.h"

#include <algorithm>
#include <initializer_list>

#include "framework/display_scale.h"
#include "framework/high_contrast.h"

namespace {
constexpr double kWanted = 3.0;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNearBlack = RGB(0x1e, 0x1e, 0x1e);

// The linear light of each 8-bit sRGB value, worked out by the compiler:
// the program carries the table, not a pow().
struct LinearTable {
    float Value[256];
};
constexpr LinearTable kLinear = [] {
    LinearTable table{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        // The piecewise sRGB curve: small values scale linearly, and the rest follow the power
        // curve.
        table.Value[i] = static_cast<float>(c <= 0.03928 ? c / 12.92 : __builtin_pow((c + 0.055) / 1.055, 2.4));
    }
    return table;
}();

double Luminance(COLORREF colour) {
    return 0.2126 * kLinear.Value[GetRValue(colour)] + 0.7152 * kLinear.Value[GetGValue(colour)] +
           0.0722 * kLinear.Value[GetBValue(colour)];
}

void FillBand(HDC dc, const RECT& outer, int band, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    // The top and bottom pieces span the full width, and the side pieces fit between them, so no
    // corner is filled twice.
    const RECT sides[] = {
        {outer.left, outer.top, outer.right, outer.top + band},
        {outer.left, outer.bottom - band, outer.right, outer.bottom},
        {outer.left, outer.top + band, outer.left + band, outer.bottom - band},
        {outer.right - band, outer.top + band, outer.right, outer.bottom - band},
    };
    for (const RECT& side : sides) {
        // When the bands meet in a small rectangle, the side pieces become empty and are skipped.
        if (side.right > side.left && side.bottom > side.top) ::FillRect(dc, &side, brush);
    }
    ::DeleteObject(brush);
}
}  // namespace

double ContrastRatio(COLORREF first, COLORREF second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // The lighter luminance always goes on top, so the argument order does not matter and the
    // ratio is at least 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

FocusRingColours ChooseFocusRingColours(COLORREF face, COLORREF page) {
    const bool system = HighContrastOn();
    const COLORREF candidates[] = {
        system ? ::GetSysColor(COLOR_WINDOWTEXT) : kWhite,
        system ? ::GetSysColor(COLOR_HIGHLIGHT) : kNearBlack,
        system ? ::GetSysColor(COLOR_BTNTEXT) : kNearBlack,
    };
    // One band when one colour stands out from both.
    COLORREF best = candidates[0];
    double bestWorst = 0;
    for (COLORREF candidate : candidates) {
        // Each candidate is judged by its weaker contrast. Because the comparison is strict, the
        // earlier of two equal candidates wins.
        const double worst = std::min(ContrastRatio(candidate, face), ContrastRatio(candidate, page));
        if (worst > bestWorst) {
            bestWorst = worst;
            best = candidate;
        }
    }
    // Worked case, a white face on a near-black page: white scores 1 against the face and
    // near-black scores 1 against the page, so nothing reaches 3. Two bands follow: white outside
    // against the page, and near-black inside against the face.
    if (bestWorst >= kWanted) return {best, false, 0};
    // Else the outer band against the page, the inner one against the face.
    auto standsOutMostFrom = [&](COLORREF background) {
        COLORREF chosen = candidates[0];
        for (COLORREF candidate : candidates) {
            if (ContrastRatio(candidate, background) > ContrastRatio(chosen, background)) chosen = candidate;
        }
        return chosen;
    };
    return {standsOutMostFrom(page), true, standsOutMostFrom(face)};
}

int FocusRingBand(int dpi) { return ScaleToDpi(2, dpi); }

void DrawFocusRing(HDC dc, const RECT& rect, int dpi, COLORREF face, COLORREF page) {
    const FocusRingColours colours = ChooseFocusRingColours(face, page);
    const int band = FocusRingBand(dpi);
    FillBand(dc, rect, band, colours.Outer);
    if (!colours.HasInner) return;
    RECT inner = rect;
    ::InflateRect(&inner, -band, -band);
    FillBand(dc, inner, band, colours.Inner);
}

RECT OutsideFocusRingRect(const RECT& control, int dpi, const FocusRingColours& colours) {
    // At 96 dpi a two-band ring reaches 2 × 2 = 4 pixels past the control, and a one-band ring
    // reaches 2.
    const int width = FocusRingBand(dpi) * (colours.HasInner ? 2 : 1);
    RECT outer = control;
    ::InflateRect(&outer, width, width);
    return outer;
}
