// Every page of both libraries as the display shows it, at the scale and with
// the fonts of the Wine prefix this program runs in (tests/gallery/
// run_page_scale_tests.sh runs it at 96, 120, 144 and 192 dpi under several
// font set-ups, each in its own prefix):
//   - the page and each control are the 96-dpi layout (1.5 px per dialog unit)
//     times dpi/96, whatever font the machine has;
//   - at the four common scales the rendered page shows its background one to
//     one and each picture button shows its own picture pixel for pixel;
//   - every text fits its control with the font actually selected;
//   - choice captions line up with their explanations; Chinese texts have
//     their glyphs in the selected face;
//   - tabbed to, every focusable control shows the skin's focus ring (width
//     and contrast measured), and once Alt shows them, the access keys are
//     underlined (where the artwork marks them on the picture buttons).
// A failure names the face and the base units actually used.
//
// Environment: SETUP_EXPECT_DPI (the prefix's LogPixels; the test refuses to
// run at another scale), SETUP_FONT_SETUP (a name for the messages),
// SETUP_SCREENSHOT_DIR (a Windows folder: each page is saved there as
// <dpi>\[zh_cn\]<page>.bmp), SETUP_GEOMETRY_LOG (a Windows file that gets one
// line per page: client, Next button and picture sizes).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/access_keys.h"
#include "controls/access_key_mark.h"
#include "controls/focus_ring.h"
#include "framework/display_scale.h"
#include "framework/keyboard_cues.h"
#include "framework/handles.h"
#include "framework/win_app.h"
#include "tests/common/test_paths.h"
#include "tests/controls/keyboard_cues_setting.h"
#include "tests/gallery/gallery_page.h"
#include "tests/gallery/page_languages.h"
#include "tests/gallery/page_pixels.h"
#include "tests/resources/dialog_template_reader.h"
#include "wizard/page_ids.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// A bitmap resource of the library as 32-bit pixels; empty when missing.
Pixels ResourcePicture(UINT id) {
    HBITMAP picture = static_cast<HBITMAP>(
        LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!picture) return {};
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, picture);
    Pixels out = ReadPixels(memory, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(picture);
    return out;
}

// The face and base units of the font a control draws with, for messages.
std::string FontReport(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, face);
    // The face asked for may be a substitute's name: the font file's own name.
    std::wstring actual;
    if (UINT size = GetOutlineTextMetricsW(dc, 0, nullptr)) {
        std::vector<BYTE> buffer(size);
        auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(dc, size, outline))
            actual = reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<UINT_PTR>(outline->otmpFullName));
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE sample{};
    // The dialog manager's base unit: the average width of the 52 letters.
    const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32W(dc, letters, 52, &sample);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    std::ostringstream out;
    out << "face '" << Narrow(face) << "' (" << Narrow(actual) << "), base units " << (sample.cx / 26 + 1) / 2 << "x" << metrics.tmHeight;
    return out.str();
}

// The rectangle `text` needs in the control's own font: single-line when
// `singleLine`, else broken into lines of `width`.
RECT MeasureText(HWND control, const std::wstring& text, int width, bool singleLine) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &rect,
              DT_CALCRECT | DT_NOPREFIX | (singleLine ? DT_SINGLELINE : DT_WORDBREAK | DT_EXPANDTABS));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return rect;
}

bool IsBright(DWORD colour) {
    return GetRValue(colour) > 200 && GetGValue(colour) > 200 && GetBValue(colour) > 200;
}

// The leftmost column of `rect` (from `fromX`) where the page shows a bright
// pixel that its background does not have: where white text starts. -1: none.
int FirstTextColumn(const Pixels& page, const Pixels& background, const RECT& rect, int fromX) {
    for (int x = std::max<int>(fromX, rect.left); x < rect.right && x < page.Width; ++x)
        for (int y = std::max<int>(0, rect.top); y < rect.bottom && y < page.Height; ++y)
            if (IsBright(page.At(x, y)) && page.At(x, y) != background.At(x, y)) return x;
    return -1;
}


class PageScaleTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        m_library = LoadPageLibrary(GetParam());
        ASSERT_NE(m_library, nullptr);
        LoadPageControlClasses();
        SetCursorPos(0, 0);
        m_dpi = DisplayDpi(nullptr);
        const std::string expected = Env("SETUP_EXPECT_DPI");
        if (!expected.empty()) {
            ASSERT_EQ(m_dpi, std::atoi(expected.c_str())) << "the prefix's LogPixels did not take effect";
        }
    }
    void TearDown() override {
        SetResourceModule(nullptr);
        if (m_library) FreeLibrary(m_library);
    }

    // The pages at rest, as Windows shows them by default: no focus ring and
    // no access keys until the keyboard is used.
    KeyboardCuesSetting m_cues{false};

    bool Common() const {
        for (int dpi : kArtworkDpis)
            if (dpi == m_dpi) return true;
        return false;
    }
    // A length in pixels at 96 dpi, at the display's scale, as a real number.
    double Scaled(double pixelsAt96) const { return pixelsAt96 * m_dpi / 96.0; }

    void CheckPage(CGalleryPage& page);
    void CheckGeometry(HWND page, const DialogTemplateRecord& layout);
    void CheckPictures(CGalleryPage& page, const Pixels& shown);
    void CheckTexts(CGalleryPage& page);
    void CheckChoiceCaptions(CGalleryPage& page, const Pixels& shown, const Pixels& background);
    void CheckLabelInset(CGalleryPage& page, const Pixels& shown, const Pixels& background);
    void Record(CGalleryPage& page, const Pixels& shown, const wchar_t* subfolder = nullptr);
    void CheckFocusRings(CGalleryPage& page);
    void CheckAccessKeys(CGalleryPage& page);

    HMODULE m_library = nullptr;
    int m_dpi = 96;
};

// The focus ring a control shows once the keyboard gives it the focus: the
// pixels that changed between the page before and after, around `control`.
struct RingFound {
    bool Found = false;
    RECT Box{};            // where pixels changed
    int Thickness = 0;     // changed rows down from the top, halfway along
    COLORREF Outer = 0;    // the ring's outermost colour there
    COLORREF Inner = 0;    // ... and its innermost
    COLORREF Page = 0;     // what lay outside it before
    COLORREF Face = 0;     // what lies inside it
};

// A captured pixel (0xRRGGBB) as a COLORREF (0xBBGGRR), and back.
COLORREF AsColour(DWORD pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }
DWORD AsPixel(COLORREF colour) {
    return (static_cast<DWORD>(GetRValue(colour)) << 16) | (static_cast<DWORD>(GetGValue(colour)) << 8) | GetBValue(colour);
}

