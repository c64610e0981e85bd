// The Uninstall entry and the shortcuts, read back from the registry and
// through the shell link object, and their install.log records in order.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "app/local_text.h"
#include "app/startup_checks.h"
#include "app/uninstall_entry.h"
#include "engine/registration.h"
#include "framework/handles.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Returns the current path of a shell folder given by its CSIDL; on failure the zero-filled buffer
// yields an empty string, so paths built from it become relative names rather than throwing.
std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Loaded is set only when the .lnk file was actually read, so a missing or unreadable link is told
// apart from one whose path and working directory are empty.
struct LinkInfo {
    bool Loaded = false;
    std::wstring Path;
    std::wstring WorkingDirectory;
};

// Opens the shortcut through the shell link object and its IPersistFile interface; this needs COM
// to be initialized on the thread, which SetUp does before any test runs.
LinkInfo ReadLink(const std::wstring& file) {
    LinkInfo info;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return info;
    }
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH] = {};
            // SLGP_RAWPATH returns the stored target without expanding environment strings, so the
            // comparison is against exactly what was saved.
            link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
            info.Path = text;
            // Clears the buffer so a failing GetWorkingDirectory leaves an empty string instead of
            // the target path just read.
            text[0] = L'\0';
            link->GetWorkingDirectory(text, MAX_PATH);
            info.WorkingDirectory = text;
            info.Loaded = true;
        }
        persist->Release();
    }
    link->Release();
    return info;
}

// Reads a string value and turns each failure into a marker text that can never equal an expected
// value, so a failed EXPECT_EQ shows why the value was rejected.
std::wstring ReadString(HKEY key, const wchar_t* name) {
    wchar_t data[1024] = {};
    // The size is in bytes: 1024 wide characters give 2048, and a longer value makes the query
    // fail, which reads as "<missing>".
    DWORD size = sizeof(data);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS) {
        return L"<missing>";
    }
    if (type != REG_SZ) return L"<not REG_SZ>";
    // Stored with the terminating zero.
    if (size < sizeof(wchar_t) || data[size / sizeof(wchar_t) - 1] != L'\0') return L"<not terminated>";
    return data;
}

class RegistrationTest : public ::testing::Test {
protected:
    // The folder name contains a space, so the target path does too, and the quoted
    // UninstallString check is meaningful.
    ScratchFolder m_target{L"Pel mora"};
    BoxWatcher m_boxes;
    // Declared after m_target so its path exists when the log is built; records land in
    // install.log inside the target.
    InstallLog m_log{m_target.Path()};
    InstallRequest m_request;

    void SetUp() override {
        // Paired with CoUninitialize in TearDown; ReadLink's CoCreateInstance needs an initialized
        // apartment on this thread.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_request.Product = TestProduct(L"EngineRegistrationTest", L"EngineRegTests");
        // A 64-bit package is what makes the entry's Platfrom value read "x64".
        m_request.Product.Is64BitPackage = 1;
        m_request.TargetDir = m_target.Path();
        // Removes leftovers from an earlier or aborted run before the test, so a stale key or link
        // cannot make a check pass.
        Cleanup();
    }
    std::wstring KeyPath() const { return UninstallKeyPath(m_request.Product); }
    std::optional<Message> Register() { return RegisterInstallation(m_request, m_log); }
    void TearDown() override {
        Cleanup();
        CoUninitialize();
    }
    void Cleanup() {
        // Only the 32-bit registry view is cleared, matching where the entry is expected; this
        // call removes a key that has no subkeys.
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), KEY_WOW64_32KEY, 0);
        DeleteFileW(DesktopLink().c_str());
        // Removes the whole company folder under the common Programs menu, including the product
        // subfolder and its links.
        RemoveTree(Folder(CSIDL_COMMON_PROGRAMS) + L"\\EngineRegTests");
    }
    std::wstring DesktopLink() const {
        return Folder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\EngineRegistrationTest.lnk";
    }
    std::wstring Programs() const {
        return Folder(CSIDL_COMMON_PROGRAMS) + L"\\EngineRegTests\\EngineRegistrationTest";
    }
};

