// The picture buttons: which picture each state shows, hover under the real
// mouse with one leave request per hover, and loading from resources.
#include <gtest/gtest.h>

#include "controls/soft_bitmap_button.h"
#include "framework/win_app.h"
#include "tests/framework/drawing_fixture.h"

namespace {
// Resource pictures of 40 x 20 pixels.
constexpr UINT kNormal = 301;
constexpr UINT kSelected = 302;
constexpr UINT kHover = 303;
constexpr UINT kDisabled = 304;
constexpr COLORREF kNormalColour = RGB(200, 0, 0);
constexpr COLORREF kSelectedColour = RGB(0, 200, 0);
constexpr COLORREF kHoverColour = RGB(0, 0, 200);
constexpr COLORREF kDisabledColour = RGB(90, 90, 90);
constexpr int kHostX = 100;
constexpr int kHostY = 100;
// The rectangle is 40 by 20, the same size as the pictures, so every DRAWITEMSTRUCT rectangle and
// canvas in the tests uses 0..40 by 0..20.
constexpr RECT kButtonRect{30, 30, 70, 50};

// Counts each call to RequestLeaveNotification and still runs the base version, so hover tracking
// works as in CSoftBitmapButton while the tests can see how often a leave request was made.
class CountingButton : public CSoftBitmapButton {
public:
    int m_leaveRequests = 0;

protected:
    void RequestLeaveNotification() override {
        ++m_leaveRequests;
        CSoftBitmapButton::RequestLeaveNotification();
    }
};

class SoftButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resource ids resolve against the test executable's own module; the mouse is then parked
        // at host + (200, 100), away from the button, so each test starts unhovered.
        SetResourceModule(::GetModuleHandleW(nullptr));
        ASSERT_TRUE(m_button.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kButtonRect, &m_host, 1001));
        MoveMouseTo(kHostX + 200, kHostY + 100);
    }
    // Invalidate without erasing, then UpdateWindow, repaints synchronously before the centre
    // pixel (20, 10) of the 40 by 20 face is read.
    COLORREF Face() {
        m_button.Invalidate(FALSE);
        m_button.UpdateWindow();
        return WindowPixel(m_button.m_hWnd, 20, 10);
    }
    void MouseOver(int dx = 0) { MoveMouseTo(kHostX + 50 + dx, kHostY + 40); }
    void MouseAway() {
        MoveMouseTo(kHostX + 200, kHostY + 100);
        // Pumps messages until the button has handled the mouse leaving, so the next check does
        // not race the leave notification.
        PumpUntil([&] { return !m_button.IsHovered(); });
    }

    TestHost m_host{kHostX, kHostY, 300, 150};
    CountingButton m_button;
};

TEST_F(SoftButtonTest, AttachingMakesTheButtonOwnerDrawnAndKeepsOtherStyles) {
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), m_button.GetStyle() & BS_TYPEMASK);
    EXPECT_TRUE(m_button.GetStyle() & WS_TABSTOP);
}

TEST_F(SoftButtonTest, LoadingFailsOnlyWithoutTheNormalPicture) {
    // 4711 names no resource: as an optional picture it is skipped and loading still succeeds, but
    // as the normal picture it makes loading fail and leaves m_bitmap empty.
    EXPECT_TRUE(m_button.LoadBitmaps(kNormal, kSelected, kHover, kDisabled));
    EXPECT_TRUE(m_button.LoadBitmaps(kNormal, 0, 4711, 0));
    EXPECT_FALSE(m_button.m_bitmapFocus);
    EXPECT_FALSE(m_button.LoadBitmaps(4711, kSelected, kHover, kDisabled));
    EXPECT_FALSE(m_button.m_bitmap);
}

TEST_F(SoftButtonTest, PictureChoiceFollowsSelectedDisabledHoverNormal) {
    struct Case {
        const char* name;
        UINT selected, hover, disabled;   // 0: picture left out
        UINT state;
        BOOL hovered;
        COLORREF expected;
    };
    // The expected colours encode the precedence: selected before disabled before hover before
    // normal, and a left-out picture falls through to the next rule. For example, "pressed without
    // picture" has no selected picture but is hovered, so it shows hover. Focus never picks a
    // picture.
    const Case cases[] = {
        {"normal", kSelected, kHover, kDisabled, 0, FALSE, kNormalColour},
        {"hover", kSelected, kHover, kDisabled, 0, TRUE, kHoverColour},
        {"pressed under the mouse", kSelected, kHover, kDisabled, ODS_SELECTED, TRUE, kSelectedColour},
        {"selected and disabled", kSelected, kHover, kDisabled, ODS_SELECTED | ODS_DISABLED, TRUE, kSelectedColour},
        {"disabled under the mouse", kSelected, kHover, kDisabled, ODS_DISABLED, TRUE, kDisabledColour},
        {"disabled without picture", kSelected, kHover, 0, ODS_DISABLED, FALSE, kNormalColour},
        {"disabled without picture, hovered", kSelected, kHover, 0, ODS_DISABLED, TRUE, kHoverColour},
        {"hover without picture", kSelected, 0, kDisabled, 0, TRUE, kNormalColour},
        {"pressed without picture", 0, kHover, kDisabled, ODS_SELECTED, TRUE, kHoverColour},
        {"focus has no picture", kSelected, kHover, kDisabled, ODS_FOCUS, FALSE, kNormalColour},
    };
    for (const Case& c : cases) {
        // Pictures are reloaded for each case because the cases differ in which pictures exist.
        ASSERT_TRUE(m_button.LoadBitmaps(kNormal, c.selected, c.hover, c.disabled));
        MemoryCanvas canvas(40, 20);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemState = c.state;
        item.hDC = canvas.Dc();
        item.rcItem = RECT{0, 0, 40, 20};
        DrawPictureIntoItem(item, m_button.ChoosePicture(c.state, c.hovered));
        EXPECT_TRUE(AreaIs(canvas, item.rcItem, c.expected)) << c.name;
    }
}