RingFound FindRing(const Pixels& before, const Pixels& after, const RECT& around) {
    RingFound ring;
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = std::max<LONG>(0, around.top); y < std::min<LONG>(after.Height, around.bottom); ++y) {
        for (int x = std::max<LONG>(0, around.left); x < std::min<LONG>(after.Width, around.right); ++x) {
            if (before.At(x, y) == after.At(x, y)) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    if (box.left > box.right || box.top < 1) return ring;
    ring.Found = true;
    ring.Box = box;
    const int x = (box.left + box.right) / 2;
    int y = box.top;
    while (y < box.bottom && before.At(x, y) != after.At(x, y)) ++y;
    ring.Thickness = y - box.top;
    ring.Outer = AsColour(after.At(x, box.top));
    ring.Inner = AsColour(after.At(x, y - 1));
    ring.Page = AsColour(before.At(x, box.top - 1));
    ring.Face = AsColour(after.At(x, std::min<int>(y, after.Height - 1)));
    return ring;
}

bool IsEditControl(HWND window) {
    const std::wstring name = ClassOf(window);
    return name == L"Edit" || name.rfind(L"RichEdit", 0) == 0;
}

// The page's tab stops, from the first one round.
std::vector<HWND> TabStops(HWND page) {
    std::vector<HWND> stops;
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    for (HWND stop = first; stop; stop = GetNextDlgTabItem(page, stop, FALSE)) {
        if (!stops.empty() && stop == first) break;
        stops.push_back(stop);
        if (stops.size() > 40) break;
    }
    return stops;
}

void Flush(HWND page) { RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

Pixels Capture(HWND page) {
    Flush(page);
    return ReadClientPixels(page);
}

void PageScaleTest::CheckFocusRings(CGalleryPage& page) {
    HWND window = page.m_hWnd;
    const int band = FocusRingBand(m_dpi);
    // As the first Tab does: the focus shows from now on.
    ShowKeyboardCues(window, UISF_HIDEFOCUS);
    const std::vector<HWND> stops = TabStops(window);
    ASSERT_FALSE(stops.empty());
    for (size_t i = 0; i < stops.size(); ++i) {
        HWND control = stops[i];
        SCOPED_TRACE("control " + std::to_string(GetDlgCtrlID(control)));
        // The focus elsewhere (nowhere where the page has one stop only).
        HWND elsewhere = stops[(i + stops.size() - 1) % stops.size()];
        if (elsewhere == control) SetFocus(nullptr);
        else SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(elsewhere), TRUE);
        const Pixels before = Capture(window);
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        ASSERT_EQ(GetFocus(), control);
        const Pixels after = Capture(window);

        const RECT rect = ClientRectOf(window, control);
        // Edit controls draw no ring of their own: the page draws it outside them.
        const bool outside = IsEditControl(control);
        RECT around = rect;
        if (outside) InflateRect(&around, 3 * band, 3 * band);
        const RingFound ring = FindRing(before, after, around);
        ASSERT_TRUE(ring.Found) << "no ring";
        if (outside) {
            EXPECT_LT(ring.Box.left, rect.left);
            EXPECT_LT(ring.Box.top, rect.top);
            EXPECT_GT(ring.Box.right, rect.right);
            EXPECT_GT(ring.Box.bottom, rect.bottom);
        } else {
            EXPECT_EQ(ring.Box.left, rect.left);
            EXPECT_EQ(ring.Box.top, rect.top);
            EXPECT_EQ(ring.Box.bottom, rect.bottom);
            EXPECT_LE(ring.Box.right, rect.right);
        }
        EXPECT_GE(ring.Thickness, band) << "at least 2 px at 96 dpi, scaled";
        EXPECT_GE(ContrastRatio(ring.Outer, ring.Page), 3.0)
            << std::hex << "ring " << ring.Outer << " on the page " << ring.Page;
        EXPECT_GE(ContrastRatio(ring.Inner, ring.Face), 3.0)
            << std::hex << "ring " << ring.Inner << " on the face " << ring.Face;
        if (i == 0) Record(page, after, L"focus");
    }
}

void PageScaleTest::CheckAccessKeys(CGalleryPage& page) {
    HWND window = page.m_hWnd;
    // Out of the way: no control has the focus, so only access keys change.
    SetFocus(nullptr);
    const Pixels before = Capture(window);
    // As Alt does.
    ShowKeyboardCues(window, UISF_HIDEACCEL);
    SetFocus(nullptr);
    const Pixels after = Capture(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        const int id = GetDlgCtrlID(child);
        const std::wstring text = WindowText(child);
        const RECT rect = ClientRectOf(window, child);
        int changed = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (before.At(x, y) != after.At(x, y)) ++changed;
        SCOPED_TRACE("control " + std::to_string(id) + " '" + Narrow(text) + "'");
        if (!AccessKeyOf(text)) {
            EXPECT_EQ(changed, 0) << "a control without access key changed";
            continue;
        }
        EXPECT_GT(changed, 0) << "the access key is not underlined";
        // A picture button draws the underline the artwork marks for its
        // picture, in the caption's colour, scaled with the picture.
        for (const auto& button : page.Variant().Buttons) {
            if (button.Id != id || !IsWindowEnabled(child)) continue;
            const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
            auto mark = LoadAccessKeyMark(ResourceModule(), static_cast<UINT>(button.Normal), m_dpi, size);
            ASSERT_TRUE(mark.has_value()) << "no access-key mark for picture " << button.Normal;
            const RECT line = mark->Rect;
            EXPECT_GE(line.right - line.left, ScaleToDpi(2, m_dpi));
            int wrong = 0;
            for (int y = line.top; y < line.bottom; ++y)
                for (int x = line.left; x < line.right; ++x)
                    if (after.At(rect.left + x, rect.top + y) != AsPixel(mark->Colour)) ++wrong;
            EXPECT_EQ(wrong, 0) << "the underline is not where its picture's mark says";
            EXPECT_EQ(changed, (line.right - line.left) * (line.bottom - line.top)) << "more than the underline changed";
        }
    }
}

void PageScaleTest::CheckGeometry(HWND page, const DialogTemplateRecord& layout) {
    RECT client{};
    GetClientRect(page, &client);
    EXPECT_NEAR(client.right, Scaled(layout.Width * 1.5), 1.0) << "page width";
    EXPECT_NEAR(client.bottom, Scaled(layout.Height * 1.5), 1.0) << "page height";
    // Template order is the child order; the feature rows made at run time
    // stand among them in the tab order and are skipped here.
    auto templateChild = [](HWND child) {
        while (child && GetDlgCtrlID(child) >= IDC_FEATURE_BUTTON_FIRST && GetDlgCtrlID(child) < IDC_PICTURE_TEXT)
            child = GetWindow(child, GW_HWNDNEXT);
        return child;
    };
    HWND child = templateChild(GetWindow(page, GW_CHILD));
    for (const auto& item : layout.Items) {
        ASSERT_NE(child, nullptr);
        SCOPED_TRACE("control " + std::to_string(static_cast<int>(item.Id)) + ", " + FontReport(child));
        const RECT rect = ClientRectOf(page, child);
        EXPECT_NEAR(rect.left, Scaled(item.X * 1.5), 1.0);
        EXPECT_NEAR(rect.top, Scaled(item.Y * 1.5), 1.0);
        EXPECT_NEAR(rect.right - rect.left, Scaled(item.Width * 1.5), 1.0);
        EXPECT_NEAR(rect.bottom - rect.top, Scaled(item.Height * 1.5), 1.0);
        child = templateChild(GetWindow(child, GW_HWNDNEXT));
    }
}

void PageScaleTest::CheckPictures(CGalleryPage& page, const Pixels& shown) {
    const GalleryVariant& variant = page.Variant();
    const UINT backgroundId = variant.Extra == GalleryExtra::CopyFiles ? IDB_SLIDESHOW_FIRST : variant.Background;
    const bool common = Common();
    const int set = NearestArtworkDpi(m_dpi);
    // Picture sizes: the set's own at the common scales, the 96-dpi size
    // times the scale otherwise (drawn smoothly to it).
    auto expectedSize = [&](UINT id) {
        if (common) return BitmapResourceSize(ResourceModule(), ArtworkBitmapId(id, set));
        SIZE design = BitmapResourceSize(ResourceModule(), id);
        return SIZE{ScaleToDpi(design.cx, m_dpi), ScaleToDpi(design.cy, m_dpi)};
    };
    const SIZE backgroundSize = expectedSize(backgroundId);
    EXPECT_EQ(backgroundSize.cx, shown.Width) << "background " << backgroundId << " is stretched";
    EXPECT_EQ(backgroundSize.cy, shown.Height) << "background " << backgroundId << " is stretched";

    std::vector<RECT> covered;
    for (HWND child = GetWindow(page.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) covered.push_back(ClientRectOf(page.m_hWnd, child));

    for (const auto& button : variant.Buttons) {
        HWND control = page.GetDlgItem(button.Id);
        ASSERT_NE(control, nullptr);
        const RECT rect = ClientRectOf(page.m_hWnd, control);
        for (int id : {button.Normal, button.Pressed, button.Hover, button.Disabled}) {
            if (!id) continue;
            const SIZE picture = expectedSize(static_cast<UINT>(id));
            EXPECT_EQ(picture.cx, rect.right - rect.left) << "button " << button.Id << " picture " << id;
            EXPECT_EQ(picture.cy, rect.bottom - rect.top) << "button " << button.Id << " picture " << id;
        }
        if (!common || !IsWindowEnabled(control) || !IsWindowVisible(control)) continue;
        // The button shows its normal picture pixel for pixel.
        const Pixels picture = ResourcePicture(ArtworkBitmapId(static_cast<UINT>(button.Normal), set));
        ASSERT_EQ(picture.Width, rect.right - rect.left);
        int differences = 0;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x)
                if (shown.At(rect.left + x, rect.top + y) != picture.At(x, y)) ++differences;
        EXPECT_EQ(differences, 0) << "button " << button.Id << " does not show picture " << button.Normal
                                  << " one to one";
    }

    if (!common) return;
    // Everywhere no control covers it, the page shows its background one to one.
    const Pixels background = ResourcePicture(ArtworkBitmapId(backgroundId, set));
    ASSERT_EQ(background.Width, shown.Width);
    ASSERT_EQ(background.Height, shown.Height);
    int differences = 0, compared = 0;
    POINT first{-1, -1};
    for (int y = 0; y < shown.Height; ++y) {
        for (int x = 0; x < shown.Width; ++x) {
            bool under = false;
            for (const RECT& rect : covered) {
                if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
                    under = true;
                    break;
                }
            }
            if (under) continue;
            ++compared;
            if (shown.At(x, y) != background.At(x, y)) {
                if (!differences) first = {x, y};
                ++differences;
            }
        }
    }
    // (The licence page's text covers the most: a good third of it is left.)
    EXPECT_GT(compared, shown.Width * shown.Height / 3);
    EXPECT_EQ(differences, 0) << "the page does not show background " << backgroundId << " one to one (first at "
                              << first.x << "," << first.y << ")";
}

