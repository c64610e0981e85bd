// Removal and rollback: which programs start from where with which command
// line, and what stops them. The uninstaller is the recorder fixture.
#include <gtest/gtest.h>

#include "framework/strings.h"
#include "removal/uninstall.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Points the temporary folder of this process (and its children) elsewhere.
class TemporaryFolder {
public:
    // TMP is the first variable GetTempPathW consults, so code under test that asks for the
    // temporary folder gets the scratch folder instead. The previous value is kept so the
    // destructor can put it back.
    explicit TemporaryFolder(const std::wstring& path) {
        wchar_t old[MAX_PATH] = {};
        m_hadOld = GetEnvironmentVariableW(L"TMP", old, MAX_PATH) > 0;
        m_old = old;
        SetEnvironmentVariableW(L"TMP", (path + L"\\").c_str());
    }
    // Passing nullptr deletes the variable, so a process that started without TMP also ends
    // without it.
    ~TemporaryFolder() { SetEnvironmentVariableW(L"TMP", m_hadOld ? m_old.c_str() : nullptr); }

private:
    bool m_hadOld = false;
    std::wstring m_old;
};

// Lists only the names (not full paths) of the immediate subfolders, skipping "." and "..". A
// missing or unreadable folder gives an empty vector rather than an error.
std::vector<std::wstring> SubFolders(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// Members are built in declaration order and destroyed in reverse. So m_tmp can read m_temp's
// path, and TMP is restored before the scratch folder goes away.
class UninstallTest : public ::testing::Test {
protected:
    StateRestorer m_restore;
    ScratchFolder m_target{L"installed"};
    ScratchFolder m_temp{L"tmp"};
    ScratchFolder m_logFolder{L"uninstlog"};
    RecorderLog m_log{m_logFolder / L"recorder.log"};
    TemporaryFolder m_tmp{m_temp.Path()};
    BoxWatcher m_boxes;

    // The recorder stands in for both the product program and the uninstaller. The uninstaller is
    // placed without an extension, yet the tests expect its run as PUninstall.exe from the copy
    // folder. The log's bytes are only compared with its copy.
    void SetUp() override {
        State().TargetDir = m_target.Path();
        FixtureMedium::Place(L"recorder.exe", m_target / L"pelm.exe");
        FixtureMedium::Place(L"recorder.exe", m_target / L"PUninstall");
        WriteFileBytes(m_target / L"install.log", "\r\r\nFile: wrote 341000 to \"x\"");
        WriteFileBytes(m_target / L"IntallerRes.dll", "resource library");
    }
};

// The uninstaller runs asynchronously, so the two runs are awaited for up to 20 seconds. The
// unregister run of pelm.exe comes first; the uninstaller run comes second.
TEST_F(UninstallTest, UnregistersThenStartsTheUninstallerFromANewFolderInTheTemporaryFolder) {
    EXPECT_EQ(UninstallProduct(), 1);
    ASSERT_TRUE(m_log.WaitForRuns(2, 20000));
    std::vector<RecordedRun> runs = m_log.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].CommandLine, L"\"" + m_target.Path() + L"\\pelm.exe\" -UnRegserver -nologo");

    // Exactly one subfolder proves that a single fresh folder was made and that the uninstaller,
    // log and resource library were copied into it.
    std::vector<std::wstring> folders = SubFolders(m_temp.Path());
    ASSERT_EQ(folders.size(), 1u);
    std::wstring folder = m_temp / folders[0];
    EXPECT_EQ(runs[1].Folder, folder);
    // "/norestart" only, also for a silent removal; the shell quotes the program.
    EXPECT_EQ(runs[1].CommandLine, L"\"" + folder + L"\\PUninstall.exe\" /norestart");
    EXPECT_EQ(ReadFileBytes(folder + L"\\install.log"), ReadFileBytes(m_target / L"install.log"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\IntallerRes.dll"), "resource library");
    // Nothing lands in the shared temporary folder itself.
    EXPECT_FALSE(FileExists(m_temp / L"PUninstall.exe"));
    EXPECT_FALSE(FileExists(m_temp / L"install.log"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Two removals record four runs, two each, and must leave two distinct subfolders.
TEST_F(UninstallTest, EachRemovalGetsAFolderOfItsOwn) {
    EXPECT_EQ(UninstallProduct(), 1);
    EXPECT_EQ(UninstallProduct(), 1);
    ASSERT_TRUE(m_log.WaitForRuns(4, 20000));
    EXPECT_EQ(SubFolders(m_temp.Path()).size(), 2u);
}

// One case per file deleted from the target before a removal is attempted.
struct MissingCase {
    const char* Name;
    const wchar_t* File;
    bool Unregisters;      // false: nothing is changed before the refusal
    const wchar_t* Box;    // start of the one box shown, or nullptr for none
};

class UninstallMissingTest : public UninstallTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(UninstallMissingTest, StartsNoUninstallerAndLeavesNoFolderInTheTemporaryFolder) {
    DeleteFileW((m_target / GetParam().File).c_str());
    // WhenOutsideTarget makes the call wait, and a missing file makes it return 0.
    EXPECT_EQ(UninstallProduct(RemovalWait::WhenOutsideTarget), 0);
    // An uninstaller wrongly started would record one run more.
    const size_t expectedRuns = GetParam().Unregisters ? 1u : 0u;
    // Waits for one run more than allowed. For ResourceLibrary, expectedRuns is 1, so a second run
    // within a second fails the test.
    EXPECT_FALSE(m_log.WaitForRuns(expectedRuns + 1, 1000)) << "an uninstaller was started";
    std::vector<std::wstring> runs = m_log.CommandLines();
    if (GetParam().Unregisters) {
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], L"\"" + m_target.Path() + L"\\pelm.exe\" -UnRegserver -nologo");
    } else {
        EXPECT_TRUE(runs.empty());
    }
    EXPECT_TRUE(SubFolders(m_temp.Path()).empty());
    std::vector<SeenBox> boxes = m_boxes.Boxes();
    if (GetParam().Box) {
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 is a starts-with check on the box text.
        EXPECT_EQ(boxes[0].Text.rfind(m_target.Path() + GetParam().Box, 0), 0u);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
}

// A folder without the installation's log or uninstaller is no installation
// of this product (a mistyped TARGETDIR): its registration is left alone.
INSTANTIATE_TEST_SUITE_P(
    Removal, UninstallMissingTest,
    ::testing::Values(MissingCase{"InstallLog", L"install.log", false, L" holds no installation of this product"},
                      MissingCase{"Uninstaller", L"PUninstall", false, L" holds no installation of this product"},
                      MissingCase{"ResourceLibrary", L"IntallerRes.dll", true, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

// Three folders are tried: an empty path, a foreign folder with a same-named program but no log,
// and a path that does not exist. Each is refused with one box, hence three boxes and no runs.
TEST_F(UninstallTest, AnEmptyOrForeignFolderChangesNothing) {
    ScratchFolder foreign{L"foreign"};
    FixtureMedium::Place(L"recorder.exe", foreign / L"pelm.exe");  // a program of the same name, no log
    for (const std::wstring& folder : {std::wstring(), foreign.Path(), foreign / L"missing"}) {
        State().TargetDir = folder;
        EXPECT_EQ(UninstallProduct(RemovalWait::WhenOutsideTarget), 0) << NarrowUtf8(folder);
    }
    EXPECT_FALSE(m_log.WaitForRuns(1, 500)) << "a program was started";
    EXPECT_TRUE(m_log.CommandLines().empty());
    EXPECT_EQ(m_boxes.Boxes().size(), 3u);
}

TEST_F(UninstallTest, WaitingFromOutsideTheFolderReturnsOnlyOnceTheUninstallerHasEnded) {
    EXPECT_EQ(UninstallProduct(RemovalWait::WhenOutsideTarget), 1);
    // No waiting here: the uninstaller's run is recorded before the call returned.
    std::vector<RecordedRun> runs = m_log.Runs();
    ASSERT_EQ(runs.size(), 2u);
    // Both runs are already in the log because this wait mode returns only after the uninstaller
    // has ended.
    EXPECT_NE(runs[1].CommandLine.find(L"PUninstall.exe\" /norestart"), std::wstring::npos);
}

TEST(RemovalWaitRulesTest, OnlyTheCopyInsideTheTargetFolderCannotWait) {
    struct Case {
        const wchar_t* Setup;
        const wchar_t* Target;
        bool Inside;
    };
    // The comparison ignores case and a trailing backslash. A subfolder or parent of the target
    // does not count as inside.
    for (const Case& c : {Case{L"C:\\P\\Pelmora2016", L"C:\\P\\Pelmora2016", true},
                          Case{L"c:\\p\\pelmora2016", L"C:\\P\\Pelmora2016\\", true},
                          Case{L"D:\\medium", L"C:\\P\\Pelmora2016", false},
                          Case{L"C:\\P\\Pelmora2016\\sub", L"C:\\P\\Pelmora2016", false},
                          Case{L"C:\\P", L"C:\\P\\Pelmora2016", false}}) {
        EXPECT_EQ(RunsFromTarget(c.Setup, c.Target), c.Inside) << NarrowUtf8(c.Setup);
    }
    // Only exit code 0 maps to success (1); every other code listed maps to 0.
    EXPECT_EQ(UninstallerOutcome(0), 1);
    for (DWORD code : {1u, 2u, 1603u, 3010u}) EXPECT_EQ(UninstallerOutcome(code), 0) << code;
}

// Without pelm.exe nothing is unregistered, so the uninstaller's run is the first and only one,
// and no box appears.
TEST_F(UninstallTest, AMissingProductProgramIsNoFailure) {
    DeleteFileW((m_target / L"pelm.exe").c_str());
    EXPECT_EQ(UninstallProduct(), 1);
    ASSERT_TRUE(m_log.WaitForRuns(1, 20000));
    EXPECT_NE(m_log.CommandLines()[0].find(L"PUninstall.exe\" /norestart"), std::wstring::npos);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// A pelm.exe holding text cannot start. This yields exactly one box with this fixed text, which
// does not include the product name set above, and the removal still returns 1.
TEST_F(UninstallTest, AProductProgramThatCannotStartShowsTheRegisterFailureAndRemovalGoesOn) {
    State().ProductName = L"Pelmora 2016";
    WriteFileBytes(m_target / L"pelm.exe", "not a program");
    EXPECT_EQ(UninstallProduct(), 1);
    ASSERT_TRUE(m_log.WaitForRuns(1, 20000));
    std::vector<SeenBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, L"pelm.exe,Failed to Register,Please reinstall!");
}

// The medium holds the uninstaller under its .exe name beside where the log copy is expected.
class RollBackTest : public UninstallTest {
protected:
    ScratchFolder m_medium{L"rbmedium"};
    void SetUp() override {
        UninstallTest::SetUp();
        FixtureMedium::Place(L"recorder.exe", m_medium / L"PUninstall.exe");
    }
};

// A rollback starts the medium's uninstaller in the medium's folder with /quiet added. The log is
// copied beside it first, byte for byte.
TEST_F(RollBackTest, StartsTheMediumsUninstallerQuietlyOnACopyOfTheLog) {
    EXPECT_EQ(RollBackFailedInstallFrom(m_medium.Path()), 1);
    ASSERT_TRUE(m_log.WaitForRuns(1, 20000));
    std::vector<RecordedRun> runs = m_log.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].CommandLine, L"\"" + m_medium.Path() + L"\\PUninstall.exe\" /quiet /norestart");
    EXPECT_EQ(runs[0].Folder, m_medium.Path());
    EXPECT_EQ(ReadFileBytes(m_medium / L"install.log"), ReadFileBytes(m_target / L"install.log"));
}

// Exit code 0 yields 1 and exit code 1 yields 0. Either way, waiting removes the log copy, and
// each call records one run.
TEST_F(RollBackTest, WaitingGivesTheUninstallersOutcomeAndRemovesTheLogCopy) {
    for (int code : {0, 1}) {
        SCOPED_TRACE(code);
        FixtureMedium::SetExitCode(m_medium / L"PUninstall.exe", code);
        EXPECT_EQ(RollBackFailedInstallFrom(m_medium.Path(), RollBackWait::UntilDone), code == 0 ? 1 : 0);
        EXPECT_FALSE(FileExists(m_medium / L"install.log"));
    }
    EXPECT_EQ(m_log.Runs().size(), 2u);
}

// First refusal: the copy cannot be written. Second refusal: the target has no log to copy.
// Neither may start the uninstaller.
TEST_F(RollBackTest, ALogThatCannotBeCopiedStartsNothing) {
    // As on a read-only medium, the copy beside the setup cannot be written
    // (here a folder holds its name; Wine overwrites read-only files).
    CreateDirectoryW((m_medium / L"install.log").c_str(), nullptr);
    EXPECT_EQ(RollBackFailedInstallFrom(m_medium.Path()), 0);
    RemoveDirectoryW((m_medium / L"install.log").c_str());
    // And a failed run that left no log at all.
    DeleteFileW((m_target / L"install.log").c_str());
    EXPECT_EQ(RollBackFailedInstallFrom(m_medium.Path()), 0);
    EXPECT_FALSE(m_log.WaitForRuns(1, 1000)) << "an uninstaller was started";
    EXPECT_TRUE(m_log.Runs().empty());
}

// The parent is passed with a trailing backslash, and the result is the full path of a folder that
// now exists.
TEST(UniqueFolderTest, CreatesAFreshFolderEachTime) {
    ScratchFolder parent{L"unique"};
    std::wstring first = CreateUniqueFolder(parent.Path() + L"\\");
    std::wstring second = CreateUniqueFolder(parent.Path() + L"\\");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(parent.Path() + L"\\", 0), 0u);
    EXPECT_TRUE(FileExists(first));
    // The name is 64 random bits, never a counter that someone could create first.
    for (const std::wstring& folder : {first, second}) {
        std::wstring name = folder.substr(folder.rfind(L'\\') + 1);
        // 27 characters are the 11 of "PUninstall." followed by 16 hexadecimal digits, which is 64
        // bits at 4 bits each.
        EXPECT_EQ(name.size(), 27u) << folder;
        EXPECT_EQ(name.rfind(L"PUninstall.", 0), 0u) << folder;
        // Searching from index 11 checks that every character after the prefix is an uppercase hex
        // digit.
        EXPECT_EQ(name.find_first_not_of(L"0123456789ABCDEF", 11), std::wstring::npos) << folder;
    }
    // A parent that does not exist gives an empty string instead of a path.
    EXPECT_TRUE(CreateUniqueFolder(parent / L"missing\\").empty());
}

}  // namespace
