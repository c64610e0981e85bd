// Whose folder it is: the decision every road makes before it installs into
// or removes a folder, the reader of the registered installation, and what
// counts as a folder's content.
#include "app/registered_installation.h"

#include <gtest/gtest.h>

#include "app/diagnostic_log.h"
#include "framework/strings.h"
#include "tests/app/registry_fixture.h"
#include "tests/common/test_paths.h"

namespace {

struct DecisionCase {
    FolderUse Use;
    bool Registered;
    bool IsRegisteredFolder;
    FolderContent Content;
    Ownership Expected;
};

TEST(FolderUseDecision, OnlyTheRegisteredFolderOrAnUnusedOneWhileNothingIsRegistered) {
    using enum FolderUse;
    using enum FolderContent;
    const DecisionCase cases[] = {
        // Nothing registered: a new or empty folder, never a used one (whatever it holds).
        {Install, false, false, New, Ownership::Accepted},
        {Install, false, false, Empty, Ownership::Accepted},
        {Install, false, false, NotEmpty, Ownership::NotEmpty},
        // Registered: the registered folder again (reinstall, repair), whatever it holds...
        {Install, true, true, NotEmpty, Ownership::Accepted},
        {Install, true, true, Empty, Ownership::Accepted},
        {Install, true, true, New, Ownership::Accepted},
        // ...and no other, not even a new one.
        {Install, true, false, New, Ownership::OtherFolderRegistered},
        {Install, true, false, Empty, Ownership::OtherFolderRegistered},
        {Install, true, false, NotEmpty, Ownership::OtherFolderRegistered},
        // Removal: the registered folder only; its content is not what decides.
        {Remove, true, true, NotEmpty, Ownership::Accepted},
        {Remove, true, true, New, Ownership::Accepted},
        {Remove, true, false, NotEmpty, Ownership::NotTheRegisteredFolder},
        {Remove, true, false, New, Ownership::NotTheRegisteredFolder},
        {Remove, false, false, NotEmpty, Ownership::NothingRegistered},
        {Remove, false, false, New, Ownership::NothingRegistered},
    };
    for (const DecisionCase& c : cases) {
        OwnershipFacts facts{c.Registered, c.IsRegisteredFolder, c.Content};
        EXPECT_EQ(DecideFolderUse(c.Use, facts), c.Expected)
            << (c.Use == Install ? "install" : "remove") << " registered=" << c.Registered
            << " same=" << c.IsRegisteredFolder << " content=" << static_cast<int>(c.Content);
    }
}

class RegisteredInstallationTest : public testing::Test {
protected:
    ProductInfo m_product{.ProductName = L"RegisteredTest", .LanguageLower = L"en_us"};
    UninstallEntryFixture m_entry{L"RegisteredTest", L"en_us"};
    ScratchFolder m_folder{L"registered"};

    ~RegisteredInstallationTest() override { CloseDiagnosticLog(); }
};

// Only the entry's InstallLocation registers the product; its "Platfrom"
// (which start-up reads for the bitness) does not matter here.
TEST_F(RegisteredInstallationTest, TheEntrysInstallLocationIsTheRegisteredFolder) {
    EXPECT_FALSE(ReadRegisteredInstallation(m_product).Registered()) << "no entry";
    ASSERT_TRUE(m_entry.CreateEmpty());
    EXPECT_FALSE(ReadRegisteredInstallation(m_product).Registered()) << "an entry without InstallLocation";
    ASSERT_TRUE(m_entry.SetString(L"InstallLocation", L"C:\\PT\\A\\\\"));
    RegisteredInstallation registered = ReadRegisteredInstallation(m_product);
    EXPECT_TRUE(registered.Registered());
    EXPECT_EQ(registered.Folder, L"C:\\PT\\A");
    ASSERT_TRUE(m_entry.SetString(L"InstallLocation", L""));
    EXPECT_FALSE(ReadRegisteredInstallation(m_product).Registered()) << "an empty InstallLocation";
    ProductInfo other = m_product;
    other.LanguageLower = L"zh_cn";
    ASSERT_TRUE(m_entry.SetString(L"InstallLocation", L"C:\\PT\\A"));
    EXPECT_FALSE(ReadRegisteredInstallation(other).Registered()) << "another language's entry";
}

TEST_F(RegisteredInstallationTest, GathersWhetherItIsTheRegisteredFolderByItsIdentity) {
    const std::wstring installed = m_folder / L"Pelmora 2016";
    ASSERT_TRUE(CreateDirectoryW(installed.c_str(), nullptr));
    const RegisteredInstallation registered{installed};
    struct Case {
        std::wstring Folder;
        bool Same;
    };
    for (const Case& c : {Case{installed, true}, Case{ToLower(installed) + L"\\", true},
                          Case{m_folder / L"x\\..\\Pelmora 2016", true}, Case{m_folder / L"Pelmora 2016 copy", false},
                          Case{m_folder.Path(), false}, Case{L"", false}}) {
        OwnershipFacts facts = GatherOwnershipFacts(c.Folder, registered);
        EXPECT_TRUE(facts.Registered);
        EXPECT_EQ(facts.IsRegisteredFolder, c.Same) << NarrowUtf8(c.Folder);
    }
    EXPECT_FALSE(GatherOwnershipFacts(installed, {}).Registered);
    EXPECT_FALSE(GatherOwnershipFacts(installed, {}).IsRegisteredFolder);
}

// The administrator's LOG (and the Windows Installer logs beside it) inside
// the folder leaves it empty; anything else, even an empty sub-folder or a
// log named install.log, makes it used.
TEST_F(RegisteredInstallationTest, ContentIgnoresOnlyTheAdministratorsLog) {
    const std::wstring folder = m_folder / L"target";
    EXPECT_EQ(ContentOf(folder), FolderContent::New);
    ASSERT_TRUE(WriteFileBytes(m_folder / L"afile", "x"));
    EXPECT_EQ(ContentOf(m_folder / L"afile"), FolderContent::New) << "a file is no folder";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(ContentOf(folder), FolderContent::Empty);
    ASSERT_TRUE(WriteFileBytes(folder + L"\\setup.log", "log"));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\setup.log.msxml6.msi.log", "log"));
    EXPECT_EQ(ContentOf(folder), FolderContent::NotEmpty) << "no log open: somebody's files";
    OpenDiagnosticLog(folder + L"\\setup.log");
    EXPECT_EQ(ContentOf(folder), FolderContent::Empty);
    ASSERT_TRUE(WriteFileBytes(folder + L"\\install.log", ""));
    EXPECT_EQ(ContentOf(folder), FolderContent::NotEmpty);
    DeleteFileW((folder + L"\\install.log").c_str());
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\sub").c_str(), nullptr));
    EXPECT_EQ(ContentOf(folder), FolderContent::NotEmpty);
    // The same log name in another folder is somebody else's file.
    OpenDiagnosticLog(m_folder / L"setup.log");
    RemoveDirectoryW((folder + L"\\sub").c_str());
    EXPECT_EQ(ContentOf(folder), FolderContent::NotEmpty);
}

}  // namespace
