// PUninstall.exe undoes an installation from install.log (every record form
// the setup writes), the packages' manifest and the fixed files and keys of
// the setup, from a copy in a folder of its own under the temporary folder
// (removal) or from the medium (rollback), quietly or with its window.
#include "framework/handles.h"
#include "medium/uninstaller/temporary_copy.h"
#include "tests/common/wait_until.h"
#include "tests/e2e/uninstaller_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace uninstaller_fixture;

bool FolderExists(const std::wstring& path) { return standin::FolderExists(path); }

TEST(MediumUninstaller, QuietRemovalFromATemporaryCopyUndoesEveryRecordAndShowsNothing) {
    InstalledProduct product;
    const std::wstring copy = product.PrepareRemovalFolder();
    // Another deletion waiting for the restart, which the uninstaller must keep.
    const std::wstring other = NewRemovalFolder();
    ASSERT_TRUE(MoveFileExW(other.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    driver::Process uninstaller = driver::Process::Start(product.RemovalCommand(copy, L"/quiet /norestart"));
    ASSERT_TRUE(uninstaller.Started());
    std::vector<std::wstring> windows;
    DWORD code = 99;
    while (!uninstaller.WaitForExit(50, &code)) {
        for (HWND window : uninstaller.Windows()) windows.push_back(driver::ClassName(window));
        ASSERT_TRUE(windows.size() < 100);
    }
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(windows.empty()) << windows.front();
    product.ExpectRemoved();
    // Its own copy goes too, once it has ended, and nothing of it waits for
    // the next restart any more.
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(copy); }, 15000));
    const std::vector<std::wstring> pending = PendingDeletions();
    EXPECT_FALSE(NamesPath(pending, copy));
    EXPECT_FALSE(NamesPath(pending, copy + L"\\PUninstall.exe"));
    EXPECT_TRUE(NamesPath(pending, other));
    WithdrawDeletionAtRestart(other);
    RemoveDirectoryW(other.c_str());
}

TEST(MediumUninstaller, InteractiveRemovalShowsItsWindowAndAFinalMessage) {
    InstalledProduct product;
    const std::wstring copy = product.PrepareRemovalFolder();
    driver::RunOptions options;
    options.Answers = {IDOK};
    driver::RunResult run = driver::RunAnswering(product.RemovalCommand(copy), options);
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_EQ(run.Boxes.size(), 1u);
    EXPECT_EQ(run.Boxes[0].Caption, L"Pelmora2016");  // Text::ProductName of the resource library beside it
    EXPECT_EQ(run.Boxes[0].Text, L"Pelmora2016 has been removed from this computer.");
    ASSERT_FALSE(run.OtherWindows.empty());
    EXPECT_EQ(run.OtherWindows[0], L"PelmoraSampleUninstaller | Pelmora2016 - Uninstall");
    product.ExpectRemoved();
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(copy); }, 15000));
}

