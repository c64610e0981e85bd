// The page templates of both libraries: every control the pages bind by id,
// with the right window class and style, and picture buttons exactly as large
// as their pictures once the template is laid out with its own font.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/resources/dialog_template_reader.h"
#include "tests/resources/library_fixture.h"

namespace {

// Checks the dialog templates of the library under test against the hand-written table in Pages().
// For each template the table gives the controls and their window classes, the picture buttons
// with their bitmaps, the icon-and-text choice buttons and the background pictures. Each test
// loads a template with LoadDialogTemplate and compares it with its entry. Sizes are compared by
// turning dialog units into the pixels of each artwork set with DesignPixels and measuring that
// set's bitmap through SetPictureId and BitmapSize. A change to a template's size therefore needs
// new artwork at every dpi. SetUpTestSuite loads the rich edit library and initialises the
// progress class once, before any test of the suite.
struct ExpectedControl {
    // The control id; it must occur exactly once in the template.
    DWORD Id;
    // Compared without regard to case with the class name stored in the template.
    const wchar_t* ClassName;
};

struct PagePictureButton {
    DWORD Id;
    std::vector<int> Bitmaps;  // normal, pressed, hover [, disabled]
};

struct PageExpectation {
    int TemplateId;
    std::vector<ExpectedControl> Controls;
    std::vector<PagePictureButton> PictureButtons;
    std::vector<DWORD> ChoiceButtons;  // icon-and-text buttons
    // Each of these pictures must match the whole page size in every dpi set.
    std::vector<int> Backgrounds;
};

// These shared lists hold three states. Buttons that also need a disabled picture spell out four
// ids inline.
const std::vector<int> kNextPictures{IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER};
const std::vector<int> kBackPictures{IDB_BACK_NORMAL, IDB_BACK_PRESSED, IDB_BACK_HOVER};
const std::vector<int> kCancelPictures{IDB_CANCEL_NORMAL, IDB_CANCEL_PRESSED, IDB_CANCEL_HOVER};
const std::vector<int> kFinishPictures{IDB_FINISH_NORMAL, IDB_FINISH_PRESSED, IDB_FINISH_HOVER};

// The table is a function-local static, built on the first call and shared by every test after
// that.
const std::vector<PageExpectation>& Pages() {
    static const std::vector<PageExpectation> pages{
        {IDD_WELCOME,
         {{IDC_SHADE, L"Button"}, {IDC_WELCOME_FEATURES, L"Button"}, {IDC_WELCOME_NEXT, L"Button"}, {IDC_WELCOME_BROWSE, L"Button"}, {IDCANCEL, L"Button"},
          {IDC_WELCOME_FOLDER, L"Edit"}, {IDC_WELCOME_FOLDER_LABEL, L"Static"}, {IDC_HEADING, L"Static"}, {IDC_REQUIREMENT_LINK, L"Static"}},
         {{IDC_WELCOME_FEATURES, {IDB_WELCOME_FEATURES_NORMAL, IDB_WELCOME_FEATURES_PRESSED, IDB_WELCOME_FEATURES_HOVER}}, {IDC_WELCOME_NEXT, {IDB_WELCOME_NEXT_NORMAL, IDB_WELCOME_NEXT_PRESSED, IDB_WELCOME_NEXT_HOVER}}, {IDC_WELCOME_BROWSE, {IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER}}, {IDCANCEL, {IDB_CANCEL_LARGE_NORMAL, IDB_CANCEL_LARGE_PRESSED, IDB_CANCEL_LARGE_HOVER}}},
         {},
         {IDB_WELCOME}},
        {IDD_LICENSE,
         {{IDC_ACCEPT, L"Button"}, {IDC_DECLINE, L"Button"}, {IDC_LICENSE_TEXT, L"RichEdit20W"}, {IDC_HEADING, L"Static"},
          {IDC_BACK, L"Button"}, {IDC_NEXT, L"Button"}, {IDCANCEL, L"Button"}, {IDC_REQUIREMENT_LINK, L"Static"}},
         {{IDC_BACK, kBackPictures}, {IDC_NEXT, {IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER, IDB_NEXT_DISABLED}}, {IDCANCEL, kCancelPictures}},
         {IDC_ACCEPT, IDC_DECLINE},
         {IDB_LICENSE}},
        {IDD_FEATURES,
         {{IDC_HEADING, L"Static"}, {IDC_FEATURE_FOLDER_LABEL, L"Static"}, {IDC_FEATURE_FOLDER, L"Edit"}, {IDC_FEATURE_BROWSE, L"Button"}, {IDC_BACK, L"Button"},
          {IDC_NEXT, L"Button"}, {IDCANCEL, L"Button"}, {IDC_REQUIREMENT_LINK, L"Static"}, {IDC_FEATURE_BUTTON_PLACE, L"Button"}, {IDC_FEATURE_TEXT_PLACE, L"Static"},
          {IDC_FEATURE_SECOND_PLACE, L"Button"}},
         {{IDC_FEATURE_BROWSE, {IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER}}, {IDC_BACK, kBackPictures}, {IDC_NEXT, kNextPictures}, {IDCANCEL, kCancelPictures}},
         {},
         {IDB_PAGE}},
        {IDD_START_COPY,
         {{IDC_HEADING, L"Static"}, {IDC_BACK, L"Button"}, {IDC_NEXT, L"Button"}, {IDCANCEL, L"Button"}, {IDC_REQUIREMENT_LINK, L"Static"}},
         {{IDC_BACK, kBackPictures}, {IDC_NEXT, {IDB_INSTALL_NORMAL, IDB_INSTALL_PRESSED, IDB_INSTALL_HOVER}}, {IDCANCEL, kCancelPictures}},
         {},
         {IDB_PAGE}},
        {IDD_MAINTENANCE,
         {{IDC_MODIFY, L"Button"}, {IDC_REPAIR, L"Button"}, {IDC_REMOVE, L"Button"}, {IDC_HEADING, L"Static"}, {IDC_BACK, L"Button"},
          {IDC_NEXT, L"Button"}, {IDCANCEL, L"Button"}},
         {{IDC_BACK, {IDB_BACK_NORMAL, IDB_BACK_PRESSED, IDB_BACK_HOVER, IDB_BACK_DISABLED}}, {IDC_NEXT, kNextPictures}, {IDCANCEL, kCancelPictures}},
         {IDC_MODIFY, IDC_REPAIR, IDC_REMOVE},
         {IDB_PAGE}},
        {IDD_COMPLETE_ERROR, {{IDC_NEXT, L"Button"}, {IDC_HEADING, L"Static"}}, {{IDC_NEXT, kFinishPictures}}, {}, {IDB_PAGE}},
        {IDD_FINISH,
         {{IDC_CLASSIC_OFF, L"Button"}, {IDC_CLASSIC_ON, L"Button"}, {IDC_HEADING, L"Static"}, {IDC_NEXT, L"Button"}},
         {{IDC_NEXT, kFinishPictures}},
         {IDC_CLASSIC_OFF, IDC_CLASSIC_ON},
         {IDB_FINISH_INSTALL, IDB_FINISH_MAINTENANCE}},
        {IDD_COPY_FILES,
         {{IDC_REQUIREMENT_LINK, L"Static"}, {IDCANCEL, L"Button"}, {IDC_HEADING, L"Static"}, {IDC_COPY_TEXT, L"Static"}, {IDC_PROGRESS, L"msctls_progress32"}},
         {{IDCANCEL, {IDB_CANCEL_LARGE_NORMAL, IDB_CANCEL_LARGE_PRESSED, IDB_CANCEL_LARGE_HOVER}}},
         {},
         {IDB_SLIDE1, IDB_SLIDE2, IDB_SLIDE3, IDB_SLIDE4, IDB_SLIDE5, IDB_SLIDE6}},
    };
    return pages;
}


// The pages lay themselves out at 1.5 px per dialog unit times the display
// scale (wizard/page_base.cpp), whatever font the machine has; these are the
// pixel sizes each artwork set must match.
int DesignPixels(int units, int dpi) { return MulDiv(units * 3, dpi, 192); }

const int kArtworkDpis[] = {96, 120, 144, 192};

// Picture `id` of the set for `dpi`: the 96-dpi id, or id + 100 * dpi.
int SetPictureId(int id, int dpi) { return dpi == 96 ? id : id + 100 * dpi; }

// A missing bitmap gives -1 by -1, which no expected size can equal, so the size checks fail
// instead of crashing.
SIZE BitmapSize(HMODULE module, int id) {
    HANDLE image = LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!image) return {-1, -1};
    BITMAP info{};
    GetObjectW(image, sizeof info, &info);
    DeleteObject(image);
    return {info.bmWidth, info.bmHeight};
}