void PageScaleTest::CheckTexts(CGalleryPage& page) {
    const GalleryVariant& variant = page.Variant();
    std::set<int> pictureButtons;
    for (const auto& button : variant.Buttons) pictureButtons.insert(button.Id);
    std::set<int> labels(variant.Labels.begin(), variant.Labels.end());
    if (variant.HasLink) labels.insert(IDC_REQUIREMENT_LINK);
    std::map<HWND, SIZE> choiceIcons;
    for (const auto& choice : page.Choices()) choiceIcons[choice->m_hWnd] = choice->IconSize();

    for (HWND child = GetWindow(page.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const std::wstring className = ClassOf(child);
        // What the control draws: without its access-key marks, unless it
        // shows its text as it is (SS_NOPREFIX).
        const bool marks = className == L"Button" || !(GetWindowLongW(child, GWL_STYLE) & SS_NOPREFIX);
        const std::wstring text = marks ? WithoutAccessKeyMarks(WindowText(child)) : WindowText(child);
        if (!IsWindowVisible(child) || text.empty() || pictureButtons.count(id)) continue;
        if (className != L"Button" && className != L"Static") continue;   // edit boxes and the licence scroll
        const RECT rect = ClientRectOf(page.m_hWnd, child);
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        SCOPED_TRACE("control " + std::to_string(id) + " '" + Narrow(text) + "', " + FontReport(child));
        if (GetParam().Chinese) {
            // Every character has a glyph in the selected face: no boxes.
            HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
            HDC dc = GetDC(child);
            HGDIOBJ old = SelectObject(dc, font);
            std::vector<WORD> glyphs(text.size());
            GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS);
            SelectObject(dc, old);
            ReleaseDC(child, dc);
            for (size_t i = 0; i < glyphs.size(); ++i) {
                if (text[i] == L'\n' || text[i] == L'\r') continue;
                EXPECT_NE(glyphs[i], 0xFFFF) << "character " << i;
            }
        }
        if (className == L"Button") {
            // A choice: icon, the gaps beside it, then the caption.
            auto icon = choiceIcons.find(child);
            ASSERT_NE(icon, choiceIcons.end()) << "a button with a visible caption that is no choice";
            const int captionLeft = ScaleToDpi(3, m_dpi) + icon->second.cx + ScaleToDpi(20, m_dpi);
            const RECT needed = MeasureText(child, text, width - captionLeft, false);
            EXPECT_LE(captionLeft + needed.right, width) << "caption too wide";
            EXPECT_LE(needed.bottom, height) << "caption too tall";
            EXPECT_GE(height, icon->second.cy) << "icon taller than its button";
        } else if (labels.count(id)) {
            // A label draws one line from its inset, centred on the text height.
            const RECT needed = MeasureText(child, text, width, true);
            EXPECT_LE(ScaleToDpi(4, m_dpi) + needed.right, width) << "label text too wide";
            EXPECT_LE(needed.bottom, height) << "label text too tall";
        } else {
            const RECT needed = MeasureText(child, text, width, false);
            EXPECT_LE(needed.right, width) << "text too wide";
            EXPECT_LE(needed.bottom, height) << "text needs " << needed.bottom << " px, has " << height;
        }
    }
}

