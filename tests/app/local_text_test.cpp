/*
 * Tests how LoadLocalText picks a string: it takes it from the module set with SetTextLibrary, and
 * falls back to the given default when no module is set or the string is missing or empty. The
 * fixture clears that shared handle before each test and frees and clears it afterwards, so a
 * module loaded by one test never reaches the next. Further tests check that ReadSetupIniFile gets
 * the product name the same way, and that the shipped library's strings equal the Text defaults.
 * The last test checks that dialog templates can be found and created from a module loaded as a
 * data file.
 */
#include "app/local_text.h"

#include "app/setup_ini.h"
#include "framework/strings.h"
#include "tests/common/test_paths.h"

#include <gtest/gtest.h>

namespace {
// The over-long string of test_texts.rc.
constexpr int kOverLongText = 3000;

HMODULE LoadAsData(const std::wstring& path) {
    // The module is mapped as data and as an image resource, so no code from it runs. Resource
    // look-ups and dialog creation still work on the handle, as the dialog test needs.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

// Every test starts from "no library loaded" and leaves it so.
class LocalTextTest : public testing::Test {
protected:
    void SetUp() override { SetTextLibrary(nullptr); }
    void TearDown() override {
        // Frees the module that UseLibrary loaded before clearing the shared handle. A test that
        // never called UseLibrary leaves it null, so nothing is freed.
        if (TextLibrary()) FreeLibrary(TextLibrary());
        SetTextLibrary(nullptr);
    }
    void UseLibrary(const std::wstring& path) {
        SetTextLibrary(LoadAsData(path));
        // On failure the path is reported narrowed to ANSI.
        ASSERT_NE(TextLibrary(), nullptr) << NarrowAnsi(path);
    }
};

TEST_F(LocalTextTest, WithoutLibraryEveryTextIsItsDefault) {
    // No IntallerRes.dll lies beside the test program.
    ASSERT_FALSE(FileExists(ResourceLibraryPath()));
    LocalText text;
    // With no library set, the default comes back unchanged.
    EXPECT_STREQ(LoadLocalText(text, Text::MutexName.Id, Text::MutexName.DefaultText), L"Pelmora2016");
    // LoadLocalText also records the requested id and default in the LocalText it fills.
    EXPECT_EQ(text.Id, Text::MutexName.Id);
    EXPECT_EQ(text.DefaultText, Text::MutexName.DefaultText);
    // A null default yields an empty string, not a null pointer.
    EXPECT_STREQ(LoadLocalText(text, Text::ProductRunning.Id, nullptr), L"");
    EXPECT_EQ(TextLibrary(), nullptr);
}

TEST_F(LocalTextTest, LibraryStringsWinOverDefaultsUnlessMissingOrEmpty) {
    UseLibrary(BinDir() + L"\\testtexts\\IntallerRes.dll");
    LocalText text;
    EXPECT_STREQ(LoadLocalText(text, Text::ProductRunning.Id, Text::ProductRunning.DefaultText), L"Localised: the product is running");
    // The library overrides even the mutex name, not just messages shown to the user.
    EXPECT_STREQ(LoadLocalText(text, Text::MutexName.Id, Text::MutexName.DefaultText), L"PelmoraTestMutex");
    // Missing string: the default.
    EXPECT_STREQ(LoadLocalText(text, Text::AnotherInstance.Id, Text::AnotherInstance.DefaultText), Text::AnotherInstance.DefaultText);
    EXPECT_STREQ(LoadLocalText(text, Text::AnotherInstance.Id, nullptr), L"");
    // Empty string counts as not loaded.
    EXPECT_STREQ(LoadLocalText(text, Text::ProductName.Id, Text::ProductName.DefaultText), L"Pelmora2016");
    // Longer than the buffer: cut to 999 characters, terminated.
    EXPECT_EQ(std::wstring(LoadLocalText(text, kOverLongText, L"short")), std::wstring(999, L'L'));
}

TEST_F(LocalTextTest, ProductNameFromALibraryWithAnEmptyText) {
    UseLibrary(BinDir() + L"\\testtexts\\IntallerRes.dll");
    ScratchFolder folder(L"lt");
    ASSERT_TRUE(WriteFileBytes(folder / L"Setup.ini", ""));
    // The Setup.ini is empty, so the product name can only come from the text lookup.
    std::optional<SetupIni> ini = ReadSetupIniFile(folder / L"Setup.ini", true);
    ASSERT_TRUE(ini.has_value());
    // An empty string is not loaded, so the default of Text::ProductName applies.
    EXPECT_EQ(ini->Product.ProductName, L"Pelmora2016");
}

// The shipped English library holds every text with the program's default.
TEST_F(LocalTextTest, ShippedLibraryMatchesTheDefaults) {
    UseLibrary(BinDir() + L"\\IntallerRes.dll");
    const TextDef same[] = {
        Text::Publisher, Text::NotEnoughSpace, Text::DiskSpaceQueryFailed, Text::RegistryCreateFailed,
        Text::FileMissing, Text::UninstallShortcut, Text::NotElevated, Text::ProductRunning,
        Text::Installed64On32Medium, Text::MsiInstallFailed, Text::UninstallFailed, Text::UninstallQuestion,
        Text::ProductName, Text::RegisterFailed, Text::WebsiteShortcut, Text::ConverterShortcut,
        Text::AnotherInstance, Text::MutexName, Text::Installed32On64Medium, Text::FolderNotEmpty,
        Text::PathInputError, Text::DriveRootRefused, Text::BrowseTitle, Text::InstallFailed,
    };
    for (const TextDef& def : same) {
        LocalText text;
        // "<missing>" as the default makes a string absent from the library fail the comparison.
        // On failure the id is printed.
        EXPECT_STREQ(LoadLocalText(text, def.Id, L"<missing>"), def.DefaultText) << def.Id;
    }
    LocalText text;
    std::wstring invalidChars = LoadLocalText(text, Text::InvalidPathCharsWelcome.Id, L"<missing>");
    // The library's string for this id may equal either the welcome default or the feature
    // default.
    EXPECT_TRUE(invalidChars == Text::InvalidPathCharsWelcome.DefaultText ||
                invalidChars == Text::InvalidPathCharsFeature.DefaultText);
    // This id is only checked to be present in the library, not compared with a default.
    EXPECT_STRNE(LoadLocalText(text, Text::Medium64OnSystem32.Id, L"<missing>"), L"<missing>");
}

// Pages take their templates from the library loaded as a data file: string,
// resource look-up and both kinds of dialog creation must work on that handle.
TEST_F(LocalTextTest, DialogsCanBeCreatedFromTheDataFileLibrary) {
    UseLibrary(BinDir() + L"\\testtexts\\IntallerRes.dll");
    HMODULE library = TextLibrary();
    // Template 500 must be found through the data-file handle before either creation path is
    // tried.
    EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(500), reinterpret_cast<LPCWSTR>(RT_DIALOG)), nullptr);

    // No owner window; the procedure handles no message, so the default dialog handling applies.
    HWND dialog = CreateDialogParamW(library, MAKEINTRESOURCEW(500), nullptr,
                                     [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr) << GetLastError();
    wchar_t caption[100] = {};
    GetWindowTextW(dialog, caption, 100);
    EXPECT_STREQ(caption, L"Template from the library");
    // Control 1001 comes from the template, which shows the whole template was used.
    EXPECT_NE(GetDlgItem(dialog, 1001), nullptr);
    DestroyWindow(dialog);

    // The modal box closes itself: WM_INITDIALOG posts IDOK, the resulting WM_COMMAND ends the
    // dialog with 77, and DialogBoxParamW returns that value. This proves the modal loop ran on
    // the library's template.
    INT_PTR result = DialogBoxParamW(
        library, MAKEINTRESOURCEW(500), nullptr,
        [](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                PostMessageW(window, WM_COMMAND, IDOK, 0);
                return TRUE;
            }
            if (message == WM_COMMAND) {
                EndDialog(window, 77);
                return TRUE;
            }
            return FALSE;
        },
        0);
    EXPECT_EQ(result, 77);
}

}  // namespace