class PageTemplatesTest : public ResourceLibraryTest {
protected:
    static void SetUpTestSuite() {
        // The classes that the templates name beyond the predefined ones.
        LoadLibraryW(L"riched20.dll");
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
    }
};

TEST_P(PageTemplatesTest, EveryPageHoldsTheControlsItsPageBindsWithTheirClasses) {
    for (const auto& page : Pages()) {
        SCOPED_TRACE("template " + std::to_string(page.TemplateId));
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        for (const auto& control : page.Controls) {
            SCOPED_TRACE("control " + std::to_string(control.Id));
            // Asserting one occurrence first means the Find result below is never used for a
            // missing or duplicated id.
            ASSERT_EQ(dialog->Count(control.Id), 1);
            EXPECT_EQ(_wcsicmp(dialog->Find(control.Id)->ClassName.c_str(), control.ClassName), 0);
        }
    }
}

TEST_P(PageTemplatesTest, PagesAreCaptionlessPopupsOfOneSizeAtTheOriginWithDistinctWindowTexts) {
    std::set<std::wstring> titles;
    // Stays empty until the first template; every later template must match that first width and
    // height.
    std::optional<std::pair<short, short>> size;
    for (const auto& page : Pages()) {
        SCOPED_TRACE("template " + std::to_string(page.TemplateId));
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        EXPECT_TRUE(dialog->Style & WS_POPUP);
        EXPECT_EQ(dialog->Style & (WS_CAPTION | WS_THICKFRAME), 0u) << "the skin is the frame";
        EXPECT_EQ(dialog->Style & DS_CENTER, 0u) << "the feature page measures its placeholders at the origin";
        EXPECT_EQ(dialog->X, 0);
        EXPECT_EQ(dialog->Y, 0);
        EXPECT_FALSE(dialog->Title.empty()) << "tests recognise pages by their window text";
        titles.insert(dialog->Title);
        if (!size) size = std::make_pair(dialog->Width, dialog->Height);
        EXPECT_EQ(std::make_pair(dialog->Width, dialog->Height), *size) << "all pages have one size";
    }
    // The set collapses equal titles, so a duplicate window text makes the count fall short of the
    // number of pages.
    EXPECT_EQ(titles.size(), Pages().size());
}

