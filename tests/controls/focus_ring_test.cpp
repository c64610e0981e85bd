// The skin's focus ring: its colours stand out by 3:1 from the page and from
// the face in every combination the pages have (one band where one colour
// does both, two where it cannot), in the system colours in high contrast,
// and its bands are 2 px at 96 dpi, scaled.
#include <gtest/gtest.h>

#include "controls/focus_ring.h"
#include "framework/high_contrast.h"
#include "tests/framework/drawing_fixture.h"

namespace {

// White against black gives the largest ratio, 21, whichever colour comes first. A colour against
// itself gives 1.
TEST(FocusRing, ContrastIsTheWcagRatio) {
    EXPECT_NEAR(ContrastRatio(RGB(255, 255, 255), RGB(0, 0, 0)), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 0.01);
    // Grey 0x77 on white falls just under 4.5, at about 4.48.
    EXPECT_NEAR(ContrastRatio(RGB(0x77, 0x77, 0x77), RGB(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(RGB(10, 200, 30), RGB(10, 200, 30)), 1.0, 1e-9);
    // Green weighs most, blue least.
    EXPECT_GT(ContrastRatio(RGB(0, 255, 0), RGB(0, 0, 0)), ContrastRatio(RGB(0, 0, 255), RGB(0, 0, 0)));
}

TEST(FocusRing, ColoursStandOutFromPageAndFace) {
    struct Case {
        const char* Name;
        COLORREF Face, Page;
        bool TwoBands;
    };
    // Only the yellow face on the dark page needs two bands. No single colour reaches 3:1 against
    // both of those.
    const Case cases[] = {
        {"a dark button on the dark page", RGB(0x46, 0x4a, 0x4f), RGB(0x2a, 0x2d, 0x30), false},
        {"a choice (its face is the page)", RGB(0x3d, 0x40, 0x44), RGB(0x3d, 0x40, 0x44), false},
        {"the yellow main button on the dark page", RGB(0xfc, 0xc8, 0x0f), RGB(0x2a, 0x2d, 0x30), true},
        {"an edit's black frame on the dark page", RGB(0, 0, 0), RGB(0x3d, 0x40, 0x44), false},
        {"a white control on a white page", RGB(255, 255, 255), RGB(255, 255, 255), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FocusRingColours ring = ChooseFocusRingColours(c.Face, c.Page);
        EXPECT_EQ(ring.HasInner, c.TwoBands);
        EXPECT_GE(ContrastRatio(ring.Outer, c.Page), 3.0);
        // With one band, the outer band touches both page and face and must stand out from both.
        // With two bands, the inner band faces the face.
        EXPECT_GE(ContrastRatio(ring.HasInner ? ring.Inner : ring.Outer, c.Face), 3.0);
    }
}

TEST(FocusRing, HighContrastTakesTheSystemsTextColour) {
    // High contrast is switched off again right after the choice is made, before any expectation
    // runs.
    AssumeHighContrast(true);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const FocusRingColours ring = ChooseFocusRingColours(window, window);
    AssumeHighContrast(false);
    EXPECT_FALSE(ring.HasInner);
    EXPECT_EQ(ring.Outer, GetSysColor(COLOR_WINDOWTEXT));
}

TEST(FocusRing, BandsAreTwoPixelsAt96DpiScaledAndLieInsideTheRectangle) {
    struct Case {
        int Dpi;
        int Band;
    };
    // The band grows with the display: 2 px at 96 dpi, 3 at 120 and 144, and 4 at 192.
    for (const Case c : {Case{96, 2}, Case{120, 3}, Case{144, 3}, Case{192, 4}}) {
        SCOPED_TRACE(c.Dpi);
        EXPECT_EQ(FocusRingBand(c.Dpi), c.Band);
        const COLORREF face = RGB(0xfc, 0xc8, 0x0f), page = RGB(0x2a, 0x2d, 0x30);
        MemoryCanvas canvas(60, 30, face);
        DrawFocusRing(canvas.Dc(), RECT{0, 0, 60, 30}, c.Dpi, face, page);
        const FocusRingColours ring = ChooseFocusRingColours(face, page);
        ASSERT_TRUE(ring.HasInner);
        // From each edge inward come the outer band, then the inner band, then the face. At 120
        // dpi that is rows 0 to 2 outer, 3 to 5 inner and row 6 face. The loop checks this at the
        // top, bottom and left edges.
        for (int y = 0; y < 2 * c.Band + 1; ++y) {
            const COLORREF expected = y < c.Band ? ring.Outer : y < 2 * c.Band ? ring.Inner : face;
            EXPECT_EQ(canvas.Pixel(30, y), expected) << "row " << y;
            EXPECT_EQ(canvas.Pixel(30, 29 - y), expected) << "row " << 29 - y;
            EXPECT_EQ(canvas.Pixel(y, 15), expected) << "column " << y;
        }
        // The rectangle grows by two bands on each side. At 96 dpi {10, 10, 20, 20} gets left 6
        // and bottom 24.
        const RECT outside = OutsideFocusRingRect(RECT{10, 10, 20, 20}, c.Dpi, ring);
        EXPECT_EQ(outside.left, 10 - 2 * c.Band);
        EXPECT_EQ(outside.bottom, 20 + 2 * c.Band);
    }
}

}  // namespace
