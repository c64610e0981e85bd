// Every page in high contrast, both languages: the skin gives way to the
// system's colours, every caption is drawn (the texts the pictures carry as
// text too), the chosen choice and the focus stay visible. Screenshots go to
// build/screenshots/high-contrast/ (and zh_cn/ there).
//
// Wine cannot switch the mode (SPI_SETHIGHCONTRAST fails and
// SPI_GETHIGHCONTRAST always answers "off"), so the test assumes it through
// the framework's seam and sets a high-contrast colour scheme for the desktop
// with SetSysColors, restoring the colours afterwards.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/access_keys.h"
#include "framework/high_contrast.h"
#include "framework/keyboard_cues.h"
#include "framework/win_app.h"
#include "tests/common/test_paths.h"
#include "tests/controls/keyboard_cues_setting.h"
#include "tests/gallery/gallery_page.h"
#include "tests/gallery/page_languages.h"
#include "tests/gallery/page_pixels.h"
#include "wizard/page_ids.h"

namespace {

// The colours of a high-contrast black scheme.
const std::vector<std::pair<int, COLORREF>> kScheme = {
    {COLOR_WINDOW, RGB(0, 0, 0)},        {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(0, 0, 0)},       {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, RGB(26, 235, 255)}, {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 63)},   {COLOR_HOTLIGHT, RGB(255, 255, 0)},
    {COLOR_WINDOWFRAME, RGB(255, 255, 255)},
};

// Scoped change of the desktop colours. The constructor records each kScheme element's current
// colour and then applies the scheme; the destructor puts the recorded colours back. Copying is
// deleted so the restore runs exactly once.
class HighContrastScheme {
public:
    HighContrastScheme() {
        std::vector<int> elements;
        std::vector<COLORREF> colours;
        for (const auto& [element, colour] : kScheme) {
            m_elements.push_back(element);
            m_before.push_back(GetSysColor(element));
            elements.push_back(element);
            colours.push_back(colour);
        }
        // All elements are set in one call, and the recorded originals are restored the same way.
        SetSysColors(static_cast<int>(elements.size()), elements.data(), colours.data());
        // The assumption is switched on only after the colours are in place, and the destructor
        // switches it off before restoring them, so it never holds over the ordinary scheme.
        AssumeHighContrast(true);
    }
    ~HighContrastScheme() {
        AssumeHighContrast(false);
        SetSysColors(static_cast<int>(m_elements.size()), m_elements.data(), m_before.data());
    }
    HighContrastScheme(const HighContrastScheme&) = delete;
    HighContrastScheme& operator=(const HighContrastScheme&) = delete;

private:
    std::vector<int> m_elements;
    std::vector<COLORREF> m_before;
};

Pixels Capture(HWND page) {
    // Erase plus UPDATENOW across all children forces every window to repaint synchronously, so
    // the read that follows sees current colours.
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return ReadClientPixels(page);
}

// Pixels of `colour` in `rect`, or near it by up to `tolerance` per channel
// (smoothed glyph edges).
int CountColour(const Pixels& shown, const RECT& rect, COLORREF colour, int tolerance = 0) {
    // Compares channel by channel. For example, with tolerance 96 and target RGB(255,255,255),
    // RGB(180,180,180) matches (difference 75), while RGB(150,150,150) does not (difference 105).
    auto matches = [&](COLORREF pixel) {
        return std::abs(GetRValue(pixel) - GetRValue(colour)) <= tolerance &&
               std::abs(GetGValue(pixel) - GetGValue(colour)) <= tolerance &&
               std::abs(GetBValue(pixel) - GetBValue(colour)) <= tolerance;
    };
    int count = 0;
    // The rectangle is clipped to the captured image, so a rectangle that is empty or lies outside
    // the image gives 0.
    for (int y = std::max<LONG>(0, rect.top); y < std::min<LONG>(shown.Height, rect.bottom); ++y)
        for (int x = std::max<LONG>(0, rect.left); x < std::min<LONG>(shown.Width, rect.right); ++x)
            if (matches(shown.ColourAt(x, y))) ++count;
    return count;
}

