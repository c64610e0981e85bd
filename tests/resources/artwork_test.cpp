// The pictures and icons of both libraries: every id loads, pictures are
// palettised and stored run-length encoded, and each decodes to the very
// pixels the generator drew; icons come in every size with transparent
// surroundings.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include "framework/display_scale.h"
#include "framework/gdi.h"
#include "tests/resources/library_fixture.h"

namespace {

// Checks the bitmap and icon resources of the library under test, once for each parameter of the
// fixture. BitmapIds lists the picture ids, and BitmapIdsOfEverySet repeats them for each dpi set.
// The tests check that each picture loads as a DIB section with a colour table, that the six
// slideshow pictures differ, and that each stored resource is BI_RLE8 and decodes pixel for pixel
// to the uncompressed file named in pictures.txt. FromBitmap and FromPlainFile both turn a picture
// into top-row-first 0xRRGGBB values, so the two results compare index by index. Icons are drawn
// over a solid fill to check their transparency and to check that paired icons differ.
std::vector<int> BitmapIds() {
    std::vector<int> ids{129, 148};
    for (int id = 139; id <= 146; ++id) ids.push_back(id);
    for (int id = 150; id <= 179; ++id) ids.push_back(id);
    return ids;
}

// Every picture in every set: the 96-dpi ids and id + 100 * dpi for the others.
std::vector<int> BitmapIdsOfEverySet() {
    std::vector<int> ids;
    // The ids are grouped by dpi, with every id of one set before the next set. For example, id
    // 129 stays 129 at 96 dpi and becomes 129 + 100 * 120 = 12129 at 120 dpi.
    for (int dpi : {96, 120, 144, 192})
        for (int id : BitmapIds()) ids.push_back(dpi == 96 ? id : id + 100 * dpi);
    return ids;
}

const int kIconIds[] = {128, 131, 132, 137, 138};

class ArtworkTest : public ResourceLibraryTest {};

TEST_P(ArtworkTest, EveryBitmapOfEverySetLoadsAsAPalettisedPicture) {
    for (int id : BitmapIdsOfEverySet()) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        HBITMAP image = LoadBitmapResource(Module(), id);
        ASSERT_NE(image, nullptr);
        DIBSECTION section{};
        // GetObjectW fills and reports the full DIBSECTION only for a DIB section; a
        // device-dependent bitmap yields the smaller BITMAP size, so this assertion guards the
        // dsBmih read below.
        ASSERT_EQ(GetObjectW(image, sizeof section, &section), static_cast<int>(sizeof section));
        EXPECT_GT(section.dsBm.bmWidth, 0);
        EXPECT_GT(section.dsBm.bmHeight, 0);
        // A bit count of 8 or less means the bitmap carries a colour table.
        EXPECT_LE(section.dsBmih.biBitCount, 8) << "the pages' palette path expects a colour table";
        DeleteObject(image);
    }
}

TEST_P(ArtworkTest, SlideshowPicturesAreSixDifferentPictures) {
    std::vector<std::vector<BYTE>> pictures;
    for (int id = 141; id <= 146; ++id) {
        HBITMAP image = LoadBitmapResource(Module(), id);
        ASSERT_NE(image, nullptr);
        DIBSECTION section{};
        GetObjectW(image, sizeof section, &section);
        const BYTE* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
        // Copies the whole pixel buffer, including the padding at the end of each row. Two slides
        // count as different if any stored byte differs.
        pictures.emplace_back(bits, bits + section.dsBm.bmWidthBytes * section.dsBm.bmHeight);
        DeleteObject(image);
    }
    // Each unordered pair is compared once: 6 slides give 15 comparisons.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "slides " << 141 + a << " and " << 141 + b;
}

// A picture as 0xRRGGBB values, top row first.
struct Rgb {
    // Stays 0 when the picture could not be read, and callers use this to detect failure.
    int Width = 0;
    int Height = 0;
    // Holds Width * Height values, row by row, with the top row first.
    std::vector<DWORD> Pixels;
};

Rgb FromBitmap(HBITMAP bitmap) {
    Rgb out;
    BITMAP description{};
    // On failure the result is empty, with Width and Height 0.
    if (!GetObjectW(bitmap, sizeof description, &description)) return out;
    out.Width = description.bmWidth;
    out.Height = description.bmHeight;
    out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
    BITMAPINFO info{};
    // The negative height requests top-down rows, so row 0 is the top row, matching FromPlainFile.
    // 32 bits with BI_RGB give one DWORD per pixel, with bytes B, G, R, X, which read as
    // 0xXXRRGGBB.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), out.Width, -out.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // GetDIBits needs a device context for the conversion, so a memory DC is created for it. Its
    // return value is not checked; rows it does not fill stay zero.
    GetDIBits(dc.m_hDC, bitmap, 0, static_cast<UINT>(out.Height), out.Pixels.data(), &info, DIB_RGB_COLORS);
    // Clears the fourth byte so the values equal the 0xRRGGBB form that FromPlainFile builds.
    for (DWORD& pixel : out.Pixels) pixel &= 0xFFFFFF;
    return out;
}