void PageScaleTest::CheckChoiceCaptions(CGalleryPage& page, const Pixels& shown, const Pixels& background) {
    // Maintenance: each explanation (the static after its choice in the
    // template) starts where the choice's caption starts.
    for (int id : {IDC_MODIFY, IDC_REPAIR, IDC_REMOVE}) {
        HWND choice = page.GetDlgItem(id);
        HWND explanation = GetWindow(choice, GW_HWNDNEXT);
        ASSERT_TRUE(choice && explanation);
        SIZE icon{};
        for (const auto& button : page.Choices())
            if (button->m_hWnd == choice) icon = button->IconSize();
        EXPECT_NEAR(icon.cx, Scaled(32), 0.5) << "choice icon size";
        const RECT choiceRect = ClientRectOf(page.m_hWnd, choice);
        const RECT textRect = ClientRectOf(page.m_hWnd, explanation);
        const int caption = FirstTextColumn(shown, background, choiceRect,
                                            choiceRect.left + ScaleToDpi(3, m_dpi) + icon.cx + 1);
        const int text = FirstTextColumn(shown, background, textRect, textRect.left);
        ASSERT_GE(caption, 0) << "choice " << id << " shows no caption";
        ASSERT_GE(text, 0) << "explanation of " << id << " shows no text";
        EXPECT_NEAR(caption, text, Scaled(2) + 1) << "choice " << id << " caption and its explanation";
    }
}