TEST_P(PageTemplatesTest, VisibleControlsDoNotOverlapAndStayOnThePage) {
    // An overlap shows as a choice button's hover frame crossing a text, or a
    // label painting over another control on the transparent skin.
    for (const auto& page : Pages()) {
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        std::vector<const DialogItemRecord*> visible;
        // Hidden controls, such as the feature placeholders, are left out of the overlap and
        // bounds checks.
        for (const auto& item : dialog->Items)
            if (item.Style & WS_VISIBLE) visible.push_back(&item);
        for (size_t a = 0; a < visible.size(); ++a) {
            const auto& first = *visible[a];
            // The check is done in dialog units, against the template's own width and height.
            EXPECT_TRUE(first.X >= 0 && first.Y >= 0 && first.X + first.Width <= dialog->Width &&
                        first.Y + first.Height <= dialog->Height)
                << "template " << page.TemplateId << " control " << first.Id << " leaves the page";
            for (size_t b = a + 1; b < visible.size(); ++b) {
                const auto& second = *visible[b];
                // Two rectangles are apart when one lies wholly to the left of, right of, above or
                // below the other. Shared edges count as apart: X 0 with width 10 and X 10 pass.
                const bool apart = first.X + first.Width <= second.X || second.X + second.Width <= first.X ||
                                   first.Y + first.Height <= second.Y || second.Y + second.Height <= first.Y;
                EXPECT_TRUE(apart) << "template " << page.TemplateId << ": controls " << first.Id << " and "
                                   << second.Id << " overlap";
            }
        }
    }
}

