// The real Setup.exe on the laid-out sample medium: a silent installation
// leaves the product that the stand-ins make, and the silent removal (which
// waits for the uninstaller it starts) takes all of it away again. This is what scripts/demo shows, as a test.
#include "tests/e2e/medium_fixture.h"

#include <gtest/gtest.h>
#include <msi.h>
#include <shlobj.h>

#include <string>

namespace {

std::wstring CommonThumbnail() {
    wchar_t common[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES_COMMONX86, nullptr, SHGFP_TYPE_CURRENT, common);
    return std::wstring(common) + L"\\Orvanti\\dwgthumb.dll";
}

// Counts a product as installed only when Windows Installer reports INSTALLSTATE_DEFAULT; any
// other state, including a product code it does not know, reads as not installed.
bool Installed(const wchar_t* productCode) { return MsiQueryProductStateW(productCode) == INSTALLSTATE_DEFAULT; }

// Gives the relative path of a COM class registration, which the test passes to the machine-key
// helpers both to read the server values and to check that the whole key is gone after removal.
std::wstring ClassKey(const wchar_t* clsid) { return std::wstring(L"Software\\Classes\\CLSID\\") + clsid; }

TEST(MediumRoundTrip, SilentInstallationAndSilentRemovalLeaveNothingOfTheProduct) {
    ScratchFolder root(L"roundtrip");
    const std::wstring target = root / L"Orvanti\\Pelmora 2016";
    // The path is quoted so that a medium folder with spaces in it stays one argument of the
    // command line.
    const std::wstring setup = L"\"" + MediumFile(L"Setup.exe") + L"\"";
    driver::RunOptions options;
    options.TimeoutMs = 180000;

    driver::RunResult install = driver::RunAnswering(setup + L" quiet=1 TARGETDIR=\"" + target + L"\"", options);
    ASSERT_TRUE(install.Exited);
    EXPECT_EQ(install.ExitCode, 0u);
    // A silent installation must show no message box at all, so each box that appears is reported
    // as a failure with its text.
    for (const auto& box : install.Boxes) ADD_FAILURE() << "box: " << standin::Narrow(box.Text, CP_UTF8);

    // Every one of these files must be in the target after the installation, including the record
    // file WriteRegister.runs, while uninst.exe must not be.
    for (const wchar_t* file : {L"pelm.exe", L"dwgthumb.dll", L"Setup.exe", L"IntallerRes.dll", L"Setup.ini",
                                L"PUninstall", L"install.log", L"Support\\pelm_global.txt", L"Express\\express_tools.txt",
                                L"Migration\\migrate_tools.txt", L"Samples\\sample_drawings.txt",
                                L"MigrationData\\migration_settings.txt", L"WriteRegister.runs"})
        EXPECT_TRUE(FileExists(target + L"\\" + file)) << standin::Narrow(file, CP_UTF8);
    EXPECT_FALSE(FileExists(target + L"\\uninst.exe"));
    std::wstring configured, server;
    EXPECT_TRUE(standin::ReadMachineString(standin::kConfigKey, L"TARGETDIR", configured));
    EXPECT_EQ(configured, target);
    // A null value name reads the key's default value; for LocalServer32 it must be the quoted
    // path of pelm.exe in the target.
    EXPECT_TRUE(standin::ReadMachineString((ClassKey(standin::kProductClsid) + L"\\LocalServer32").c_str(), nullptr, server));
    EXPECT_EQ(server, L"\"" + target + L"\\pelm.exe\"");
    EXPECT_TRUE(FileExists(CommonThumbnail()));
    EXPECT_TRUE(standin::ReadMachineString((ClassKey(standin::kThumbnailClsid) + L"\\InprocServer32").c_str(), nullptr, server));
    // The two paths are compared in lower case, so a difference only in letter case between the
    // registered server path and the Common Files path does not fail the check.
    EXPECT_EQ(standin::Lower(server), standin::Lower(CommonThumbnail()));
    EXPECT_TRUE(Installed(standin::kCompanionProductCode));
    EXPECT_TRUE(Installed(standin::kMigrationProductCode));

    // The removal waits for the uninstaller it starts, so the uninstaller's
    // final box belongs to the run (a program it started).
    options.Descendants = true;
    // Descendants is set only for the removal, so the uninstaller's final box counts as part of
    // this run and must be the only box.
    driver::RunResult remove = driver::RunAnswering(setup + L" Uninstall=1 TARGETDIR=\"" + target + L"\"", options);
    ASSERT_TRUE(remove.Exited);
    EXPECT_EQ(remove.ExitCode, 0u);
    ASSERT_EQ(remove.Boxes.size(), 1u);
    EXPECT_EQ(remove.Boxes[0].Text, L"Pelmora2016 has been removed from this computer.");
    EXPECT_FALSE(Installed(standin::kCompanionProductCode));
    // No PUninstall.exe process may remain, which shows that the removal waited for the
    // uninstaller before exiting.
    EXPECT_TRUE(ProcessesNamed(L"PUninstall.exe").empty());

    EXPECT_FALSE(standin::FolderExists(target));
    // The parent Orvanti folder must be gone too, not only the product's own folder below it.
    EXPECT_FALSE(standin::FolderExists(root / L"Orvanti"));
    EXPECT_FALSE(FileExists(CommonThumbnail()));
    EXPECT_FALSE(standin::MachineKeyExists(ClassKey(standin::kProductClsid).c_str()));
    EXPECT_FALSE(standin::MachineKeyExists(ClassKey(standin::kThumbnailClsid).c_str()));
    EXPECT_FALSE(standin::MachineKeyExists(standin::kSetupRecordKey));
    EXPECT_FALSE(standin::MachineKeyExists(standin::kProductKey));
    EXPECT_FALSE(Installed(standin::kMigrationProductCode));
}

}  // namespace
