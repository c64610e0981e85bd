/*
 * Checks the frame of the wizard pages as a user sees it. A subclass lets the page handle
 * WM_INITDIALOG, then posts itself a private message so that the reading runs from the page's loop
 * after initialisation. It reads the icon, extended style, rectangles, DPI, font and Finish button
 * position, then closes through the close box. The tests compare these with the library icon,
 * centring, the close-box result and the design-unit layout scaled to the display.
 */
#include "wizard/page_base.h"

#include <gtest/gtest.h>

#include "framework/display_scale.h"
#include "framework/win_app.h"
#include "tests/common/shipped_library.h"
#include "tests/common/test_paths.h"
#include "wizard/complete_error_dlg.h"
#include "wizard/page_ids.h"
#include "wizard/start_copy_dlg.h"

namespace {

class PageBase : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.Loaded()); }
    ShippedResourceLibrary m_library;
};

// Opens a page, notes what a user would see of its frame once it is shown,
// and closes it with its close box.
template <class Page>
struct Observed : Page {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITDIALOG) {
            // The base handles WM_INITDIALOG first. The posted WM_APP + 7 is taken from the page's
            // message loop only after WM_INITDIALOG has returned.
            LRESULT result = Page::WindowProc(message, wParam, lParam);
            ::PostMessageW(this->m_hWnd, WM_APP + 7, 0, 0);
            return result;
        }
        if (message == WM_APP + 7) {
            SmallIcon = reinterpret_cast<HICON>(this->SendMessage(WM_GETICON, ICON_SMALL));
            ExStyle = static_cast<DWORD>(::GetWindowLongW(this->m_hWnd, GWL_EXSTYLE));
            this->GetWindowRect(&Rect);
            this->GetClientRect(&Client);
            Dpi = DisplayDpi(this->m_hWnd);
            HFONT font = this->GetFont();
            LOGFONTW description{};
            ::GetObjectW(font, sizeof description, &description);
            // The raw lfHeight is kept as stored and compared with PageFontHeight.
            FontHeight = description.lfHeight;
            Face = description.lfFaceName;
            // Finish is the IDC_NEXT button. Its screen rectangle is mapped into the page's client
            // coordinates.
            HWND finish = this->GetDlgItem(IDC_NEXT);
            ::GetWindowRect(finish, &Finish);
            ::MapWindowPoints(nullptr, this->m_hWnd, reinterpret_cast<POINT*>(&Finish), 2);
            // True only when the heading label holds the very font handle the page uses.
            LabelFontIsThePages = reinterpret_cast<HFONT>(::SendMessageW(this->GetDlgItem(IDC_HEADING),
                                                                         WM_GETFONT, 0, 0)) == font;
            ::PostMessageW(this->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            // Returns here, so the base never sees the private message.
            return 0;
        }
        return Page::WindowProc(message, wParam, lParam);
    }
    HICON SmallIcon = nullptr;
    DWORD ExStyle = 0;
    RECT Rect{};
    RECT Client{};
    RECT Finish{};
    int Dpi = 0;
    LONG FontHeight = 0;
    std::wstring Face;
    bool LabelFontIsThePages = false;
};

TEST_F(PageBase, PagesCarryTheLibraryIconAreCentredAndEndWithCancelOnTheirCloseBox) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    {
        Observed<CPelmCompleteErrorDlg> page;
        // The close box ends both pages with kResultCancel.
        EXPECT_EQ(page.DoModal(), kResultCancel);
        EXPECT_TRUE(page.SmallIcon);
        EXPECT_FALSE(page.ExStyle & WS_EX_TOPMOST);
        EXPECT_NEAR((page.Rect.left + page.Rect.right) / 2, (area.left + area.right) / 2, 2);
    }
    {
        Observed<CPelmStartCopyDlg> page;
        EXPECT_EQ(page.DoModal(), kResultCancel);
        EXPECT_TRUE(page.SmallIcon);
        EXPECT_FALSE(page.ExStyle & WS_EX_TOPMOST);
    }
}

TEST_F(PageBase, PagesLayThemselvesOutFromTheDesignUnitAtTheDisplayScaleWithTheirOwnFont) {
    // The error page: 400 x 280 units, its Finish button 60 x 16 units at
    // (328, 255). 1.5 px per unit at 96 dpi, whatever font the machine has.
    Observed<CPelmCompleteErrorDlg> page;
    page.DoModal();
    // The scale is 1.5 pixels per design unit at 96 dpi, growing with the display. At 144 dpi it
    // is 2.25, so the 400-unit width becomes 900 px.
    const double scale = 1.5 * page.Dpi / 96.0;
    EXPECT_NEAR(page.Client.right, 400 * scale, 1.0);
    EXPECT_NEAR(page.Client.bottom, 280 * scale, 1.0);
    EXPECT_NEAR(page.Finish.left, 328 * scale, 1.0);
    EXPECT_NEAR(page.Finish.top, 255 * scale, 1.0);
    // Sizes must equal PageUnitsToPixels exactly, while the positions above are allowed a
    // one-pixel difference.
    EXPECT_EQ(page.Finish.right - page.Finish.left, PageUnitsToPixels(60, page.Dpi));
    EXPECT_EQ(page.Finish.bottom - page.Finish.top, PageUnitsToPixels(16, page.Dpi));
    // The template's face at 8 points of the display: 11 px at 96 dpi.
    EXPECT_EQ(page.FontHeight, PageFontHeight(8, page.Dpi));
    EXPECT_EQ(page.Face, L"MS Shell Dlg");
    EXPECT_TRUE(page.LabelFontIsThePages) << "labels take the page's font";
}

}  // namespace
