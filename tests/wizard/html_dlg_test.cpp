/*
 * Runs the requirement window over a library's HTML page template. A subclass clicks a document
 * element on a short timer and closes the window with its close box on a longer one. It also
 * records the opening size, the title, the small icon and whether a browser control was created.
 * The tests check the modal result each button gives, the caller's size and the minimum size,
 * centring, and the res: URL built from a library path and a resource name.
 */
#include "wizard/html_dlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/win_app.h"
#include "tests/common/shipped_library.h"
#include "tests/common/test_paths.h"

namespace {

// The requirement window over the library's template IDD_HTML_PAGE. Wine here has no
// HTML engine, so the browser shows nothing; the window must still behave.
class RequirementWindow : public testing::Test {
protected:
    // Stops each test when the shipped library did not load, since the dialog template comes from
    // it.
    void SetUp() override { ASSERT_TRUE(m_library.Loaded()); }
    ShippedResourceLibrary m_library;
};

// Clicks a document element by id from the window's own thread, then closes
// the window with its close box if it is still open.
class ClickingHtmlDlg : public CHtmlDlg {
public:
    explicit ClickingHtmlDlg(std::wstring elementId) : m_elementId(std::move(elementId)) {}
    BOOL OnInitDialog() override {
        BOOL result = CHtmlDlg::OnInitDialog();
        // These are captured after the base OnInitDialog has sized and titled the window, and
        // before either timer fires.
        GetWindowRect(&m_openRect);
        m_title = GetWindowText();
        m_smallIcon = reinterpret_cast<HICON>(SendMessage(WM_GETICON, ICON_SMALL));
        m_hadBrowser = HasBrowser();
        // Timer 77 clicks at 200 ms and timer 78 closes at 1500 ms. A click that does not end the
        // window is therefore followed by an end through the close box.
        SetTimer(77, 200);
        SetTimer(78, 1500);
        return result;
    }
    void OnTimer(UINT_PTR id) override {
        if (id == 77) {
            KillTimer(77);
            // The click handler is called directly on the dialog's own thread, the thread a
            // document click would arrive on.
            OnElementClick(m_elementId);
        } else if (id == 78) {
            KillTimer(78);
            ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
    RECT m_openRect{};
    std::wstring m_title;
    HICON m_smallIcon = nullptr;
    BOOL m_hadBrowser = FALSE;

private:
    std::wstring m_elementId;
};

TEST_F(RequirementWindow, OpensWithTheCallersSizeAndTitleAndEndsByItsButtonsOrCloseBox) {
    struct Case {
        const wchar_t* Element;
        INT_PTR Result;
        DWORD AtMostMs;
    };
    // ButtonOK and ButtonCancel must end the window within 1400 ms, before the close timer. Other
    // must not end it, so the close box ends it with IDCANCEL at 1500 ms, well inside 8000.
    const Case cases[] = {{L"ButtonOK", IDOK, 1400}, {L"ButtonCancel", IDCANCEL, 1400}, {L"Other", IDCANCEL, 8000}};
    for (const Case& c : cases) {
        ClickingHtmlDlg dialog(c.Element);
        dialog.SetPage(L"REQUIREMENT", L"System requirements", RECT{0, 0, 800, 500});
        DWORD start = GetTickCount();
        EXPECT_EQ(dialog.DoModal(), c.Result) << c.Element;
        DWORD took = GetTickCount() - start;
        EXPECT_LT(took, c.AtMostMs) << c.Element;
        // For Other, a duration under 1400 ms would mean the click itself closed the window.
        if (c.Result == IDCANCEL && std::wstring(c.Element) == L"Other") {
            EXPECT_GE(took, 1400u) << "a click elsewhere closed the window";
        }
        EXPECT_EQ(dialog.m_title, L"System requirements");
        EXPECT_EQ(dialog.m_openRect.right - dialog.m_openRect.left, 800);
        EXPECT_EQ(dialog.m_openRect.bottom - dialog.m_openRect.top, 500);
        EXPECT_TRUE(dialog.m_smallIcon);
        // Reported, not required: whether this system could create the browser control.
        RecordProperty("browser_control", dialog.m_hadBrowser ? "created" : "not available");
    }
}

TEST_F(RequirementWindow, NeverOpensSmallerThanItsMinimumAndIsCentred) {
    ClickingHtmlDlg dialog(L"ButtonOK");
    dialog.SetPage(L"REQUIREMENT", L"Small", RECT{0, 0, 300, 200});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Asked for 300 x 200, the window opens at 710 x 446 instead, its minimum in each direction.
    EXPECT_EQ(dialog.m_openRect.right - dialog.m_openRect.left, 710);
    EXPECT_EQ(dialog.m_openRect.bottom - dialog.m_openRect.top, 446);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // The window's centre must lie within 2 pixels of the work area's centre, which allows for
    // halving odd sizes.
    EXPECT_NEAR((dialog.m_openRect.left + dialog.m_openRect.right) / 2, (area.left + area.right) / 2, 2);
    EXPECT_NEAR((dialog.m_openRect.top + dialog.m_openRect.bottom) / 2, (area.top + area.bottom) / 2, 2);
}

TEST(RequirementUrl, NamesTheLibraryFileAndTheResource) {
    EXPECT_EQ(CHtmlDialog::ResourceUrl(L"C:\\Medium\\IntallerRes.dll", L"REQUIREMENT"),
              L"res://C:\\Medium\\IntallerRes.dll/REQUIREMENT");
}

}  // namespace
