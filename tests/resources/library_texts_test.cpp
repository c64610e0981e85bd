// The texts of both libraries (every string id of the program), the HTML
// documents of the HTML page window, and the library file itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/local_text.h"
#include "resources/resource_ids.h"
#include "tests/resources/library_fixture.h"

namespace {

// Every text of the program that the library must hold (DisplayNameSuffix is
// empty by design).
const TextDef kLibraryTexts[] = {
    Text::Publisher, Text::HelpLink, Text::NotEnoughSpace, Text::DiskSpaceQueryFailed,
    Text::RegistryCreateFailed, Text::FileMissing, Text::UninstallShortcut, Text::NotElevated,
    Text::ProductRunning, Text::Installed64On32Medium, Text::MsiInstallFailed, Text::UninstallFailed,
    Text::UninstallQuestion, Text::ProductName, Text::RegisterFailed, Text::WebsiteShortcut,
    Text::ConverterShortcut, Text::AnotherInstance, Text::MutexName, Text::Installed32On64Medium,
    Text::Medium64OnSystem32, Text::FolderNotEmpty, Text::PathInputError, Text::InvalidPathCharsWelcome,
    Text::DriveRootRefused, Text::BrowseTitle, Text::InstallFailed,
    Text::ReservedFolderName, Text::FolderNameEndsInDot, Text::FolderPathTooLong, Text::FileInTheWay,
    Text::FolderUnreachable, Text::FolderNotWritable, Text::FolderOfAnotherProgram,
    Text::SetupIniValueRefused, Text::PackageEntryTooLong,
    Text::InstalledInAnotherFolder, Text::NothingInstalled, Text::NotTheInstalledFolder, Text::RemovalFileMissing,
    Text::MediumLibraryMissing, Text::MediumLibraryDamaged,
};

// Checks the string table, the HTML resources and the file headers of the library under test, once
// for each parameter of the fixture. LibraryString reads a string-table entry in place, CountOf
// counts non-overlapping matches, and HtmlResource copies an HTML resource into bytes. The tests
// compare the library's strings with the defaults in kLibraryTexts: every language must keep the
// %s placeholders and the leading and trailing line feeds, English must match the defaults
// exactly, and other languages must change a few messages. The last test reads the file's headers
// by hand, then maps the file without resolving references to inspect its import directory.
std::wstring LibraryString(HMODULE module, int id) {
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW stores a pointer to the resource text itself and
    // returns its length. The text is not null-terminated, so the length bounds the copy. A
    // missing string returns 0 and gives an empty result.
    int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, length) : std::wstring();
}

int CountOf(const std::wstring& text, const std::wstring& part) {
    int count = 0;
    // The search resumes after each match, so "%s%s" counts 2 and "aaa" holds "aa" only once. The
    // part must not be empty, otherwise the position never advances.
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::string HtmlResource(HMODULE module, const wchar_t* name) {
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(23) /* RT_HTML */);
    if (!found) return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // SizeofResource gives the byte count, so no terminating zero is needed in the data.
    return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

class LibraryTextsTest : public ResourceLibraryTest {};

TEST_P(LibraryTextsTest, EveryProgramTextIsPresentAndKeepsItsPlaceholdersAndLineFeeds) {
    for (const auto& def : kLibraryTexts) {
        SCOPED_TRACE("string " + std::to_string(def.Id));
        std::wstring text = LibraryString(Module(), def.Id);
        // Asserting here keeps the front() and back() calls below away from an empty library text.
        ASSERT_FALSE(text.empty());
        std::wstring fallback = def.DefaultText;
        // A lost or doubled %s would make the formatted message read garbage.
        EXPECT_EQ(CountOf(text, L"%s"), CountOf(fallback, L"%s"));
        // Both texts must agree on starting with a line feed, and the next line does the same for
        // ending with one.
        EXPECT_EQ(text.front() == L'\n', fallback.front() == L'\n');
        EXPECT_EQ(text.back() == L'\n', fallback.back() == L'\n');
    }
    // The suffix must be absent or empty in the library.
    EXPECT_TRUE(LibraryString(Module(), Text::DisplayNameSuffix.Id).empty()) << "no suffix for the display name";
}

TEST_P(LibraryTextsTest, NamesThatIdentifyTheProductAreTheSameInEveryLanguage) {
    // Media of different languages must share the single-instance mutex and
    // install into the same product folder name.
    EXPECT_EQ(LibraryString(Module(), Text::MutexName.Id), Text::MutexName.DefaultText);
    EXPECT_EQ(LibraryString(Module(), Text::ProductName.Id), Text::ProductName.DefaultText);
}

TEST_P(LibraryTextsTest, EnglishLibraryHoldsTheProgramsEnglishTexts) {
    if (!IsEnglish()) GTEST_SKIP() << "English only";
    for (const auto& def : kLibraryTexts) {
        // Its default borrows Installed64On32Medium's text; the library says what it means.
        if (def.Id == Text::Medium64OnSystem32.Id) continue;
        EXPECT_EQ(LibraryString(Module(), def.Id), def.DefaultText) << "string " << def.Id;
    }
}

TEST_P(LibraryTextsTest, TranslatedLibraryTranslatesTheMessages) {
    if (IsEnglish()) GTEST_SKIP() << "translations only";
    // Only these four messages are checked for a translation.
    for (const auto& def : {Text::NotEnoughSpace, Text::PathInputError, Text::UninstallQuestion, Text::BrowseTitle})
        EXPECT_NE(LibraryString(Module(), def.Id), def.DefaultText) << "string " << def.Id;
}

TEST_P(LibraryTextsTest, RequirementPageOffersTheTwoClickableElements) {
    std::string page = HtmlResource(Module(), L"REQUIREMENT");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("id=\"ButtonOK\""), std::string::npos);
    EXPECT_NE(page.find("id=\"ButtonCancel\""), std::string::npos);
    // The requirement page must state the same free-space figure that the setup checks.
    EXPECT_NE(page.find("500 MB"), std::string::npos) << "the free space the setup checks for";
}