TEST_F(SoftButtonTest, RealStatesDrawTheirPictures) {
    ASSERT_TRUE(m_button.LoadBitmaps(kNormal, kSelected, kHover, kDisabled));
    EXPECT_EQ(kNormalColour, Face());
    MouseOver();
    EXPECT_TRUE(m_button.IsHovered());
    EXPECT_EQ(kHoverColour, Face());
    // BM_SETSTATE gives the pressed look while the mouse is still over the button. It is cleared
    // before disabling, because a selected state would otherwise win over disabled.
    m_button.SendMessage(BM_SETSTATE, TRUE);
    EXPECT_EQ(kSelectedColour, Face());
    m_button.SendMessage(BM_SETSTATE, FALSE);
    m_button.EnableWindow(FALSE);
    EXPECT_EQ(kDisabledColour, Face());
    m_button.EnableWindow(TRUE);
    MouseAway();
    EXPECT_EQ(kNormalColour, Face());
}

// Three moves inside the button count as one hover and make one request; leaving and coming back
// makes the second.
TEST_F(SoftButtonTest, OneLeaveRequestPerHover) {
    ASSERT_TRUE(m_button.LoadBitmaps(kNormal, kSelected, kHover));
    MouseOver(-5);
    MouseOver(0);
    MouseOver(5);
    EXPECT_TRUE(m_button.IsHovered());
    EXPECT_EQ(1, m_button.m_leaveRequests);
    MouseAway();
    EXPECT_FALSE(m_button.IsHovered());
    MouseOver();
    EXPECT_EQ(2, m_button.m_leaveRequests);
    MouseAway();
}

TEST_F(SoftButtonTest, WithoutNormalPictureNothingIsDrawn) {
    // The canvas starts as RGB(7, 7, 7), so any drawing at all would change the checked area.
    m_button.LoadBitmaps(4711);
    MemoryCanvas canvas(40, 20, RGB(7, 7, 7));
    DRAWITEMSTRUCT item{};
    item.hDC = canvas.Dc();
    item.rcItem = RECT{0, 0, 40, 20};
    DrawPictureIntoItem(item, m_button.ChoosePicture(0, TRUE));
    EXPECT_TRUE(AreaIs(canvas, item.rcItem, RGB(7, 7, 7)));
}
// The keyboard: Enter presses the focused button or the default one, and the
// dialog manager's style changes leave it owner-drawn.
TEST_F(SoftButtonTest, EnterTakesTheFocusedOrDefaultButtonWhichStaysOwnerDrawn) {
    const auto code = [&] { return m_button.SendMessage(WM_GETDLGCODE); };
    m_host.SetFocus();
    // With the host focused and the button not default, the button reports itself as an ordinary
    // push button.
    EXPECT_TRUE(code() & DLGC_UNDEFPUSHBUTTON);
    m_button.SetFocus();
    EXPECT_TRUE(code() & DLGC_DEFPUSHBUTTON) << "the focused button takes Enter";
    m_host.SetFocus();
    // BM_SETSTYLE, as the dialog manager sends it, carries a push-button type; the button records
    // the default state but keeps BS_OWNERDRAW as its type.
    m_button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(m_button.IsDefault());
    EXPECT_TRUE(code() & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), m_button.GetStyle() & BS_TYPEMASK);
    m_button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(m_button.IsDefault());
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), m_button.GetStyle() & BS_TYPEMASK);
}

// The picture carries the caption; with access keys shown the button
// underlines the key where the picture's mark says (here the keyboard cues
// are the plain window's: shown), and only for a caption that has a key.
TEST_F(SoftButtonTest, UnderlinesItsAccessKeyWhereThePictureMarksIt) {
    ASSERT_TRUE(m_button.LoadBitmaps(kNormal, kSelected, kHover, kDisabled));
    m_host.SetFocus();
    m_button.SetWindowText(L"&Go");
    MemoryCanvas canvas(40, 20);
    m_button.Invalidate();
    m_button.UpdateWindow();
    CaptureClient(m_button.m_hWnd, canvas);
    // The underline is the red band 4..14 by 15..17; the areas just above it and to its right keep
    // the normal colour.
    EXPECT_TRUE(AreaIs(canvas, RECT{4, 15, 14, 17}, RGB(255, 0, 0)));
    EXPECT_TRUE(AreaIs(canvas, RECT{4, 12, 14, 15}, kNormalColour));
    EXPECT_TRUE(AreaIs(canvas, RECT{14, 15, 20, 17}, kNormalColour));
    // Without '&' the caption has no access key, so the whole face stays the normal colour.
    m_button.SetWindowText(L"Go");
    m_button.Invalidate();
    m_button.UpdateWindow();
    CaptureClient(m_button.m_hWnd, canvas);
    EXPECT_TRUE(AreaIs(canvas, RECT{0, 0, 40, 20}, kNormalColour));
}

}  // namespace