void PageScaleTest::CheckLabelInset(CGalleryPage& page, const Pixels& shown, const Pixels& background) {
    // The heading draws its text 4 px (at 96 dpi) inside its rectangle: the
    // first glyph's origin (its first bright column less its left bearing).
    HWND label = page.GetDlgItem(IDC_HEADING);
    ASSERT_NE(label, nullptr);
    const std::wstring text = WindowText(label);
    ASSERT_FALSE(text.empty());
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, font);
    ABC widths{};
    const bool known = GetCharABCWidthsW(dc, text[0], text[0], &widths) != 0;
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    if (!known) return;
    const RECT rect = ClientRectOf(page.m_hWnd, label);
    const int first = FirstTextColumn(shown, background, rect, rect.left);
    ASSERT_GE(first, 0) << "the heading shows no text";
    EXPECT_NEAR(first - widths.abcA, rect.left + ScaleToDpi(4, m_dpi), 2) << FontReport(label);
}

void PageScaleTest::Record(CGalleryPage& page, const Pixels& shown, const wchar_t* subfolder) {
    const std::string folder = Env("SETUP_SCREENSHOT_DIR");
    const std::wstring name = page.Variant().Name;
    if (!folder.empty()) {
        std::wstring path = Wide(folder) + L"\\" + std::to_wstring(m_dpi);
        CreateDirectoryW(path.c_str(), nullptr);
        if (subfolder) {
            path += std::wstring(L"\\") + subfolder;
            CreateDirectoryW(path.c_str(), nullptr);
        }
        if (GetParam().Chinese) {
            path += L"\\zh_cn";
            CreateDirectoryW(path.c_str(), nullptr);
        }
        SaveBmp(shown, path + L"\\" + name + L".bmp");
        if (subfolder) return;
    }
    const std::string log = Env("SETUP_GEOMETRY_LOG");
    if (log.empty()) return;
    HWND next = page.GetDlgItem(IDC_NEXT);
    if (!next) next = page.GetDlgItem(IDC_WELCOME_NEXT);
    int picture = 0;
    for (const auto& button : page.Variant().Buttons)
        if (next && button.Id == GetDlgCtrlID(next)) picture = button.Normal;
    std::ofstream out(Wide(log).c_str(), std::ios::app);
    RECT nextRect = next ? ClientRectOf(page.m_hWnd, next) : RECT{};
    // The picture the button draws: its set's, or the 96-dpi one scaled to the display.
    SIZE pictureSize{};
    if (picture && Common()) {
        pictureSize = BitmapResourceSize(ResourceModule(), ArtworkBitmapId(picture, m_dpi));
    } else if (picture) {
        const SIZE design = BitmapResourceSize(ResourceModule(), picture);
        pictureSize = {ScaleToDpi(design.cx, m_dpi), ScaleToDpi(design.cy, m_dpi)};
    }
    out << Env("SETUP_FONT_SETUP") << " " << m_dpi << " " << GetParam().Name << " " << Narrow(name) << " page "
        << shown.Width << "x" << shown.Height << " next " << nextRect.right - nextRect.left << "x"
        << nextRect.bottom - nextRect.top << " picture " << pictureSize.cx << "x" << pictureSize.cy << " "
        << FontReport(page.GetDlgItem(IDC_HEADING)) << "\n";
}