TEST_F(RegistrationTest, WritesTheSevenValuesInThe32BitViewWithAQuotedUninstallString) {
    EXPECT_FALSE(Register().has_value());
    const std::wstring target = m_target.Path();
    EXPECT_EQ(KeyPath(),
              L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\EngineRegistrationTest_zh_cn");
    // unique_hkey closes the key when the test ends, including on a failed ASSERT.
    unique_hkey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.put()),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadString(key.get(), L"InstallLocation"), target);
    EXPECT_EQ(ReadString(key.get(), L"DisplayName"), L"EngineRegistrationTest");
    EXPECT_EQ(ReadString(key.get(), L"DisplayIcon"), target + L"\\pelm.exe");
    EXPECT_EQ(ReadString(key.get(), L"UninstallString"), L"\"" + target + L"\\setup.exe\"");
    EXPECT_EQ(ReadString(key.get(), L"Platfrom"), L"x64");
    EXPECT_EQ(ReadString(key.get(), L"Publisher"), L"Orvanti Company");
    EXPECT_EQ(ReadString(key.get(), L"HelpLink"), L"http://www.orvanti.com");
    DWORD values = 0;
    RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
    EXPECT_EQ(values, 7u);  // no "Version" value, although its record is logged
    unique_hkey native;
    // The entry must be absent from the 64-bit view even for a 64-bit package, so opening it there
    // has to fail.
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), 0, KEY_READ | KEY_WOW64_64KEY, native.put()),
              ERROR_SUCCESS);
}

// The entry registration writes is the one start-up looks for: the next run
// sees the product in its folder, with the bitness it was installed with.
TEST_F(RegistrationTest, StartUpDetectsWhatRegistrationWrote) {
    for (int is64 : {0, 1}) {
        // Each pass starts without an entry, so the second pass cannot be satisfied by what the
        // first wrote.
        Cleanup();
        m_request.Product.Is64BitPackage = is64;
        Register();
        const InstalledProduct next = DetectInstalledProduct(m_request.Product);
        EXPECT_TRUE(next.Installed) << is64;
        // Is64 must follow the package flag: 0 gives false and 1 gives true.
        EXPECT_EQ(next.Is64, is64 == 1);
        EXPECT_EQ(next.Location, m_target.Path());
    }
}

TEST_F(RegistrationTest, LogsRegistryShortcutsAndUninstallerRecordsInOrder) {
    Register();
    const std::wstring target = m_target.Path();
    const std::wstring key = L"\"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             L"EngineRegistrationTest_zh_cn\"";
    const std::wstring company = Folder(CSIDL_COMMON_PROGRAMS) + L"\\EngineRegTests";
    auto shortcut = [&](const std::wstring& link, const std::wstring& file) {
        // Builds a shortcut record exactly as logged, including the space before the closing quote
        // of the target and the empty icon field.
        return L"CreateShortCut: out: \"" + link + L"\", in: \"" + file + L" \", icon: ,0, sw=0, hk=0";
    };
    // Nineteen records: eight registry writes, one desktop link, four folder records, four menu
    // links and two for the uninstaller file.
    std::vector<std::wstring> expected = {
        L"WriteRegStr: " + key + L" \"DisplayName\"=\"EngineRegistrationTest\"",
        L"WriteRegStr: " + key + L" \"InstallLocation\"=\"" + target + L"\"",
        L"WriteRegStr: " + key + L" \"DisplayIcon\"=\"" + target + L"\\pelm.exe\"",
        L"WriteRegStr: " + key + L" \"UninstallString\"=\"" + target + L"\\setup.exe\"",
        L"WriteRegStr: " + key + L" \"Platfrom\"=\"x64\"",
        L"WriteRegStr: " + key + L" \"Publisher\"=\"Orvanti Company\"",
        L"WriteRegStr: " + key + L" \"HelpLink\"=\"http://www.orvanti.com\"",
        L"WriteRegDWORD: " + key + L" \"Version\"=\"56\"",
        shortcut(DesktopLink(), target + L"\\pelm.exe"),
        L"CreateDirectory: \"" + company + L"\" (0)",
        L"CreateDirectory: \"" + company + L"\" created",
        L"CreateDirectory: \"" + Programs() + L"\" (0)",
        L"CreateDirectory: \"" + Programs() + L"\" created",
        shortcut(Programs() + L"\\EngineRegistrationTest.lnk", target + L"\\pelm.exe"),
        shortcut(Programs() + L"\\Uninstall Pelmora 2016.lnk", target + L"\\setup.exe"),
        shortcut(Programs() + L"\\Website.lnk", target + L"\\Website.url"),
        shortcut(Programs() + L"\\Deviro DER Evizezu Davezo Rezezidor.lnk", target + L"\\doconv.exe"),
        L"File: overwriteflag=4, allowskipfilesflag=0, name=\"PUninstall\"",
        L"File: wrote 341000 to \"" + target + L"\\PUninstall\""};
    // The comparison is of the whole ordered sequence, so any reordering or extra record fails.
    EXPECT_EQ(LogRecords(m_target / L"install.log"), expected);

    // A second run (Modify, Repair) appends a set without folder records.
    Register();
    std::vector<std::wstring> records = LogRecords(m_target / L"install.log");
    // The second run adds the 19 records minus the 4 folder records, since the folders already
    // exist: 19 + 15 = 34 = 19 * 2 - 4.
    ASSERT_EQ(records.size(), expected.size() * 2 - 4);
    // The last record of the second run is again the uninstaller file, written to the same path.
    EXPECT_EQ(records.back(), expected.back());
}