TEST_P(LibraryTextsTest, HtmlPageWindowHasItsFirstDocument) {
    std::string blank = HtmlResource(Module(), MAKEINTRESOURCEW(113));
    ASSERT_FALSE(blank.empty());
    EXPECT_NE(blank.find("<html"), std::string::npos);
}

TEST_P(LibraryTextsTest, ResourcesCarryTheLibrarysLanguage) {
    const LANGID expected = IsEnglish() ? MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)
                                        : MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    // Only these two dialogs are looked up under the expected language.
    for (int dialog : {IDD_WELCOME, IDD_FINISH}) {
        EXPECT_NE(FindResourceExW(Module(), RT_DIALOG, MAKEINTRESOURCEW(dialog), expected), nullptr)
            << "dialog " << dialog;
    }
    // A string lives in the block of sixteen that holds its id (RT_STRING).
    EXPECT_NE(FindResourceExW(Module(), RT_STRING, MAKEINTRESOURCEW(Text::NotEnoughSpace.Id / 16 + 1), expected), nullptr);
}

// The library is loaded before anything is installed and copied around by
// the setup: it must run no code and need no other library.
TEST_P(LibraryTextsTest, LibraryFileHasNoEntryPointAndNoImports) {
    std::string file = ReadFileBytes(LibraryPath(GetParam()));
    ASSERT_GT(file.size(), 0x200u);
    LONG peOffset;
    // Offset 0x3C of the DOS header holds the file offset of the PE signature.
    std::memcpy(&peOffset, file.data() + 0x3C, sizeof peOffset);
    // The bound uses the larger 64-bit header, so it covers both layouts.
    ASSERT_LT(static_cast<size_t>(peOffset) + sizeof(IMAGE_NT_HEADERS64), file.size());
    // Skips the 4-byte PE signature and the file header to reach the optional header.
    const char* optional = file.data() + peOffset + 4 + sizeof(IMAGE_FILE_HEADER);
    WORD magic;
    std::memcpy(&magic, optional, sizeof magic);
    DWORD entryPoint;
    IMAGE_DATA_DIRECTORY imports;
    // The 32- and 64-bit optional headers place the data directories at different offsets, so the
    // magic number selects which layout to copy.
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        IMAGE_OPTIONAL_HEADER64 header;
        std::memcpy(&header, optional, sizeof header);
        entryPoint = header.AddressOfEntryPoint;
        imports = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    } else {
        IMAGE_OPTIONAL_HEADER32 header;
        std::memcpy(&header, optional, sizeof header);
        entryPoint = header.AddressOfEntryPoint;
        imports = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    }
    EXPECT_EQ(entryPoint, 0u);
    // A library with no import directory passes here.
    if (imports.VirtualAddress == 0) return;
    // A present import directory must be just its terminating empty entry.
    HMODULE image = LoadLibraryExW(LibraryPath(GetParam()).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(image, nullptr);
    IMAGE_IMPORT_DESCRIPTOR first;
    std::memcpy(&first, reinterpret_cast<const BYTE*>(image) + imports.VirtualAddress, sizeof first);
    // An empty first descriptor is the terminator, which means no DLL is named.
    EXPECT_EQ(first.Name, 0u) << "the library imports a DLL";
    FreeLibrary(image);
}

INSTANTIATE_FOR_EVERY_LANGUAGE(LibraryTextsTest);

}  // namespace