void PageScaleTest::CheckPage(CGalleryPage& page) {
    const GalleryVariant& variant = page.Variant();
    auto layout = LoadDialogTemplate(ResourceModule(), variant.TemplateId);
    ASSERT_TRUE(layout.has_value());
    RECT client{};
    page.GetClientRect(&client);
    HDC dc = GetDC(page.m_hWnd);
    const Pixels shown = ReadPixels(dc, 0, 0, client.right, client.bottom);
    ReleaseDC(page.m_hWnd, dc);
    Record(page, shown);

    {
        SCOPED_TRACE("geometry");
        CheckGeometry(page.m_hWnd, *layout);
    }
    {
        SCOPED_TRACE("pictures");
        CheckPictures(page, shown);
    }
    {
        SCOPED_TRACE("texts");
        CheckTexts(page);
    }
    if (!Common() || variant.Extra == GalleryExtra::CopyFiles) return;
    const Pixels background = ResourcePicture(ArtworkBitmapId(variant.Background, m_dpi));
    {
        SCOPED_TRACE("heading inset");
        CheckLabelInset(page, shown, background);
    }
    if (variant.TemplateId == IDD_MAINTENANCE) {
        SCOPED_TRACE("choice captions");
        CheckChoiceCaptions(page, shown, background);
    }
}

TEST_P(PageScaleTest, EveryPageIsTheDesignLayoutAtTheDisplayScaleWithItsPicturesOneToOneAndItsTextsFitting) {
    for (const auto& variant : GalleryVariants()) {
        SCOPED_TRACE(Narrow(variant.Name) + " at " + std::to_string(m_dpi) + " dpi, fonts " +
                     Env("SETUP_FONT_SETUP"));
        GalleryOptions options;
        options.Chinese = GetParam().Chinese;
        options.CloseAfterMs = 20000;   // never left open, whatever happens
        bool inspected = false;
        options.OnShown = [&](CGalleryPage& page) {
            inspected = true;
            CheckPage(page);
            page.EndDialog(IDCANCEL);
        };
        CGalleryPage page(variant, options);
        ASSERT_NE(page.DoModal(), -1) << "the page cannot be created";
        EXPECT_TRUE(inspected) << "the page was never shown";
    }
}

// The keyboard cues on every page, one visit each: once Alt shows the access
// keys (and only then), every caption with one underlines it (a picture
// button where its artwork's mark says, in the caption's colour) and nothing
// else changes; then, tabbed to, each control shows the skin's ring at its
// edge (or around an edit box), at least 2 px at 96 dpi scaled with the
// display, standing out by 3:1 from the page around it and from its face.
TEST_P(PageScaleTest, AccessKeysAreUnderlinedOnceShownAndEveryFocusableControlShowsItsRingOnceTabbedTo) {
    for (const auto& variant : GalleryVariants()) {
        SCOPED_TRACE(Narrow(variant.Name) + " at " + std::to_string(m_dpi) + " dpi");
        GalleryOptions options;
        options.Chinese = GetParam().Chinese;
        options.CloseAfterMs = 20000;
        // The checks compare the page with itself before and after a key.
        options.ShownDelayMs = 100;
        bool inspected = false;
        options.OnShown = [&](CGalleryPage& page) {
            inspected = true;
            {
                SCOPED_TRACE("access keys");
                CheckAccessKeys(page);
            }
            {
                SCOPED_TRACE("focus rings");
                CheckFocusRings(page);
            }
            page.EndDialog(IDCANCEL);
        };
        CGalleryPage page(variant, options);
        ASSERT_NE(page.DoModal(), -1);
        EXPECT_TRUE(inspected);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PageScaleTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