TEST_F(RegistrationTest, TheShortcutsAreRealLinksToTheirTargetsWorkingInTheTargetFolder) {
    Register();
    const std::wstring target = m_target.Path();
    struct Expected {
        std::wstring Link;
        std::wstring Target;
    };
    for (const Expected& e : {Expected{DesktopLink(), target + L"\\pelm.exe"},
                              Expected{Programs() + L"\\EngineRegistrationTest.lnk", target + L"\\pelm.exe"},
                              Expected{Programs() + L"\\Uninstall Pelmora 2016.lnk", target + L"\\setup.exe"},
                              Expected{Programs() + L"\\Website.lnk", target + L"\\Website.url"},
                              Expected{Programs() + L"\\Deviro DER Evizezu Davezo Rezezidor.lnk",
                                       target + L"\\doconv.exe"}}) {
        LinkInfo link = ReadLink(e.Link);
        ASSERT_TRUE(link.Loaded) << e.Link;
        EXPECT_EQ(link.Path, e.Target);
        // Every link starts in the target folder, whichever file it opens.
        EXPECT_EQ(link.WorkingDirectory, target);
    }
}

TEST_F(RegistrationTest, ADisplayNameSuffixFromTheLibraryIsWrittenButNotLogged) {
    // Loaded as data and image resources only, so the library's texts can be read without running
    // any of its code.
    HMODULE texts = LoadLibraryExW(FixturePath(L"suffix_texts.dll").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(texts, nullptr);
    SetTextLibrary(texts);
    Register();
    // The text source is reset before the module is freed, so no later call can reach a handle
    // that is already released.
    SetTextLibrary(nullptr);
    FreeLibrary(texts);
    unique_hkey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.put()),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadString(key.get(), L"DisplayName"), L"EngineRegistrationTest - Fixture Edition");
    EXPECT_EQ(ReadString(key.get(), L"Publisher"), L"Fixture Publisher");
    std::vector<std::wstring> records = LogRecords(m_target / L"install.log");
    ASSERT_FALSE(records.empty());
    // rfind finds the last space-quote, which opens the value-name part; the logged DisplayName
    // keeps the product name without the suffix.
    EXPECT_EQ(records[0].substr(records[0].rfind(L" \"")), L" \"DisplayName\"=\"EngineRegistrationTest\"");
    // The uninstall link's name also comes from the library, replacing the default one.
    EXPECT_TRUE(ReadLink(Programs() + L"\\Remove Fixture.lnk").Loaded);
}

TEST_F(RegistrationTest, UnknownFolderKindSavesNothing) {
    // Kinds 1 and 3 are values CreateShortcut does not accept; each call must fail.
    for (int kind : {1, 3}) {
        EXPECT_FALSE(CreateShortcut(L"x", m_target / L"pelm.exe", static_cast<ShortcutFolder>(kind), m_request.Product,
                                    m_log));
    }
    // Failing before any record is written means install.log is never even created.
    EXPECT_FALSE(FileExists(m_target / L"install.log"));
}

TEST_F(RegistrationTest, AKeyThatCannotBeCreatedTellsText2003AndWritesNothingElse) {
    // A key name component above 255 characters is refused by the registry.
    m_request.Product.ProductName = std::wstring(300, L'P');
    std::optional<Message> told = Register();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(MessageText(*told), L"Error\xFF1AUnable to Create the registry information!");
    // Register returns the message to its caller instead of showing a box itself.
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "told, not shown";
    EXPECT_FALSE(FileExists(m_target / L"install.log"));
    // The desktop link would carry the 300-character name; its absence shows that registration
    // stopped after the failed key.
    EXPECT_FALSE(FileExists(Folder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + m_request.Product.ProductName + L".lnk"));
}

}  // namespace