TEST(MediumUninstaller, AKilledUninstallerLeavesItsFolderForDeletionAtTheNextRestart) {
    InstalledProduct product;
    const std::wstring copy = product.PrepareRemovalFolder();
    // The setup's mutex, not handed over: the uninstaller waits for it before
    // it changes anything, and is killed meanwhile.
    unique_handle mutex(CreateMutexW(nullptr, TRUE, L"Pelmora2016"));
    ASSERT_TRUE(mutex);
    driver::Process uninstaller = driver::Process::Start(product.RemovalCommand(copy, L"/quiet /norestart"));
    ASSERT_TRUE(uninstaller.Started());
    EXPECT_TRUE(WaitUntil([&] { return NamesPath(PendingDeletions(), copy); }, 15000));
    uninstaller.Kill();

    // Its three files, then the folder (which a restart removes only once empty).
    const std::vector<std::wstring> pending = PendingDeletions();
    std::vector<size_t> order;
    for (const std::wstring& path : {copy + L"\\PUninstall.exe", copy + L"\\install.log",
                                     copy + L"\\IntallerRes.dll", copy}) {
        size_t at = 0;
        while (at < pending.size() && standin::Lower(pending[at]) != standin::Lower(path)) ++at;
        EXPECT_LT(at, pending.size()) << standin::Narrow(path, CP_UTF8);
        order.push_back(at);
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    product.ExpectUntouched();

    // What a restart would do, taken back: the scratch folder goes with the test.
    WithdrawDeletionAtRestart(copy);
    EXPECT_FALSE(NamesPath(PendingDeletions(), copy));
}

TEST(MediumUninstaller, RollbackOfASilentInstallationFindsTheTargetThroughTheSetupRecord) {
    // A silent installation that failed early: the setup record is all that
    // is registered, and an older setup names no TARGETDIR. The installation
    // logs only the folder it creates for the shared thumbnail server; the
    // packages log the target folder they created.
    ScratchFolder root(L"rollback");
    const std::wstring target = root / L"Pelmora2016";
    SetupRecordScope record(target);
    // The entry of an earlier installation into the same folder (a failed
    // repair), which this log does not name: it goes with the installation.
    standin::WriteMachineString(kEntryKey.c_str(), L"InstallLocation", target);
    ASSERT_EQ(RunCommand(L"\"" + MediumFile(L"files\\pelm_global.exe") + L"\" -passive -norestart").ExitCode, 0u);
    CopyInto(MediumFile(L"Setup.exe"), target + L"\\Setup.exe");
    CopyInto(MediumFile(L"PUninstall.exe"), target + L"\\PUninstall");
    const std::wstring common = CommonOrvantiFolder();
    const bool createsCommon = !FolderExists(common);
    std::string log = ReadFileBytes(target + L"\\install.log");
    ASSERT_NE(log.find("created"), std::string::npos);
    if (createsCommon) {
        ASSERT_TRUE(CreateDirectoryW(common.c_str(), nullptr));
        log += Record(L"CreateDirectory: \"" + common + L"\" (0)") + Record(L"CreateDirectory: \"" + common + L"\" created");
    }
    WriteFileBytes(target + L"\\install.log", log);

    // Rollback: the medium's uninstaller with a copy of the log beside it.
    const std::wstring medium = root / L"medium";
    CreateDirectoryW(medium.c_str(), nullptr);
    CopyInto(MediumFile(L"PUninstall.exe"), medium + L"\\PUninstall.exe");
    CopyInto(MediumFile(L"IntallerRes.dll"), medium + L"\\IntallerRes.dll");
    CopyInto(target + L"\\install.log", medium + L"\\install.log");
    ProgramRun run = RunCommand(L"\"" + medium + L"\\PUninstall.exe\" /quiet /norestart");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_FALSE(FolderExists(target));
    if (createsCommon) {
        EXPECT_FALSE(FolderExists(common));
    }
    EXPECT_FALSE(standin::MachineKeyExists(standin::kSetupRecordKey));
    EXPECT_FALSE(standin::MachineKeyExists(kEntryKey.c_str()));
    // The medium keeps its uninstaller.
    EXPECT_TRUE(FileExists(medium + L"\\PUninstall.exe"));
}

TEST(MediumUninstaller, ReadsTheLogInTheAnsiCodePage) {
    // The setup writes records in the ANSI code page, not in UTF-8: a folder
    // and a shortcut with a letter outside ASCII must still be found.
    const std::wstring name = L"Pelmora 2016 \u00C9dition";
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (lossy) GTEST_SKIP() << "the ANSI code page has no \u00C9";
    ScratchFolder root(L"ansi");
    const std::wstring target = root / name;
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    SetupRecordScope record(target);
    const std::wstring link = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + name + L".lnk";
    ASSERT_TRUE(MakeShellLink(link, target + L"\\pelm.exe"));
    const std::string log = Record(L"CreateDirectory: \"" + target + L"\" (0)") +
                            Record(L"CreateDirectory: \"" + target + L"\" created") +
                            Record(L"CreateShortCut: out: \"" + link + L"\", in: \"" + target +
                                   L"\\pelm.exe \", icon: ,0, sw=0, hk=0");
    ASSERT_EQ(log.find('\xC3'), std::string::npos);  // not UTF-8
    const std::wstring copy = root / L"copy";
    CreateDirectoryW(copy.c_str(), nullptr);
    CopyInto(MediumFile(L"PUninstall.exe"), copy + L"\\PUninstall.exe");
    WriteFileBytes(copy + L"\\install.log", log);
    ProgramRun run = RunCommand(L"\"" + copy + L"\\PUninstall.exe\" /quiet /norestart TARGETDIR=\"" + target + L"\"");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_FALSE(FileExists(link));
    EXPECT_FALSE(FolderExists(target));
    DeleteFileW(link.c_str());
}

TEST(MediumUninstaller, WithoutInstallLogBesideItNothingIsRemoved) {
    ScratchFolder root(L"nolog");
    const std::wstring target = root / L"Pelmora2016";
    SetupRecordScope record(target);
    ASSERT_EQ(RunCommand(L"\"" + MediumFile(L"files\\pelm_help.exe") + L"\" -passive -norestart").ExitCode, 0u);
    const std::wstring copy = root / L"copy";
    CreateDirectoryW(copy.c_str(), nullptr);
    CopyInto(MediumFile(L"PUninstall.exe"), copy + L"\\PUninstall.exe");

    ProgramRun quiet = RunCommand(L"\"" + copy + L"\\PUninstall.exe\" /quiet /norestart");
    ASSERT_TRUE(quiet.Ended);
    EXPECT_EQ(quiet.ExitCode, 2u);

    driver::RunOptions options;
    options.Answers = {IDOK};
    driver::RunResult shown = driver::RunAnswering(L"\"" + copy + L"\\PUninstall.exe\" /norestart", options);
    ASSERT_TRUE(shown.Exited);
    EXPECT_EQ(shown.ExitCode, 2u);
    ASSERT_EQ(shown.Boxes.size(), 1u);
    EXPECT_NE(shown.Boxes[0].Text.find(L"install.log was not found"), std::wstring::npos);

    EXPECT_TRUE(FileExists(target + L"\\Help\\pelm_help.htm"));
    EXPECT_TRUE(standin::MachineKeyExists(standin::kSetupRecordKey));
}

TEST(MediumUninstaller, DeletesOnlyWhatIsTheProducts) {
    // A manifest line or a logged uninstaller copy that names a file outside
    // the target folder is not the uninstaller's to delete, nor is an empty
    // folder that someone else made in the target folder.
    ScratchFolder root(L"outside");
    const std::wstring target = root / L"Pelmora2016";
    SetupRecordScope record(target);
    ASSERT_EQ(RunCommand(L"\"" + MediumFile(L"files\\pelm_help.exe") + L"\" -passive -norestart").ExitCode, 0u);
    ASSERT_TRUE(CreateDirectoryW((target + L"\\My Drawings").c_str(), nullptr));
    const std::wstring outside = root / L"precious.txt";
    const std::wstring sibling = root / L"Pelmora2016-old\\keep.txt";
    ASSERT_TRUE(WriteFileBytes(outside, "keep"));
    CreateDirectoryW((root / L"Pelmora2016-old").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(sibling, "keep"));
    standin::AddManifestEntry(target, false, outside);
    standin::AddManifestEntry(target, false, target + L"\\..\\precious.txt");
    standin::AddManifestEntry(target, false, sibling);
    WriteFileBytes(target + L"\\install.log", Record(L"File: wrote 341000 to \"" + target + L"\\..\\precious.txt\""));

    const std::wstring copy = root / L"copy";
    CreateDirectoryW(copy.c_str(), nullptr);
    CopyInto(MediumFile(L"PUninstall.exe"), copy + L"\\PUninstall.exe");
    CopyInto(target + L"\\install.log", copy + L"\\install.log");
    ProgramRun run = RunCommand(L"\"" + copy + L"\\PUninstall.exe\" /quiet /norestart");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 1u);  // records naming what is not the product's were skipped, and that is reported
    EXPECT_TRUE(FileExists(outside));
    EXPECT_TRUE(FileExists(sibling));
    EXPECT_TRUE(FolderExists(target + L"\\My Drawings"));
    EXPECT_FALSE(FileExists(target + L"\\Help\\pelm_help.htm"));
    EXPECT_FALSE(FolderExists(target + L"\\Help"));
}

}  // namespace
