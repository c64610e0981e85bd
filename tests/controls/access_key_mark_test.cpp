// Where a caption picture shows its access key: the mark beside the picture
// is read as the artwork generator writes it, refused when malformed, and
// scaled from the picture's size to the button's as the picture is.
#include <gtest/gtest.h>

#include "controls/access_key_mark.h"

namespace {

TEST(AccessKeyMark, ReadsTheGeneratorsLineAndRefusesAnythingElse) {
    auto mark = ParseAccessKeyMark("30 17 8 1 1e1e1e\n");
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->Rect.left, 30);
    EXPECT_EQ(mark->Rect.top, 17);
    EXPECT_EQ(mark->Rect.right, 38);
    EXPECT_EQ(mark->Rect.bottom, 18);
    EXPECT_EQ(mark->Colour, RGB(0x1e, 0x1e, 0x1e));
    EXPECT_EQ(ParseAccessKeyMark("1 2 3 4 FfC80F")->Colour, RGB(0xff, 0xc8, 0x0f));
    for (const char* bad : {"", "\n", "1 2 3", "1 2 0 1 ffffff", "1 2 3 0 ffffff", "a b c d e", "1 2 3 4",
                            "1 2 3 4 123456789", "-1 2 3 4 ffffff"}) {
        EXPECT_FALSE(ParseAccessKeyMark(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(AccessKeyMark, ScalesWithTheButtonAndIsAbsentWithoutAResource) {
    // Picture 301 is 40 x 20 pixels; its mark says "4 15 10 2".
    HMODULE module = GetModuleHandleW(nullptr);
    auto same = LoadAccessKeyMark(module, 301, 96, SIZE{40, 20});
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->Rect.left, 4);
    EXPECT_EQ(same->Rect.bottom, 17);
    EXPECT_EQ(same->Colour, RGB(255, 0, 0));
    // A display without a set of its own stretches the 96-dpi picture: the
    // mark goes with it.
    auto larger = LoadAccessKeyMark(module, 301, 192, SIZE{80, 40});
    ASSERT_TRUE(larger.has_value());
    EXPECT_EQ(larger->Rect.left, 8);
    EXPECT_EQ(larger->Rect.top, 30);
    EXPECT_EQ(larger->Rect.right, 28);
    EXPECT_EQ(larger->Rect.bottom, 34);
    // However small, the underline keeps a row.
    auto smaller = LoadAccessKeyMark(module, 301, 48, SIZE{10, 5});
    ASSERT_TRUE(smaller.has_value());
    EXPECT_GT(smaller->Rect.bottom, smaller->Rect.top);
    EXPECT_FALSE(LoadAccessKeyMark(module, 302, 96, SIZE{40, 20}).has_value());
}

}  // namespace
