// The display-scale helpers: lengths from the design unit, the artwork set a
// display takes, and pictures loaded for a display (with the test library's
// 64 x 48 skin 300, which has no scaled sets, and the same skin run-length
// encoded, 305).
#include "framework/display_scale.h"

#include <gtest/gtest.h>

#include "framework/gdi.h"

namespace {

constexpr UINT kSkin = 300;   // 64 x 48, quadrants red, green / blue, yellow
constexpr UINT kSkinEncoded = 305;

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const COLORREF colour = GetPixel(memory, x, y);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return colour;
}

SIZE SizeOf(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

TEST(DisplayScale, LengthsScaleWithTheDisplayFromTheDesignUnit) {
    struct Case {
        int Dpi, Units, Pixels;
    } cases[] = {
        {96, 400, 600}, {96, 280, 420}, {96, 60, 90}, {96, 16, 24},
        {120, 400, 750}, {120, 280, 525}, {120, 60, 113}, {120, 16, 30},   // 112.5 rounds up, as MulDiv
        {144, 400, 900}, {144, 60, 135}, {144, 16, 36},
        {192, 400, 1200}, {192, 280, 840}, {192, 60, 180}, {192, 16, 48},
        {168, 60, 158}, {72, 60, 68},
    };
    for (const auto& c : cases) EXPECT_EQ(PageUnitsToPixels(c.Units, c.Dpi), c.Pixels) << c.Units << " at " << c.Dpi;
    // A picture of the 96-dpi size scaled to a display has the size of its control.
    for (int dpi : {72, 96, 108, 120, 132, 144, 168, 192, 240})
        for (int units : {400, 280, 60, 16, 34})
            EXPECT_EQ(ScaleToDpi(PageUnitsToPixels(units, 96), dpi), PageUnitsToPixels(units, dpi))
                << units << " at " << dpi;
    EXPECT_EQ(PageFontHeight(8, 96), -11);
    EXPECT_EQ(PageFontHeight(8, 144), -16);
    EXPECT_EQ(PageFontHeight(8, 192), -21);
}

TEST(DisplayScale, EachDisplayTakesTheNearestArtworkSetUnderOneIdRule) {
    struct Case {
        int Dpi, Set;
    } cases[] = {{96, 96}, {120, 120}, {144, 144}, {192, 192}, {72, 96}, {100, 96}, {108, 120},
                 {110, 120}, {132, 144}, {160, 144}, {168, 192}, {200, 192}, {288, 192}};
    for (const auto& c : cases) EXPECT_EQ(NearestArtworkDpi(c.Dpi), c.Set) << c.Dpi << " dpi";
    EXPECT_EQ(ArtworkBitmapId(153, 96), 153u) << "the 100 % set keeps the ids the pages use";
    EXPECT_EQ(ArtworkBitmapId(153, 120), 12153u);
    EXPECT_EQ(ArtworkBitmapId(129, 144), 14529u);
    EXPECT_EQ(ArtworkBitmapId(179, 192), 19379u);
}

TEST(DisplayScale, APictureWithoutItsSetIsTheDesignPictureDrawnToTheDisplaysSize) {
    HMODULE module = GetModuleHandleW(nullptr);
    EXPECT_EQ(BitmapResourceSize(module, kSkin).cx, 64);
    EXPECT_EQ(BitmapResourceSize(module, kSkin).cy, 48);
    EXPECT_EQ(BitmapResourceSize(module, 9999).cx, 0) << "a missing picture has no size";
    struct Case {
        int Dpi, Width, Height;
    } cases[] = {{96, 64, 48}, {120, 80, 60}, {168, 112, 84}, {192, 128, 96}, {72, 48, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Dpi) + " dpi");
        CBitmap picture(LoadArtworkBitmap(module, kSkin, c.Dpi));
        ASSERT_TRUE(picture);
        EXPECT_EQ(SizeOf(picture.Handle()).cx, c.Width);
        EXPECT_EQ(SizeOf(picture.Handle()).cy, c.Height);
        // The picture itself, not a part of it: each corner keeps its quadrant.
        EXPECT_EQ(PixelOf(picture.Handle(), 1, 1), RGB(255, 0, 0));
        EXPECT_EQ(PixelOf(picture.Handle(), c.Width - 2, 1), RGB(0, 255, 0));
        EXPECT_EQ(PixelOf(picture.Handle(), 1, c.Height - 2), RGB(0, 0, 255));
        EXPECT_EQ(PixelOf(picture.Handle(), c.Width - 2, c.Height - 2), RGB(255, 255, 0));
    }
    EXPECT_EQ(LoadArtworkBitmap(module, 9999, 120), nullptr);
    EXPECT_EQ(LoadArtworkBitmap(module, 9999, 96), nullptr);
}

// The loader decodes compressed pictures itself (Windows' LoadImage with
// LR_CREATEDIBSECTION does not take them) into an 8-bit section with the
// colour table, pixel for pixel the uncompressed picture.
TEST(DisplayScale, ARunLengthEncodedPictureLoadsAsItsUncompressedTwin) {
    HMODULE module = GetModuleHandleW(nullptr);
    CBitmap plain(LoadBitmapResource(module, kSkin));
    CBitmap encoded(LoadBitmapResource(module, kSkinEncoded));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(encoded);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(encoded.Handle(), sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBmih.biBitCount, 8);
    EXPECT_EQ(section.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
    ASSERT_EQ(SizeOf(encoded.Handle()).cx, 64);
    ASSERT_EQ(SizeOf(encoded.Handle()).cy, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(PixelOf(encoded.Handle(), x, y), PixelOf(plain.Handle(), x, y)) << x << ", " << y;
    // Scaled for a display without a set of its own, like any picture.
    CBitmap scaled(LoadArtworkBitmap(module, kSkinEncoded, 120));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(SizeOf(scaled.Handle()).cx, 80);
    EXPECT_EQ(PixelOf(scaled.Handle(), 78, 58), RGB(255, 255, 0));
    EXPECT_EQ(BitmapResourceSize(module, kSkinEncoded).cx, 64);
}

TEST(DisplayScale, AnEncodedPictureWhoseHeaderDoesNotFitIsRefused) {
    HMODULE module = GetModuleHandleW(nullptr);
    for (UINT id : {306u /* RLE8 said of 24-bit pixels */, 307u /* top-down */, 308u /* 300 colours */}) {
        EXPECT_EQ(CBitmap(LoadBitmapResource(module, id)).Handle(), nullptr) << "bitmap " << id;
    }
}

}  // namespace
