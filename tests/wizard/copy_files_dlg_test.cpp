#include "wizard/copy_files_dlg.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyFilesSlideshow, ShowsTheSixPicturesInTurnAndStartsOverAfterThirtySeconds) {
    int frame = 1;   // IDB_SLIDE1 at initialisation
    std::vector<int> shown;
    for (int tick = 0; tick < 6; ++tick) {
        frame = NextSlideshowFrame(frame);
        shown.push_back(SlideshowBitmap(frame));
    }
    EXPECT_EQ(shown, (std::vector<int>{IDB_SLIDE2, IDB_SLIDE3, IDB_SLIDE4, IDB_SLIDE5, IDB_SLIDE6, IDB_SLIDE1}));
}

TEST(CopyFilesProgress, CountsTheStepsOfThePlanUpToItsLength) {
    // Four steps: the bar starts empty and each step that is over moves it one.
    int step = 0;
    std::vector<int> shown;
    for (int notice = 0; notice < 4; ++notice) shown.push_back(step = NextProgressStep(step, 4));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(NextProgressStep(4, 4), 4) << "never past the total, never back to the start";
    EXPECT_EQ(NextProgressStep(0, 0), 0) << "no steps, no movement";
}

}  // namespace
