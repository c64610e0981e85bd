// The skinned page base: how the picture covers the page, which controls get
// the hollow brush, and the palette messages.
#include <gtest/gtest.h>

#include "controls/bitmap_dialog.h"
#include "framework/win_app.h"
#include "tests/framework/drawing_fixture.h"

namespace {
// Resource IDs: the dialog template, a picture that carries a palette, and the template's edit,
// button and static controls.
constexpr UINT kSkinnedPage = 201;
constexpr UINT kSkin8 = 300;
constexpr int kEdit = 100;
constexpr int kButton = 101;
constexpr int kStatic = 102;
// The client size that EraseInto forces on the page before each erase.
constexpr int kClientWidth = 500;
constexpr int kClientHeight = 300;

// Exposes the page's background picture and its palette repaint helper to the tests.
class TestPage : public CBitmapDialog {
public:
    using CBitmapDialog::CBitmapDialog;
    CDIBitmap& Background() { return m_background; }
    using CBitmapDialog::RepaintForRealizedEntries;
};
using ScriptedPage = ScriptedDialog<TestPage>;

// Gives `page` a picture made from `pattern` and renders its erase into a
// 500 x 300 canvas.
void UsePicture(TestPage& page, int width, int height, COLORREF (*pattern)(int, int)) {
    // The CBitmap takes over the 24-bit pattern bitmap, and CreateFromBitmap builds the page's
    // picture from it against the screen DC.
    CBitmap bitmap;
    bitmap.Attach(MakePatternBitmap(width, height, 24, pattern));
    CClientDC screen(nullptr);
    ASSERT_TRUE(page.Background().CreateFromBitmap(&screen, &bitmap));
}

// Converts the wanted client size into a window size with the page's current styles, so the client
// area comes out exactly 500 x 300. The ASSERTs confirm this before the erase is sent. A nonzero
// reply to WM_ERASEBKGND means the page did the erase itself.
void EraseInto(TestPage& page, MemoryCanvas& canvas) {
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, page.GetStyle(), FALSE, static_cast<DWORD>(::GetWindowLongPtrW(page.m_hWnd, GWL_EXSTYLE)));
    page.SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    page.GetClientRect(&client);
    ASSERT_EQ(kClientWidth, client.right);
    ASSERT_EQ(kClientHeight, client.bottom);
    EXPECT_TRUE(page.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc())));
}

// Gives every pixel a distinct colour: red is x mod 256, green is y mod 256, and blue counts
// 256-pixel blocks. For example, (300, 10) gives RGB(44, 10, 16).
COLORREF Coordinates(int x, int y) { return RGB(x % 256, y % 256, 16 * (x / 256) + y / 256); }
// Splits a 50 x 30 picture at x = 25 and y = 15 into red, green, blue and yellow quarters.
COLORREF Quadrants(int x, int y) {
    if (y < 15) return x < 25 ? RGB(255, 0, 0) : RGB(0, 255, 0);
    return x < 25 ? RGB(0, 0, 255) : RGB(255, 255, 0);
}

// Runs `check` with a page whose picture and mode were set by `prepare`.
void WithPage(std::function<void(TestPage&)> body) {
    // The dialog template and the pictures are loaded from the test executable's own resources.
    SetResourceModule(::GetModuleHandleW(nullptr));
    ScriptedPage page(kSkinnedPage);
    page.body = [&](ScriptedPage& p) { body(p); };
    // The body runs inside the modal loop, and the dialog is expected to end with IDOK once it has
    // run.
    ASSERT_EQ(IDOK, page.DoModal());
}

TEST(BackgroundErase, ThePictureIsStretchedOverThePage) {
    WithPage([](TestPage& page) {
        UsePicture(page, 50, 30, &Quadrants);
        MemoryCanvas canvas(kClientWidth, kClientHeight);
        EraseInto(page, canvas);
        // Stretching 50 x 30 to 500 x 300 scales by 10. So (240, 140) comes from (24, 14), still
        // red, and (260, 5) comes from (26, 0), green: the quarter borders land at x = 250 and y =
        // 150.
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(5, 5));
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(240, 140));
        EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(260, 5));
        EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(495, 140));
        EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(5, 295));
        EXPECT_EQ(RGB(255, 255, 0), canvas.Pixel(495, 295));
    });
}

TEST(BackgroundErase, WithoutPictureThePageErasesLikeAPlainDialog) {
    WithPage([](TestPage& page) {
        // The canvas starts as RGB(1, 2, 3), so every pixel must have been painted with the
        // button-face colour.
        MemoryCanvas canvas(kClientWidth, kClientHeight, RGB(1, 2, 3));
        EraseInto(page, canvas);
        EXPECT_TRUE(AreaIs(canvas, RECT{0, 0, kClientWidth, kClientHeight}, ::GetSysColor(COLOR_BTNFACE)));
    });
}

