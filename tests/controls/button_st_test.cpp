// The owner-drawn choice buttons: caption and icon placement, pressed
// offset, the hover border under the real mouse, transparent snapshots,
// icon handling, and the button-type rules.
#include <gtest/gtest.h>

#include "controls/button_st.h"
#include "controls/shade_button_st.h"
#include "framework/handles.h"
#include "tests/framework/drawing_fixture.h"

namespace {
// The host window sits at screen (100, 100), measures 400 x 200 and is filled navy. The button is
// 200 x 40 at (20, 20) inside it.
constexpr int kHostX = 100;
constexpr int kHostY = 100;
constexpr COLORREF kHostColour = RGB(0, 0, 128);
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr RECT kButtonRect{20, 20, 220, 60};   // 200 x 40
constexpr int kWidth = 200;
constexpr int kHeight = 40;
constexpr UINT kId = 10;

// The plain button's face.
COLORREF Face() { return ::GetSysColor(COLOR_BTNFACE); }

// The stock GUI font, used both for the buttons and for measuring the reference ink.
HFONT GuiFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

// The font's full cell height, from a scratch memory DC; the vertical centring expected below is
// based on it.
int TextHeight(HFONT font) {
    MemoryCanvas canvas(10, 10);
    ScopedSelect selected(canvas.Dc(), font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(canvas.Dc(), &metrics);
    return metrics.tmHeight;
}

class ButtonTest : public ::testing::Test {
protected:
    // Both caption colours are set to white, so the ink can be found against the button face and
    // against the navy host alike.
    template <typename Button>
    void Make(Button& button, const wchar_t* caption = L"Choice", DWORD style = 0) {
        ASSERT_TRUE(button.Create(caption, WS_CHILD | WS_VISIBLE | style, kButtonRect, &m_host, kId));
        button.SetFont(GuiFont());
        button.SetColor(CButtonST::ForeIn, kText, FALSE);
        button.SetColor(CButtonST::ForeOut, kText);
        button.UpdateWindow();
    }
    // Invalidating and painting at once makes the capture show the button's current state, not an
    // earlier paint.
    void Capture(CWnd& button, MemoryCanvas& canvas) {
        button.Invalidate();
        button.UpdateWindow();
        CaptureClient(button.m_hWnd, canvas);
    }
    // Screen coordinates of the button's centre: (100 + 120, 100 + 40) = (220, 140).
    static POINT ButtonCentre() {
        return POINT{kHostX + (kButtonRect.left + kButtonRect.right) / 2, kHostY + (kButtonRect.top + kButtonRect.bottom) / 2};
    }
    // (400, 250) is inside the host but to the right of and below the button, which spans host x
    // 20 to 220.
    static POINT Outside() { return POINT{kHostX + 300, kHostY + 150}; }

    TestHost m_host{kHostX, kHostY, 400, 200, kHostColour};
};

TEST_F(ButtonTest, CaptionStartsTwentyPixelsRightAndIsCentredVertically) {
    // The plain button on its own face, and the shade button as the pages use
    // it: transparent over the page.
    CButtonST plain;
    CShadeButtonST shade;
    Make(plain);
    // Both buttons share one rectangle, so each stays hidden except while its own case runs.
    plain.ShowWindow(SW_HIDE);
    Make(shade);
    shade.SetTransparent();
    shade.ShowWindow(SW_HIDE);
    const struct {
        const char* name;
        CButtonST& button;
        COLORREF background;
    } cases[] = {{"plain", plain, Face()}, {"shade", shade, kHostColour}};

    const InkOrigin reference = ReferenceInk(GuiFont(), L"Choice");
    // The caption cell's top row: for example, a 16-pixel font gives (40 - 16) / 2 = 12.
    const int top = (kHeight - TextHeight(GuiFont())) / 2;
    for (const auto& c : cases) {
        c.button.ShowWindow(SW_SHOW);
        // Redrawing the host with all its children lets the transparent shade button show the navy
        // page.
        m_host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        MemoryCanvas canvas(kWidth, kHeight);
        Capture(c.button, canvas);
        const RECT all{0, 0, kWidth, kHeight};
        EXPECT_EQ(20 + reference.left, FirstInkColumn(canvas, all, c.background)) << c.name;
        EXPECT_EQ(top + reference.top, FirstInkRow(canvas, all, c.background)) << c.name;

        ::SendMessageW(c.button.m_hWnd, BM_SETSTATE, TRUE, 0);
        Capture(c.button, canvas);
        const RECT inside{1, 1, kWidth - 1, kHeight - 1};   // inside the pressed border
        EXPECT_EQ(21 + reference.left, FirstInkColumn(canvas, inside, c.background)) << c.name << ": pressed caption not moved by one";
        EXPECT_EQ(top + 1 + reference.top, FirstInkRow(canvas, inside, c.background)) << c.name;
        EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(0, 0)) << c.name << ": pressed border not sunken";
        EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), canvas.Pixel(kWidth - 1, kHeight - 1)) << c.name;
        ::SendMessageW(c.button.m_hWnd, BM_SETSTATE, FALSE, 0);
        c.button.ShowWindow(SW_HIDE);
    }
}