TEST_P(PageTemplatesTest, HtmlPageWindowIsAResizableCaptionedWindowWithoutControls) {
    auto dialog = LoadDialogTemplate(Module(), IDD_HTML_PAGE);
    ASSERT_TRUE(dialog.has_value());
    // WS_CAPTION spans two style bits, so both are required rather than any nonzero overlap.
    EXPECT_EQ(dialog->Style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(dialog->Style & WS_SYSMENU);
    EXPECT_TRUE(dialog->Style & WS_THICKFRAME);
    EXPECT_TRUE(dialog->Items.empty()) << "the browser control is created at run time";
}

TEST_P(PageTemplatesTest, FeaturePlaceholdersAreHiddenAndDescribeTwoRows) {
    auto dialog = LoadDialogTemplate(Module(), IDD_FEATURES);
    ASSERT_TRUE(dialog.has_value());
    const auto* firstButton = dialog->Find(IDC_FEATURE_BUTTON_PLACE);
    const auto* firstDescription = dialog->Find(IDC_FEATURE_TEXT_PLACE);
    const auto* secondButton = dialog->Find(IDC_FEATURE_SECOND_PLACE);
    ASSERT_TRUE(firstButton && firstDescription && secondButton);
    for (const auto* placeholder : {firstButton, firstDescription, secondButton})
        EXPECT_EQ(placeholder->Style & WS_VISIBLE, 0u) << "placeholder " << placeholder->Id;
    // The second row must start at or below the bottom edge of the first button.
    EXPECT_GE(secondButton->Y, firstButton->Y + firstButton->Height) << "rows must not overlap";
    // X > X + Width - 1 means the description starts at or to the right of the button's right
    // edge.
    EXPECT_GT(firstDescription->X, firstButton->X + firstButton->Width - 1);
}

TEST_P(PageTemplatesTest, ButtonsArePlainPushButtonsForTheSkinnedClassesToTakeOver) {
    // The choice buttons' class reads a check-box bit in the template type as
    // "toggle by itself", and picture buttons only add the owner-drawn bits.
    for (const auto& page : Pages()) {
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        for (const auto& item : dialog->Items) {
            if (_wcsicmp(item.ClassName.c_str(), L"Button") != 0) continue;
            // The low four style bits hold the button type, and BS_PUSHBUTTON is 0, so check box,
            // radio or owner-drawn types fail here.
            EXPECT_EQ(item.Style & 0xF, static_cast<DWORD>(BS_PUSHBUTTON))
                << "template " << page.TemplateId << " button " << item.Id;
        }
    }
}

TEST_P(PageTemplatesTest, LicenceTextIsAReadOnlyScrollingRichEditWithBorder) {
    auto dialog = LoadDialogTemplate(Module(), IDD_LICENSE);
    ASSERT_TRUE(dialog.has_value());
    const auto* text = dialog->Find(IDC_LICENSE_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->Style & ES_MULTILINE);
    EXPECT_TRUE(text->Style & ES_READONLY);
    EXPECT_TRUE(text->Style & WS_VSCROLL);
    EXPECT_TRUE(text->Style & WS_BORDER);
}

TEST_P(PageTemplatesTest, ErrorPageCarriesItsOwnTextBesideTheLabel) {
    auto dialog = LoadDialogTemplate(Module(), IDD_COMPLETE_ERROR);
    ASSERT_TRUE(dialog.has_value());
    bool hasText = false;
    for (const auto& item : dialog->Items)
        if (item.Id != IDC_HEADING && _wcsicmp(item.ClassName.c_str(), L"Static") == 0 && item.Text.size() > 20) hasText = true;
    EXPECT_TRUE(hasText);
}

TEST_P(PageTemplatesTest, PictureButtonsHaveExactlyTheSizeOfTheirPicturesInEverySet) {
    for (const auto& page : Pages()) {
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        for (const auto& button : page.PictureButtons) {
            const auto* item = dialog->Find(button.Id);
            ASSERT_NE(item, nullptr);
            for (int dpi : kArtworkDpis) {
                for (int bitmap : button.Bitmaps) {
                    SCOPED_TRACE("template " + std::to_string(page.TemplateId) + " button " +
                                 std::to_string(button.Id) + " bitmap " + std::to_string(bitmap) + " at " +
                                 std::to_string(dpi) + " dpi");
                    // A button 40 units wide needs a picture 40 * 3 * 96 / 192 = 60 pixels wide at
                    // 96 dpi, and 40 * 3 * 144 / 192 = 90 pixels at 144 dpi.
                    SIZE picture = BitmapSize(Module(), SetPictureId(bitmap, dpi));
                    EXPECT_EQ(picture.cx, DesignPixels(item->Width, dpi));
                    EXPECT_EQ(picture.cy, DesignPixels(item->Height, dpi));
                }
            }
        }
    }
}

TEST_P(PageTemplatesTest, BackgroundsMatchThePageInEverySetSoTheStretchIsOneToOne) {
    for (const auto& page : Pages()) {
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        for (int dpi : kArtworkDpis) {
            for (int bitmap : page.Backgrounds) {
                SCOPED_TRACE("template " + std::to_string(page.TemplateId) + " bitmap " + std::to_string(bitmap) +
                             " at " + std::to_string(dpi) + " dpi");
                SIZE picture = BitmapSize(Module(), SetPictureId(bitmap, dpi));
                // Backgrounds are measured against the whole template, so a page 200 units wide
                // needs a 300-pixel picture at 96 dpi.
                EXPECT_EQ(picture.cx, DesignPixels(dialog->Width, dpi));
                EXPECT_EQ(picture.cy, DesignPixels(dialog->Height, dpi));
            }
        }
    }
}

TEST_P(PageTemplatesTest, ChoiceButtonsAreTallEnoughForTheirIconsAtEveryScale) {
    // The choice icons are 32 px at 96 dpi and grow with the display, as the
    // buttons do; the icon resources hold an image for each of those sizes.
    for (const auto& page : Pages()) {
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        for (DWORD id : page.ChoiceButtons) {
            const auto* item = dialog->Find(id);
            ASSERT_NE(item, nullptr);
            for (int dpi : kArtworkDpis)
                EXPECT_GE(DesignPixels(item->Height, dpi), MulDiv(32, dpi, 96))
                    << "template " << page.TemplateId << " button " << id << " at " << dpi << " dpi";
        }
    }
}

TEST_P(PageTemplatesTest, PageFontIsTheDialogFaceOfTheLanguageWithItsCharacterSet) {
    for (const auto& page : Pages()) {
        auto dialog = LoadDialogTemplate(Module(), page.TemplateId);
        ASSERT_TRUE(dialog.has_value());
        // Every template must declare an 8-point font.
        EXPECT_EQ(dialog->FontSize, 8);
        // Faces that Windows of the language has; Wine maps them (scripts/wine-env).
        EXPECT_EQ(dialog->FontName, IsEnglish() ? L"MS Shell Dlg" : L"Microsoft YaHei")
            << "template " << page.TemplateId;
    }
}

INSTANTIATE_FOR_EVERY_LANGUAGE(PageTemplatesTest);

}  // namespace