TEST(SetBackground, LoadsTheResourcePictureAndKeepsItWhenAnIdIsMissing) {
    WithPage([](TestPage& page) {
        page.SetBackground(kSkin8);
        ASSERT_TRUE(page.Background().IsLoaded());
        EXPECT_NE(nullptr, page.Background().Palette());
        // An ID with no resource leaves the earlier picture in place; its 64-pixel width shows it
        // is still the picture loaded from kSkin8.
        page.SetBackground(4711);
        EXPECT_TRUE(page.Background().IsLoaded());
        EXPECT_EQ(64, page.Background().Width());
    });
}

TEST(ControlColours, StaticsAndButtonsOverThePictureAreTransparent) {
    struct Case {
        const char* name;
        UINT message;
        int control;   // 0: the dialog itself
        bool picture;
        bool hollow;
    };
    // Only statics and buttons drawn over a picture get the hollow brush; edits, the dialog itself
    // and any control on a page without a picture keep a painted background.
    const Case cases[] = {
        {"static", WM_CTLCOLORSTATIC, kStatic, true, true},
        {"button", WM_CTLCOLORBTN, kButton, true, true},
        {"edit", WM_CTLCOLOREDIT, kEdit, true, false},
        {"dialog", WM_CTLCOLORDLG, 0, true, false},
        {"static without picture", WM_CTLCOLORSTATIC, kStatic, false, false},
        {"button without picture", WM_CTLCOLORBTN, kButton, false, false},
    };
    const HBRUSH hollow = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    for (const Case& c : cases) {
        WithPage([&](TestPage& page) {
            if (c.picture) UsePicture(page, 10, 10, &Coordinates);
            // A zero control ID stands for the dialog, so its own window goes in lParam.
            HWND control = c.control ? page.GetDlgItem(c.control) : page.m_hWnd;
            ASSERT_NE(nullptr, control) << c.name;
            MemoryCanvas canvas(4, 4);
            ::SetBkMode(canvas.Dc(), OPAQUE);
            const auto brush = reinterpret_cast<HBRUSH>(
                page.SendMessage(c.message, reinterpret_cast<WPARAM>(canvas.Dc()), reinterpret_cast<LPARAM>(control)));
            EXPECT_EQ(c.hollow, brush == hollow) << c.name;
            EXPECT_EQ(c.hollow ? TRANSPARENT : OPAQUE, ::GetBkMode(canvas.Dc())) << c.name;
        });
    }
}

TEST(Palette, RealizingWithoutChangesNeitherRepaintsNorClaimsTheMessage) {
    WithPage([](TestPage& page) {
        page.SetBackground(kSkin8);
        // Painting first and then validating clears any pending update, so a later update region
        // can only come from the call being tested.
        page.UpdateWindow();
        ::ValidateRect(page.m_hWnd, nullptr);
        // Zero realized entries means nothing changed: no repaint and a false return. Any nonzero
        // count, such as 12, invalidates the page and returns true.
        EXPECT_FALSE(page.RepaintForRealizedEntries(0));
        EXPECT_FALSE(::GetUpdateRect(page.m_hWnd, nullptr, FALSE));
        EXPECT_TRUE(page.RepaintForRealizedEntries(12));
        EXPECT_TRUE(::GetUpdateRect(page.m_hWnd, nullptr, FALSE));
    });
}

TEST(Palette, ChangesCausedByThePageOrItsControlsAreIgnored) {
    WithPage([](TestPage& page) {
        page.SetBackground(kSkin8);
        page.UpdateWindow();
        for (HWND changer : {page.m_hWnd, page.GetDlgItem(kButton)}) {
            ::ValidateRect(page.m_hWnd, nullptr);
            // wParam names the window that changed the palette; when it is the page or one of its
            // children, the page must not invalidate itself.
            page.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(changer));
            EXPECT_FALSE(::GetUpdateRect(page.m_hWnd, nullptr, FALSE));
        }
    });
}

TEST(Palette, WithoutPaletteTheMessagesGetDefaultProcessing) {
    WithPage([](TestPage& page) {
        UsePicture(page, 10, 10, &Coordinates);   // 24 bits: no palette
        ::ValidateRect(page.m_hWnd, nullptr);
        // A reply of 0 means the page did not claim the message, because a 24-bit picture has no
        // palette to realize.
        EXPECT_EQ(0, page.SendMessage(WM_QUERYNEWPALETTE));
        EXPECT_FALSE(::GetUpdateRect(page.m_hWnd, nullptr, FALSE));
    });
}
}  // namespace