class HighContrast : public testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        m_library = LoadPageLibrary(GetParam());
        ASSERT_NE(m_library, nullptr);
        LoadPageControlClasses();
        SetCursorPos(0, 0);
        // Each folder level is created separately, because CreateDirectoryW makes only the last
        // component; a folder that already exists just makes the call fail, which is ignored.
        m_folder = BuildDir() + L"\\..\\screenshots";
        CreateDirectoryW(m_folder.c_str(), nullptr);
        m_folder += L"\\high-contrast";
        CreateDirectoryW(m_folder.c_str(), nullptr);
        if (GetParam().Chinese) {
            m_folder += L"\\zh_cn";
            CreateDirectoryW(m_folder.c_str(), nullptr);
        }
    }
    void TearDown() override {
        // The resource module is cleared before the library is freed, so no page lookup uses the
        // unloaded handle.
        SetResourceModule(nullptr);
        if (m_library) FreeLibrary(m_library);
    }

    void CheckPage(CGalleryPage& page);

    HMODULE m_library = nullptr;
    std::wstring m_folder;
    // Focus and access-key cues start hidden, so the focus check can reveal them and compare.
    KeyboardCuesSetting m_cues{false};
};

void HighContrast::CheckPage(CGalleryPage& page) {
    HWND window = page.m_hWnd;
    // These are read while the scheme is applied, so they are kScheme's black window colour and
    // white text colour.
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const Pixels shown = Capture(window);
    SaveBmp(shown, m_folder + L"\\" + page.Variant().Name + L".bmp");

    // The page is the system's window colour wherever no control is.
    std::vector<RECT> covered;
    // A pixel inside any visible child is left to the caption checks below.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) covered.push_back(ClientRectOf(window, child));
    int other = 0, uncovered = 0;
    for (int y = 0; y < shown.Height; ++y) {
        for (int x = 0; x < shown.Width; ++x) {
            bool under = false;
            for (const RECT& rect : covered)
                if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) under = true;
            if (under) continue;
            ++uncovered;
            // (The page's name, as text in the header band.)
            if (shown.ColourAt(x, y) != background && shown.ColourAt(x, y) != text) ++other;
        }
    }
    EXPECT_GT(uncovered, 0);
    // Allows under 1% stray pixels: for example, 200,000 uncovered pixels may include at most
    // 1,999 of another colour.
    EXPECT_LT(other, uncovered / 100) << "the picture shows through";

    // Every visible caption is drawn in a system text colour.
    std::set<int> pictureTextsShown;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const std::wstring caption = WithoutAccessKeyMarks(WindowText(child));
        const std::wstring className = ClassOf(child);
        // Visible picture-text ids are collected before the caption filter, so empty or skipped
        // controls still count.
        if (id > IDC_PICTURE_TEXT && id < IDC_PICTURE_TEXT + 1000 && IsWindowVisible(child)) pictureTextsShown.insert(id);
        if (!IsWindowVisible(child) || caption.empty() || className == L"Edit" || className.rfind(L"RichEdit", 0) == 0)
            continue;
        SCOPED_TRACE("control " + std::to_string(id));
        const RECT rect = ClientRectOf(window, child);
        const bool isLink = id == IDC_REQUIREMENT_LINK;
        // Only tab-stop buttons with these navigation ids are expected in the button-text colour;
        // other captions use window text, and the link uses the hot-light colour.
        const bool pictureButton = className == L"Button" && (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) &&
                                   (id == IDC_NEXT || id == IDC_BACK || id == IDCANCEL || id == IDC_WELCOME_NEXT ||
                                    id == IDC_WELCOME_FEATURES || id == IDC_WELCOME_BROWSE || id == IDC_FEATURE_BROWSE);
        COLORREF ink = isLink ? GetSysColor(COLOR_HOTLIGHT) : pictureButton ? GetSysColor(COLOR_BTNTEXT) : text;
        // A disabled control is expected in gray text, whatever its kind.
        if (!IsWindowEnabled(child)) ink = GetSysColor(COLOR_GRAYTEXT);
        // Tolerance 96 lets anti-aliased glyph edges count; more than 10 matching pixels shows the
        // caption uses that colour.
        EXPECT_GT(CountColour(shown, rect, ink, 96), 10) << "caption not drawn in the system colour";
    }
    // The text of the page's picture stands as text.
    const int pictureText = IDC_PICTURE_TEXT + static_cast<int>(page.BackgroundId());
    // When the page has a picture-text control for its background, it must be the only picture
    // text shown; when it has none, no picture text may show.
    if (GetDlgItem(window, pictureText)) {
        EXPECT_EQ(pictureTextsShown, std::set<int>{pictureText});
    } else {
        EXPECT_TRUE(pictureTextsShown.empty());
    }

    // A chosen choice looks different from one that is not.
    const auto& choices = page.Choices();
    // Only neighbours where exactly one is chosen, and the first is visible, are compared.
    for (size_t i = 0; i + 1 < choices.size(); ++i) {
        if (choices[i]->IsChosen() == choices[i + 1]->IsChosen() || !IsWindowVisible(choices[i]->m_hWnd)) continue;
        const SIZE icon = choices[i]->IconSize();
        RECT first = ClientRectOf(window, choices[i]->m_hWnd);
        RECT second = ClientRectOf(window, choices[i + 1]->m_hWnd);
        // Both areas are cut to the icon width plus 10 px, so captions of different lengths do not
        // sway the counts.
        first.right = first.left + icon.cx + 10;
        second.right = second.left + icon.cx + 10;
        EXPECT_NE(CountColour(shown, first, text), CountColour(shown, second, text))
            << "choices " << choices[i]->GetDlgCtrlID() << " and " << choices[i + 1]->GetDlgCtrlID();
    }

    // The focus shows in a system colour.
    ShowKeyboardCues(window, UISF_HIDEFOCUS);
    HWND focus = GetFocus();
    ASSERT_TRUE(focus && IsChild(window, focus));
    const Pixels focused = Capture(window);
    RECT rect = ClientRectOf(window, focus);
    InflateRect(&rect, 6, 6);
    int changed = 0;
    // Counts pixels within 6 px around the focused control that changed and now show window text
    // or highlight colour.
    for (int y = std::max<LONG>(0, rect.top); y < std::min<LONG>(shown.Height, rect.bottom); ++y)
        for (int x = std::max<LONG>(0, rect.left); x < std::min<LONG>(shown.Width, rect.right); ++x)
            if (shown.ColourAt(x, y) != focused.ColourAt(x, y) && (focused.ColourAt(x, y) == text || focused.ColourAt(x, y) == GetSysColor(COLOR_HIGHLIGHT)))
                ++changed;
    EXPECT_GT(changed, 20) << "no focus ring on control " << GetDlgCtrlID(focus);
    SaveBmp(focused, m_folder + L"\\" + page.Variant().Name + L"-focus.bmp");
}

TEST_P(HighContrast, EveryPageDrawsInTheSystemColoursWithEveryCaptionTheChoiceAndTheFocus) {
    // Applied once for every page of this language, and restored on leaving the test, even when an
    // assertion returns early.
    HighContrastScheme scheme;
    for (const auto& variant : GalleryVariants()) {
        SCOPED_TRACE(std::string(variant.Name, variant.Name + wcslen(variant.Name)));
        GalleryOptions options;
        options.Chinese = GetParam().Chinese;
        options.CloseAfterMs = 20000;
        bool inspected = false;
        // Runs once the page is shown; it checks the page and ends the dialog, while CloseAfterMs
        // ends it anyway after 20 s.
        options.OnShown = [&](CGalleryPage& page) {
            inspected = true;
            CheckPage(page);
            page.EndDialog(IDCANCEL);
        };
        CGalleryPage page(variant, options);
        // -1 means the dialog could not be created; inspected then shows whether OnShown ran at
        // all.
        ASSERT_NE(page.DoModal(), -1);
        EXPECT_TRUE(inspected);
    }
}

// One instance per kLanguages entry, named by its Name.
INSTANTIATE_TEST_SUITE_P(Languages, HighContrast, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
