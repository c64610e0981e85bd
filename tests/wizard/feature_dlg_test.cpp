#include "wizard/feature_dlg.h"

#include <gtest/gtest.h>

namespace {

TEST(FeatureRows, StepDownFromThePlaceholdersByTheRowStep) {
    const RECT button{16, 140, 216, 179}, second{16, 184, 216, 223}, description{200, 151, 600, 167};
    FeatureRowLayout layout = RowLayoutFrom(button, second, description);
    EXPECT_EQ(layout.Step, 44);
    struct Case {
        int Row;
        LONG ButtonTop;
        LONG DescriptionTop;
    };
    for (const Case& c : {Case{0, 140, 151}, Case{1, 184, 195}, Case{3, 272, 283}}) {
        RECT b = RowRect(layout.Button, c.Row, layout.Step);
        RECT d = RowRect(layout.Description, c.Row, layout.Step);
        EXPECT_EQ(b.top, c.ButtonTop);
        EXPECT_EQ(b.bottom - b.top, 39);
        EXPECT_EQ(b.left, 16);
        EXPECT_EQ(d.top, c.DescriptionTop);
        EXPECT_EQ(d.right, 600);
    }
}

}  // namespace
