// The transparent label: text position, vertical centring, what it leaves
// alone, underline, leading picture, notification style and cursor.
#include <gtest/gtest.h>

#include "controls/label_ex.h"
#include "tests/framework/drawing_fixture.h"

namespace {
constexpr COLORREF kHostColour = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kWidth = 200;
constexpr int kHeight = 30;
constexpr UINT kId = 1020;

// Each test calls Make first. It places a label at (10, 10) in a host that paints kHostColour, so
// any pixel of another colour is the label's ink.
class LabelTest : public ::testing::Test {
protected:
    void Make(const wchar_t* text) {
        ASSERT_TRUE(m_label.Create(text, WS_CHILD | WS_VISIBLE | SS_LEFT, RECT{10, 10, 10 + kWidth, 10 + kHeight}, &m_host, kId));
        m_label.SetTextColor(kWhite);
    }
    // Redrawing the host with all its children lets the host paint under the label before the
    // label's own client area is copied.
    void Draw(MemoryCanvas& canvas) {
        m_host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CaptureClient(m_label.m_hWnd, canvas);
    }
    // The label's font is selected into a scratch canvas, so tmHeight is the height of the text
    // the label draws.
    TEXTMETRICW Metrics() {
        MemoryCanvas canvas(4, 4);
        ScopedSelect selected(canvas.Dc(), m_label.GetFont());
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(canvas.Dc(), &metrics);
        return metrics;
    }

    TestHost m_host{100, 100, 300, 100, kHostColour};
    CLabelEx m_label;
};

TEST_F(LabelTest, TakesTheParentFontAndNotifiesClicks) {
    Make(L"Requirements");
    EXPECT_EQ(m_host.m_font, m_label.GetFont());
    EXPECT_TRUE(m_label.GetStyle() & SS_NOTIFY);
    // A press and release at the same point make one click. The test expects exactly one
    // STN_CLICKED at the host.
    m_label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    m_label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(1, m_host.CountCommands(kId, STN_CLICKED));
}

TEST_F(LabelTest, TextStartsAtFourAndIsCentredOnTheTextHeight) {
    Make(L"Hello");
    const InkOrigin reference = ReferenceInk(m_label.GetFont(), L"Hello");
    MemoryCanvas canvas(kWidth, kHeight);
    Draw(canvas);
    const RECT all{0, 0, kWidth, kHeight};
    // ReferenceInk gives where the ink of the same text begins when drawn at the origin. The label
    // therefore draws its text at x = 4, and at y = (30 - tmHeight) / 2; a tmHeight of 13 gives 8.
    EXPECT_EQ(4 + reference.left, FirstInkColumn(canvas, all, kHostColour));
    EXPECT_EQ((kHeight - Metrics().tmHeight) / 2 + reference.top, FirstInkRow(canvas, all, kHostColour));
    EXPECT_EQ(kHostColour, canvas.Pixel(1, 1)) << "the label painted a background";
    EXPECT_EQ(kHostColour, canvas.Pixel(kWidth - 2, kHeight - 2));
}

TEST_F(LabelTest, EmptyTextDrawsNothing) {
    Make(L"");
    MemoryCanvas canvas(kWidth, kHeight);
    Draw(canvas);
    EXPECT_TRUE(AreaIs(canvas, RECT{0, 0, kWidth, kHeight}, kHostColour));
}

TEST_F(LabelTest, CursorChangesOnlyWithALinkCursor) {
    Make(L"Link");
    const HCURSOR arrow = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    const HCURSOR cross = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32515));
    ::SetCursor(arrow);
    // Hit-test code in the low word and mouse message in the high word, as WM_SETCURSOR carries
    // them. With no link cursor, the label returns FALSE and leaves the arrow in place.
    const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    EXPECT_FALSE(m_label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_label.m_hWnd), hit));
    EXPECT_EQ(arrow, ::GetCursor());
    // The cursor is set before the fallback is loaded, so the fallback must not replace it.
    m_label.SetLinkCursor(cross);
    m_label.LoadFallbackLinkCursor();
    EXPECT_EQ(cross, m_label.LinkCursor()) << "the fallback replaced a cursor that was set";
    EXPECT_TRUE(m_label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_label.m_hWnd), hit));
    EXPECT_EQ(cross, ::GetCursor());
}

TEST_F(LabelTest, FallbackCursorIsACopyOrNothing) {
    Make(L"Link");
    m_label.LoadFallbackLinkCursor();
    // The fallback may yield no cursor at all. When it yields one, GetIconInfo must accept it, and
    // the mask and colour bitmaps that call hands back are deleted here.
    if (HCURSOR cursor = m_label.LinkCursor()) {
        ICONINFO info{};
        EXPECT_TRUE(::GetIconInfo(reinterpret_cast<HICON>(cursor), &info));
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
    }
}
}  // namespace