// An uncompressed bottom-up 8-bit BMP file, read without GDI; empty when it is not one.
Rgb FromPlainFile(const std::string& file) {
    Rgb out;
    BITMAPFILEHEADER head{};
    BITMAPINFOHEADER info{};
    // A file too short to hold both headers is treated as not a picture.
    if (file.size() < sizeof head + sizeof info) return out;
    std::memcpy(&head, file.data(), sizeof head);
    std::memcpy(&info, file.data() + sizeof head, sizeof info);
    // Only 8-bit, uncompressed, bottom-up (positive height) files are read. Anything else returns
    // empty.
    if (info.biBitCount != 8 || info.biCompression != BI_RGB || info.biWidth <= 0 || info.biHeight <= 0) return out;
    // The colour table starts right after the info header, at biSize bytes, so larger header
    // versions are skipped over correctly.
    const auto* table = reinterpret_cast<const RGBQUAD*>(file.data() + sizeof head + info.biSize);
    // Rows are padded to a multiple of 4 bytes: a width of 13 gives a stride of 16.
    const size_t stride = (static_cast<size_t>(info.biWidth) + 3) & ~size_t{3};
    // Rejects the file when the pixel rows would run past its end.
    if (head.bfOffBits + stride * info.biHeight > file.size()) return out;
    out.Width = info.biWidth;
    out.Height = info.biHeight;
    for (int y = 0; y < out.Height; ++y) {
        // The rows are stored bottom-up: with Height 10, the top row (y 0) is stored row 9.
        const auto* row = reinterpret_cast<const BYTE*>(file.data() + head.bfOffBits + stride * (out.Height - 1 - y));
        for (int x = 0; x < out.Width; ++x) {
            const RGBQUAD& colour = table[row[x]];
            // Packs red, green and blue into the same 0xRRGGBB layout that FromBitmap produces.
            out.Pixels.push_back(static_cast<DWORD>(colour.rgbRed) << 16 | colour.rgbGreen << 8 | colour.rgbBlue);
        }
    }
    return out;
}

// The generator keeps each picture uncompressed in "plain/" beside the encoded one.
std::wstring PlainPicturePath(const std::wstring& languageArtwork, const std::string& file) {
    // Inserts "plain/" before the file name: "pictures/a.bmp" becomes
    // languageArtwork\pictures\plain\a.bmp, and a bare "a.bmp" becomes
    // languageArtwork\plain\a.bmp.
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    std::wstring path = languageArtwork + L"\\";
    // Each byte is widened on its own, and forward slashes become backslashes.
    for (char c : folder + "plain/" + name) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

TEST_P(ArtworkTest, EveryPictureIsRunLengthEncodedAndDecodesToTheGeneratorsPixels) {
    const std::wstring artwork = WinePathFromUnix(SETUP_ARTWORK_DIR);
    // The plain files sit in the language subfolder that matches the library under test.
    const std::wstring languageArtwork = artwork + (IsEnglish() ? L"\\en" : L"\\zh_cn");
    std::istringstream list(ReadFileBytes(artwork + L"\\pictures.txt"));
    std::set<int> listed;
    int id = 0;
    std::string file;
    // The list holds pairs of id and relative path, separated by whitespace. Reading stops at the
    // first pair that fails to parse.
    while (list >> id >> file) {
        SCOPED_TRACE("bitmap " + std::to_string(id) + " (" + file + ")");
        listed.insert(id);
        // The data of an RT_BITMAP resource starts directly with its BITMAPINFOHEADER, with no
        // file header, so the compression can be read in place.
        HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(id), RT_BITMAP);
        ASSERT_NE(found, nullptr);
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(Module(), found)));
        // This is EXPECT rather than ASSERT, so an uncompressed picture is still compared pixel
        // for pixel.
        EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RLE8)) << "stored uncompressed";

        CBitmap decoded(LoadBitmapResource(Module(), static_cast<UINT>(id)));
        ASSERT_TRUE(decoded);
        const Rgb picture = FromBitmap(decoded.Handle());
        const Rgb plain = FromPlainFile(ReadFileBytes(PlainPicturePath(languageArtwork, file)));
        // A width of 0 means the plain file is missing or is not an uncompressed 8-bit bottom-up
        // BMP.
        ASSERT_GT(plain.Width, 0) << "no plain picture";
        ASSERT_EQ(picture.Width, plain.Width);
        ASSERT_EQ(picture.Height, plain.Height);
        for (size_t i = 0; i < plain.Pixels.size(); ++i) {
            // Stops at the first differing pixel. With a width of 100, index 250 is reported as
            // pixel 50, 2.
            ASSERT_EQ(picture.Pixels[i], plain.Pixels[i])
                << "pixel " << i % plain.Width << ", " << i / plain.Width << " (top row 0)";
        }
    }
    // Duplicate ids in the list collapse in the set, so a repeated entry shows up here as a count
    // mismatch.
    EXPECT_EQ(listed.size(), BitmapIdsOfEverySet().size());

    // Nothing in the library escapes the comparison.
    std::set<int> inLibrary;
    // Collects every integer-named bitmap id in the library. String-named resources are ignored,
    // and the set is passed through the LONG_PTR argument.
    EnumResourceNamesW(
        Module(), RT_BITMAP,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) -> BOOL {
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::set<int>*>(ids)->insert(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&inLibrary));
    // Together with the count check, this fails on any bitmap in the library that the list leaves
    // out, and on any listed id the library lacks.
    EXPECT_EQ(inLibrary, listed);
}