TEST_F(ButtonTest, IconSitsThreePixelsInAndPushesTheCaptionTo55) {
    CButtonST button;
    Make(button);
    ASSERT_TRUE(button.SetIcon(MakeSolidIcon(32, RGB(255, 0, 0))));
    const InkOrigin reference = ReferenceInk(GuiFont(), L"Choice");
    MemoryCanvas canvas(kWidth, kHeight);
    Capture(button, canvas);
    // A 32-pixel icon three pixels in from the left is centred vertically at (40 - 32) / 2 = 4, so
    // it covers x 3 to 35 and y 4 to 36.
    EXPECT_TRUE(AreaIs(canvas, RECT{3, 4, 35, 36}, RGB(255, 0, 0))) << "icon not at 3, (40 - 32) / 2";
    EXPECT_EQ(Face(), canvas.Pixel(2, 20));
    EXPECT_EQ(Face(), canvas.Pixel(35, 20));
    EXPECT_EQ(55 + reference.left, FirstInkColumn(canvas, RECT{36, 0, kWidth, kHeight}, Face()));

    ::SendMessageW(button.m_hWnd, BM_SETSTATE, TRUE, 0);
    Capture(button, canvas);
    EXPECT_TRUE(AreaIs(canvas, RECT{4, 5, 36, 37}, RGB(255, 0, 0))) << "pressed icon not moved by one";
    EXPECT_EQ(56 + reference.left, FirstInkColumn(canvas, RECT{37, 1, kWidth - 1, kHeight - 1}, Face()));
    ::SendMessageW(button.m_hWnd, BM_SETSTATE, FALSE, 0);

    // Without caption the icon is centred.
    CButtonST bare;
    // A 100-pixel-wide button with no caption centres the icon at (100 - 32) / 2 = 34.
    ASSERT_TRUE(bare.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 100, 100, 140}, &m_host, 11));
    bare.SetIcon(MakeSolidIcon(32, RGB(255, 0, 0)));
    MemoryCanvas small(100, 40);
    Capture(bare, small);
    EXPECT_TRUE(AreaIs(small, RECT{34, 4, 66, 36}, RGB(255, 0, 0)));
    EXPECT_EQ(Face(), small.Pixel(33, 20));
}

TEST_F(ButtonTest, FlatBorderShowsOnlyUnderTheMouse) {
    CButtonST button;
    Make(button);
    MoveMouseTo(Outside().x, Outside().y);
    MemoryCanvas canvas(kWidth, kHeight);
    Capture(button, canvas);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(Face(), canvas.Pixel(0, 0));

    // Moving the real cursor onto the button starts hover, which raises the flat border: highlight
    // at top-left, shadow at bottom-right.
    MoveMouseTo(ButtonCentre().x, ButtonCentre().y);
    EXPECT_TRUE(button.IsHovered());
    CaptureClient(button.m_hWnd, canvas);
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), canvas.Pixel(0, 0)) << "hover border not raised";
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(kWidth - 1, kHeight - 1));

    MoveMouseTo(Outside().x, Outside().y);
    // Leaving is only noticed through messages, so they are pumped until hover ends.
    EXPECT_TRUE(PumpUntil([&] { return !button.IsHovered(); }));
    button.UpdateWindow();
    CaptureClient(button.m_hWnd, canvas);
    EXPECT_EQ(Face(), canvas.Pixel(0, 0)) << "border left behind after the mouse left";
}

