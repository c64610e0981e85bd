// The in-memory picture: conversion of device bitmaps of every depth,
// loading from resources, and drawing.
#include <gtest/gtest.h>

#include <string>

#include "controls/dib_bitmap.h"
#include "framework/win_app.h"
#include "tests/framework/drawing_fixture.h"

namespace {
// The four quadrants of this 64 x 48 picture are each 32 x 24.
constexpr UINT kSkin8 = 300;   // 64 x 48, 8 bits, quadrants red, green / blue, yellow
constexpr UINT kSkin8Encoded = 305;   // the same, BI_RLE8

// The colour cycles with (x + 2y) mod 4, so each row starts two colours on from the one above. For
// example (1, 1) gives 3, which is yellow, and (2, 0) gives 2, which is blue.
COLORREF Stripes(int x, int y) {
    // Full or empty channels only, so that 16-bit storage keeps them exactly.
    static const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    return colours[(x + 2 * y) % 4];
}
// A checkerboard of black and white only, the two colours a one-bit bitmap can hold.
COLORREF TwoColours(int x, int y) { return (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0); }

TEST(DeviceBitmapConversion, KeepsSmallDepthsWithPaletteAndWidensDeepOnes) {
    struct Case {
        int depth;
        int storedDepth;
        size_t rowBytes;   // for a width of 9
        bool palette;
    };
    // Rows are padded to whole four-byte words. Nine pixels at 8 bits take 9 bytes, stored as 12.
    // At 24 bits they take 27 bytes, stored as 28. Depths of 16 and 32 are widened to 24 bits and
    // lose their palette.
    const Case cases[] = {
        {1, 1, 12, true},   // rows sized as for 8 bits per pixel
        {4, 4, 12, true},
        {8, 8, 12, true},
        {16, 24, 28, false},
        {24, 24, 28, false},
        {32, 24, 28, false},
    };
    constexpr int kWidth = 9;
    constexpr int kHeight = 5;
    for (const Case& c : cases) {
        CBitmap bitmap;
        // Depth 1 gets the two-colour pattern; every other depth gets the four stripes.
        bitmap.Attach(MakePatternBitmap(kWidth, kHeight, c.depth, c.depth == 1 ? &TwoColours : &Stripes));
        ASSERT_TRUE(bitmap) << c.depth;
        CDIBitmap picture;
        CClientDC screen(nullptr);
        ASSERT_TRUE(picture.CreateFromBitmap(&screen, &bitmap)) << c.depth;
        EXPECT_EQ(c.storedDepth, picture.BitCount()) << c.depth;
        EXPECT_EQ(c.rowBytes * kHeight, picture.PixelBytes()) << c.depth;
        EXPECT_EQ(c.palette, picture.Palette() != nullptr) << c.depth;

        // Whatever the storage, it draws the picture it was given.
        MemoryCanvas canvas(kWidth, kHeight, RGB(1, 2, 3));
        // The canvas starts as RGB(1, 2, 3), which neither pattern uses, so any pixel the draw
        // misses fails the comparison below.
        CDC dc;
        dc.Attach(canvas.Dc());
        picture.DrawStretched(&dc, 0, 0, picture.Width(), picture.Height());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ((c.depth == 1 ? TwoColours : Stripes)(x, y), canvas.Pixel(x, y))
                    << "depth " << c.depth << " at " << x << "," << y;
    }
}

TEST(DeviceBitmapConversion, NoBitmapFailsAndEmptiesThePicture) {
    CDIBitmap picture;
    CBitmap bitmap;
    bitmap.Attach(MakePatternBitmap(2, 2, 24, &Stripes));
    CClientDC screen(nullptr);
    // The first load succeeds, so the failing call must empty a picture that held something, not
    // one that was already empty.
    ASSERT_TRUE(picture.CreateFromBitmap(&screen, &bitmap));
    CBitmap none;
    EXPECT_FALSE(picture.CreateFromBitmap(&screen, &none));
    EXPECT_FALSE(picture.IsLoaded());
}

TEST(ResourcePicture, LoadsFromTheResourceModuleAndKeepsItOnAMissingId) {
    SetResourceModule(::GetModuleHandleW(nullptr));
    // Stored plain and run-length encoded (as the library stores its pictures).
    for (UINT id : {kSkin8, kSkin8Encoded}) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        CDIBitmap picture;
        ASSERT_TRUE(picture.LoadFromResource(id));
        EXPECT_EQ(64, picture.Width());
        EXPECT_EQ(48, picture.Height());
        EXPECT_EQ(8, picture.BitCount());
        EXPECT_NE(nullptr, picture.Palette());
        // The failed load comes after a good one, so IsLoaded shows whether the earlier picture
        // survived it.
        EXPECT_FALSE(picture.LoadFromResource(4711));
        EXPECT_TRUE(picture.IsLoaded()) << "a missing resource must leave the picture as it was";

        MemoryCanvas canvas(64, 48);
        CDC dc;
        dc.Attach(canvas.Dc());
        picture.DrawStretched(&dc, 0, 0, picture.Width(), picture.Height());
        // Each probe sits well inside its quadrant. A picture drawn upside down, or decoded
        // wrongly from the encoded form, would show the wrong colour.
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(5, 5));
        EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(40, 5));
        EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(5, 40));
        EXPECT_EQ(RGB(255, 255, 0), canvas.Pixel(40, 40));
    }
}

TEST(DrawingWithoutPicture, DrawsNothing) {
    CDIBitmap picture;
    MemoryCanvas canvas(4, 4, RGB(9, 9, 9));
    CDC dc;
    dc.Attach(canvas.Dc());
    picture.DrawStretched(&dc, 0, 0, 4, 4);
    // The call without a device context also returns, and neither call touches the canvas.
    picture.DrawStretched(nullptr, 0, 0, 4, 4);
    EXPECT_TRUE(AreaIs(canvas, RECT{0, 0, 4, 4}, RGB(9, 9, 9)));
}
}  // namespace

namespace {
// Columns alternate between pure red and pure blue, one pixel wide.
COLORREF RedBlueColumns(int x, int) { return x % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0); }

TEST(DrawingShrunk, KeepsColoursInsteadOfDarkeningThem) {
    CBitmap bitmap;
    bitmap.Attach(MakePatternBitmap(40, 10, 24, &RedBlueColumns));
    CDIBitmap picture;
    CClientDC screen(nullptr);
    ASSERT_TRUE(picture.CreateFromBitmap(&screen, &bitmap));
    MemoryCanvas canvas(20, 10, RGB(7, 7, 7));
    CDC dc;
    dc.Attach(canvas.Dc());
    // Forty columns are drawn into twenty, so each target pixel covers one red and one blue
    // column. A blending stretch would mix them into a colour the loop below rejects.
    picture.DrawStretched(&dc, 0, 0, 20, 10);
    for (int x = 0; x < 20; ++x) {
        const COLORREF pixel = canvas.Pixel(x, 5);
        EXPECT_TRUE(pixel == RGB(255, 0, 0) || pixel == RGB(0, 0, 255)) << x << ": " << std::hex << pixel;
    }
    // A fresh device context starts in BLACKONWHITE, so this shows the draw put back whatever
    // stretch mode it set.
    EXPECT_EQ(BLACKONWHITE, ::GetStretchBltMode(canvas.Dc())) << "the caller's stretch mode was not restored";
}
}  // namespace