// Draws the icon at `size` over magenta and reads back a corner and the centre.
void ExpectTransparentCornerAndVisibleCentre(HICON icon, int size) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen, not with the memory DC, so it has colour
    // rather than the monochrome format of a fresh memory DC.
    HBITMAP target = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(memory, target);
    const COLORREF magenta = RGB(255, 0, 255);
    HBRUSH brush = CreateSolidBrush(magenta);
    RECT all{0, 0, size, size};
    // The magenta fill must survive at the transparent corner (0, 0) and be covered at the centre,
    // which for size 16 is pixel (8, 8).
    FillRect(memory, &all, brush);
    DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(memory, 0, 0), magenta) << "corner of the " << size << " pixel image";
    EXPECT_NE(GetPixel(memory, size / 2, size / 2), magenta) << "centre of the " << size << " pixel image";
    // The original object is restored first, because a bitmap still selected into a DC cannot be
    // deleted.
    SelectObject(memory, old);
    DeleteObject(brush);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_P(ArtworkTest, IconsHaveAnImageForEveryScaleWithTransparency) {
    // 16 and 32 px at 96 dpi, and the sizes they grow to at 125, 150 and 200 %.
    for (int id : kIconIds) {
        // These are 16 and 32 scaled by 1.25, 1.5 and 2: 16 gives 20, 24 and 32, and 32 gives 40,
        // 48 and 64.
        for (int size : {16, 20, 24, 32, 40, 48, 64}) {
            SCOPED_TRACE("icon " + std::to_string(id) + " at " + std::to_string(size));
            HICON icon = static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr);
            ICONINFO info{};
            // GetIconInfo creates copies of the colour and mask bitmaps, which the caller must
            // delete, as done below.
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP colour{};
            ASSERT_NE(info.hbmColor, nullptr) << "a colour image, not a monochrome one";
            GetObjectW(info.hbmColor, sizeof colour, &colour);
            EXPECT_EQ(colour.bmWidth, size) << "an image made for this size, not a scaled one";
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            ExpectTransparentCornerAndVisibleCentre(icon, size);
            DestroyIcon(icon);
        }
    }
}

TEST_P(ArtworkTest, ChosenAndNotChosenIconsLookDifferent) {
    // Draws the icon at 32 pixels over black and returns the colour of its centre pixel (16, 16).
    auto centreColour = [&](int id) {
        HICON icon = static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, 0));
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP target = CreateCompatibleBitmap(screen, 32, 32);
        HGDIOBJ old = SelectObject(memory, target);
        RECT all{0, 0, 32, 32};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DrawIconEx(memory, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        COLORREF centre = GetPixel(memory, 16, 16);
        SelectObject(memory, old);
        DeleteObject(target);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        DestroyIcon(icon);
        return centre;
    };
    // Each pair must produce different centre colours when drawn over the same background.
    EXPECT_NE(centreColour(131), centreColour(132)) << "feature chosen / not chosen";
    EXPECT_NE(centreColour(138), centreColour(137)) << "choice chosen / not chosen";
}

INSTANTIATE_FOR_EVERY_LANGUAGE(ArtworkTest);

}  // namespace