TEST_F(ButtonTest, NoHoverWithTheLeftButtonHeld) {
    CButtonST button;
    Make(button);
    MoveMouseTo(Outside().x, Outside().y);
    // The left button goes down outside and the cursor is dragged in; hover must not start while
    // the button is held.
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &press, sizeof(press));
    PumpMessages(30);
    MoveMouseTo(ButtonCentre().x, ButtonCentre().y);
    EXPECT_FALSE(button.IsHovered()) << "hover started while dragging in from outside";
    // Releasing the button and moving out leaves the real mouse in its normal state for the tests
    // that follow.
    press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &press, sizeof(press));
    PumpMessages(30);
    MoveMouseTo(Outside().x, Outside().y);
}

TEST_F(ButtonTest, TransparentModeReusesItsSnapshotUntilSetTransparent) {
    CShadeButtonST button;
    Make(button);
    button.SetTransparent();
    button.UpdateWindow();
    MemoryCanvas canvas(kWidth, kHeight);
    CaptureClient(button.m_hWnd, canvas);
    EXPECT_EQ(kHostColour, canvas.Pixel(2, 2));

    // The page changes colour under the button; a redraw of the button alone
    // keeps showing the snapshot.
    m_host.m_background = RGB(0, 140, 0);
    {
        CClientDC hostDC(m_host.m_hWnd);
        CBrush green(RGB(0, 140, 0));
        RECT all{0, 0, 400, 200};
        ::FillRect(hostDC, &all, green);
    }
    Capture(button, canvas);
    EXPECT_EQ(kHostColour, canvas.Pixel(2, 2)) << "snapshot not reused";

    // The page's paint handler discards it; the next draw shows the new page.
    button.SetTransparent();
    m_host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CaptureClient(button.m_hWnd, canvas);
    EXPECT_EQ(RGB(0, 140, 0), canvas.Pixel(2, 2));
}

// A snapshot taken again while the page had repainted only elsewhere is the
// page's background, not what the button itself showed there last (its
// focus ring): once the focus leaves, no ring is left behind.
TEST_F(ButtonTest, TransparentSnapshotIsThePageNotTheButtonsLastLook) {
    CShadeButtonST button;
    Make(button);
    button.SetTransparent();
    button.SetFocus();   // the plain window's cues show the focus
    button.Invalidate(FALSE);
    button.UpdateWindow();
    // The left edge at mid-height shows a focus-ring pixel, not the navy host.
    ASSERT_NE(WindowPixel(button.m_hWnd, 0, kHeight / 2), kHostColour) << "no focus ring to begin with";
    // The snapshot is dropped and taken again while the ring is on screen; it must come from the
    // page, not from the button's own ring.
    button.SetTransparent();
    button.Invalidate(FALSE);
    button.UpdateWindow();
    // Once the focus moves to the host and the button repaints, both the left edge and the top
    // edge must show the host colour.
    m_host.SetFocus();
    button.Invalidate(FALSE);
    button.UpdateWindow();
    EXPECT_EQ(WindowPixel(button.m_hWnd, 0, kHeight / 2), kHostColour);
    EXPECT_EQ(WindowPixel(button.m_hWnd, kWidth / 2, 0), kHostColour);
}

TEST_F(ButtonTest, ShadeButtonPaintsNoBackgroundOfItsOwn) {
    CShadeButtonST shade;
    Make(shade);
    // No SetTransparent call here: even so, the button's pixels stay the host's navy after the
    // host redraws with its children.
    m_host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    MemoryCanvas canvas(kWidth, kHeight);
    CaptureClient(shade.m_hWnd, canvas);
    EXPECT_EQ(kHostColour, canvas.Pixel(2, 2));
}

TEST_F(ButtonTest, SetIconReportsAnIconThatCannotBeQueried) {
    CButtonST button;
    Make(button);
    HICON good = MakeSolidIcon(32, RGB(255, 0, 0));
    ASSERT_TRUE(button.SetIcon(good));
    // A handle value that names no icon, which GetIconInfo cannot query.
    const HICON bogus = reinterpret_cast<HICON>(static_cast<INT_PTR>(0x7777));
    EXPECT_FALSE(button.SetIcon(bogus));
    ICONINFO info{};
    // The rejected call still gave up the earlier icon, so the old handle can no longer be
    // queried.
    EXPECT_FALSE(::GetIconInfo(good, &info)) << "the previous icon was not freed";
    MemoryCanvas canvas(kWidth, kHeight);
    Capture(button, canvas);
    EXPECT_EQ(Face(), canvas.Pixel(10, 20)) << "an icon is still drawn";
    EXPECT_EQ(0, button.IconSize().cx);

    // Clearing the icon with nullptr counts as success.
    EXPECT_TRUE(button.SetIcon(nullptr));
}

TEST_F(ButtonTest, DefaultPushButtonTypeFollowsSetStyle) {
    CButtonST button;
    Make(button, L"Go", BS_DEFPUSHBUTTON);
    // The button keeps the owner-drawn type but answers WM_GETDLGCODE as the default push button.
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & BS_TYPEMASK);
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    // Changing the style to a plain push button turns the answer into "not default", and the
    // button still stays owner-drawn.
    button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    const LRESULT code = button.SendMessage(WM_GETDLGCODE);
    EXPECT_TRUE(code & DLGC_UNDEFPUSHBUTTON);
    EXPECT_FALSE(code & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & BS_TYPEMASK) << "BM_SETSTYLE lost owner drawing";
}

// The dialog manager checks radio buttons itself; a choice's state is only
// what the page chose.
TEST_F(ButtonTest, CheckStateIsThePagesChoiceAlone) {
    struct Case {
        const char* name;
        CButtonST::ChoiceKind kind;
        bool chosen;
        LRESULT expected;
    };
    const Case cases[] = {
        {"push button", CButtonST::ChoiceKind::None, true, BST_UNCHECKED},
        {"chosen radio", CButtonST::ChoiceKind::Radio, true, BST_CHECKED},
        {"radio not chosen", CButtonST::ChoiceKind::Radio, false, BST_UNCHECKED},
        {"chosen check box", CButtonST::ChoiceKind::Check, true, BST_CHECKED},
        {"check box not chosen", CButtonST::ChoiceKind::Check, false, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        CShadeButtonST button;
        Make(button, L"Choice");
        button.SetChoiceKind(c.kind);
        button.SetChosen(c.chosen);
        // The check state is first set to the opposite of the expected one, then the button is
        // clicked. BM_GETCHECK must still give only what SetChosen decided: unchecked for a plain
        // push button.
        button.SendMessage(BM_SETCHECK, c.expected == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        ::SendMessageW(button.m_hWnd, BM_CLICK, 0, 0);
        EXPECT_EQ(c.expected, button.SendMessage(BM_GETCHECK)) << c.name;
        // Each case creates a new button with the same ID and rectangle, so the last one is
        // destroyed first.
        button.DestroyWindow();
    }
}

// Down, up, double-click, up: the double-click message has to count as a second press, which gives
// two BN_CLICKED notifications.
TEST_F(ButtonTest, DoubleClickGivesTwoClicks) {
    CButtonST button;
    Make(button);
    const LPARAM at = MAKELPARAM(10, 10);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    button.SendMessage(WM_LBUTTONUP, 0, at);
    button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    button.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(2, m_host.CountCommands(kId, BN_CLICKED));
}

TEST_F(ButtonTest, DisablingMovesTheFocusToTheNextTabStop) {
    CButtonST first;
    CButtonST second;
    CButtonST third;
    // Child windows are tabbed in creation order, so the tab order is 1, 2, 3 from left to right.
    ASSERT_TRUE(first.Create(L"1", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 50, 20}, &m_host, 21));
    ASSERT_TRUE(second.Create(L"2", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{60, 0, 110, 20}, &m_host, 22));
    ASSERT_TRUE(third.Create(L"3", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{120, 0, 170, 20}, &m_host, 23));
    third.SetFocus();
    ASSERT_EQ(third.m_hWnd, ::GetFocus());
    first.EnableWindow(FALSE);
    EXPECT_EQ(second.m_hWnd, ::GetFocus()) << "focus must go to the tab stop after the disabled button";
}
}  // namespace
