// Removal and rollback: which programs start from where with which command
// line, what is checked before anything changes, and what the log says
// afterwards. The uninstaller is the recorder fixture.
#include <gtest/gtest.h>

#include "app/diagnostic_log.h"
#include "app/setup_record.h"
#include "app/uninstall_entry.h"
#include "engine/plan.h"
#include "engine/removal.h"
#include "engine/screen_messages.h"
#include "engine/uninstaller_run.h"
#include "engine/what_stayed.h"
#include "framework/strings.h"
#include "tests/engine/engine_test_support.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Lists the file names (folders false) or subfolder names (folders true) of a folder, sorted so
// that checks do not depend on enumeration order; a missing folder gives an empty list.
std::vector<std::wstring> Entries(const std::wstring& folder, bool folders) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        // The attribute test yields a bool that is compared with the requested kind, keeping only
        // entries of that kind.
        if (((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folders) names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}
// The uninstaller's folders in `folder` (scratch folders of a test that
// points TMP there land beside them).
std::vector<std::wstring> SubFolders(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const std::wstring& name : Entries(folder, true))
        if (name.rfind(L"PUninstall.", 0) == 0) names.push_back(name);
    return names;
}

// Sets an environment variable of this process (and its children) for the
// life of the object.
class EnvironmentScope {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // string literals.
    EnvironmentScope(const wchar_t* name, const std::wstring& value) : m_name(name) {
        SetEnvironmentVariableW(name, value.c_str());
    }
    // Passing nullptr deletes the variable, whatever value it had before the scope began.
    ~EnvironmentScope() { SetEnvironmentVariableW(m_name, nullptr); }

private:
    const wchar_t* m_name;
};

// An installed product as the installation leaves it, registered under a
// product name of the test's own.
class UninstallTest : public ::testing::Test {
protected:
    ScratchFolder m_target{L"installed"};
    ScratchFolder m_temp{L"tmp"};
    ScratchFolder m_logFolder{L"uninstlog"};
    RecorderLog m_log{m_logFolder / L"recorder.log"};
    // Declared after m_temp, whose path it uses; the tests look for the removal's PUninstall
    // folders in m_temp.
    TemporaryFolder m_tmp{m_temp.Path()};
    BoxWatcher m_boxes;
    // Held by pointer so that single tests can drop the registration early by resetting it.
    std::unique_ptr<RegisteredScope> m_registered;
    ScreenMessages m_screen;
    // Asked for the registered folder, from the test program's folder (not the target).
    RemovalRequest m_request{ProductInfo{.ProductName = L"RemovalTest", .LanguageLower = L"en_us"}, m_target.Path(),
                             BinDir(), RemovalWait::No, false};

    // Sets the wait mode on the shared request before each call, so a later call with no argument
    // goes back to not waiting.
    bool Remove(RemovalWait wait = RemovalWait::No) {
        m_request.Wait = wait;
        return RemoveInstallation(m_request, m_screen);
    }

    void SetUp() override {
        // The recorder stands in for both the product program and the uninstaller, so every start
        // is written to m_log.
        FixtureMedium::Place(L"recorder.exe", m_target / L"pelm.exe");
        FixtureMedium::Place(L"recorder.exe", m_target / L"PUninstall");
        // Any bytes serve as install.log; the tests only check that they are copied unchanged.
        WriteFileBytes(m_target / L"install.log", "\r\r\nFile: wrote 341000 to \"x\"");
        WriteFileBytes(m_target / L"IntallerRes.dll", "resource library");
        // Registers the product for the target folder; TearDown resets it to remove the
        // registration again.
        m_registered = std::make_unique<RegisteredScope>(m_request.Product, m_target.Path());
    }
    void TearDown() override { m_registered.reset(); }

    // Builds the expected uninstaller command line: the copied program, quoted, followed by its
    // parameters.
    std::wstring UninstallerRun(const std::wstring& folder, const std::wstring& parameters) const {
        return L"\"" + folder + L"\\PUninstall.exe\" " + parameters;
    }
};

TEST_F(UninstallTest, UnregistersThenStartsTheUninstallerFromANewFolderInTheTemporaryFolder) {
    EXPECT_TRUE(Remove());
    // Without waiting, removal returns before the started programs finish, so the test waits up to
    // 20 seconds for both runs to be recorded.
    ASSERT_TRUE(m_log.WaitForRuns(2, 20000));
    std::vector<RecordedRun> runs = m_log.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].CommandLine, L"\"" + m_target.Path() + L"\\pelm.exe\" -UnRegserver -nologo");

    // Exactly one new PUninstall folder must appear, and the uninstaller must run from it.
    std::vector<std::wstring> folders = SubFolders(m_temp.Path());
    ASSERT_EQ(folders.size(), 1u);
    std::wstring folder = m_temp / folders[0];
    EXPECT_EQ(runs[1].Folder, folder);
    // "/norestart" and the registered folder; the shell quotes the program.
    EXPECT_EQ(runs[1].CommandLine, UninstallerRun(folder, L"/norestart TARGETDIR=\"" + m_target.Path() + L"\""));
    // install.log and the resource library are copied beside the uninstaller, byte for byte.
    EXPECT_EQ(ReadFileBytes(folder + L"\\install.log"), ReadFileBytes(m_target / L"install.log"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\IntallerRes.dll"), "resource library");
    // Nothing lands in the shared temporary folder itself.
    EXPECT_TRUE(Entries(m_temp.Path(), false).empty());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(UninstallTest, EachRemovalGetsAFolderOfItsOwn) {
    EXPECT_TRUE(Remove());
    EXPECT_TRUE(Remove());
    // Two removals make four runs: one unregister and one uninstaller each.
    ASSERT_TRUE(m_log.WaitForRuns(4, 20000));
    // Each removal made its own folder rather than reusing the first one.
    EXPECT_EQ(SubFolders(m_temp.Path()).size(), 2u);
}

TEST_F(UninstallTest, TheRegisteredFolderIsTheTargetHoweverTargetDirSpellsIt) {
    // Lower-case with a trailing backslash still names the registered folder; the uninstaller must
    // still receive the registered spelling.
    m_request.TargetDir = ToLower(m_target.Path()) + L"\\";
    // The test program runs outside the target, so this call waits and the runs are already
    // recorded when it returns.
    EXPECT_TRUE(Remove(RemovalWait::WhenOutsideTarget));
    std::vector<std::wstring> runs = m_log.CommandLines();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[1].find(L"/norestart TARGETDIR=\"" + m_target.Path() + L"\""), std::wstring::npos)
        << NarrowUtf8(runs[1]);
}

// Refused before any change: no program runs, nothing is made in the
// temporary folder, one box says why.
struct RefusalCase {
    const char* Name;
    std::function<std::wstring(const std::wstring& target, const std::wstring& other)> TargetDir;
    bool Registered;
    const wchar_t* Missing;  // a file taken out of the installation, or nullptr
    std::function<std::wstring(const std::wstring& target, const std::wstring& asked)> Box;
};

// Reuses the installed-product fixture and adds one RefusalCase per instantiated test.
class UninstallRefusalTest : public UninstallTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UninstallRefusalTest, ChangesNothing) {
    const RefusalCase& c = GetParam();
    ScratchFolder other{L"other"};
    // A copy of the installation: the same files, another folder.
    for (const wchar_t* name : {L"pelm.exe", L"PUninstall", L"install.log", L"IntallerRes.dll"})
        CopyFileW((m_target / name).c_str(), (other / name).c_str(), FALSE);
    // Dropping the scope removes the registration before removal is asked.
    if (!c.Registered) m_registered.reset();
    if (c.Missing) DeleteFileW((m_target / c.Missing).c_str());
    m_request.TargetDir = c.TargetDir(m_target.Path(), other.Path());

    EXPECT_FALSE(Remove(RemovalWait::WhenOutsideTarget));

    // Waits half a second for a run that must never come; a recorded start fails the test.
    EXPECT_FALSE(m_log.WaitForRuns(1, 500)) << "a program was started";
    EXPECT_TRUE(SubFolders(m_temp.Path()).empty());
    std::vector<SeenBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the asked folder with trailing backslashes trimmed; for NoFolderAtAll that is
    // an empty string.
    EXPECT_EQ(boxes[0].Text, c.Box(m_target.Path(), TrimRight(m_request.TargetDir, L'\\')));
}

// Case helpers choose which folder the request names: the installed one or the copy.
const auto kTarget = [](const std::wstring& target, const std::wstring&) { return target; };
const auto kOther = [](const std::wstring&, const std::wstring& other) { return other; };
std::wstring NotTheInstalledFolder(const std::wstring& target, const std::wstring& asked) {
    return asked + L" is not the folder in which Pelmora 2016 is installed (" + target +
           L"). Setup removes only the installed product. Nothing was changed.";
}
// Builds the box text for a missing installation file; the captured pointer refers to a string
// literal, so it stays valid.
std::function<std::wstring(const std::wstring&, const std::wstring&)> Incomplete(const wchar_t* file) {
    return [file](const std::wstring& target, const std::wstring&) {
        return L"The installation in " + target + L" is incomplete: " + file +
               L" is missing, and removal needs it. Install Pelmora 2016 into that folder again, then remove it. "
               L"Nothing was changed.";
    };
}

// Each case's Name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Removal, UninstallRefusalTest,
    ::testing::Values(
        RefusalCase{"ACopyOfTheInstallation", kOther, true, nullptr, NotTheInstalledFolder},
        RefusalCase{"AFolderBelowIt", [](const std::wstring& t, const std::wstring&) { return t + L"\\sub"; }, true,
                    nullptr, NotTheInstalledFolder},
        RefusalCase{"NoFolderAtAll", [](const std::wstring&, const std::wstring&) { return std::wstring(); }, true,
                    nullptr, NotTheInstalledFolder},
        RefusalCase{"NothingRegistered", kTarget, false, nullptr,
                    [](const std::wstring&, const std::wstring& asked) {
                        return L"Pelmora 2016 is not installed on this computer, so " + asked +
                               L" is not removed. Nothing was changed.";
                    }},
        RefusalCase{"WithoutInstallLog", kTarget, true, L"install.log", Incomplete(L"install.log")},
        RefusalCase{"WithoutUninstaller", kTarget, true, L"PUninstall", Incomplete(L"PUninstall")},
        RefusalCase{"WithoutResourceLibrary", kTarget, true, L"IntallerRes.dll", Incomplete(L"IntallerRes.dll")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UninstallTest, WaitingFromOutsideTheFolderReturnsOnlyOnceTheUninstallerHasEndedWithItsOutcome) {
    EXPECT_TRUE(Remove(RemovalWait::WhenOutsideTarget));
    // No waiting here: the uninstaller's run is recorded before the call returned.
    std::vector<RecordedRun> runs = m_log.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[1].CommandLine.find(L"PUninstall.exe\" /norestart TARGETDIR="), std::wstring::npos);
    // The recorder started by removal inherits this variable and exits with 1, which counts as
    // failure, so the second removal returns false.
    EnvironmentScope failing(L"RECORDER_EXIT_CODE", L"1");
    EXPECT_FALSE(Remove(RemovalWait::WhenOutsideTarget));
}

// Waiting is impossible only when setup runs from the target folder itself, compared after
// normalizing case, trailing backslashes and "..".
TEST(RemovalWaitRulesTest, OnlyTheCopyInsideTheTargetFolderCannotWait) {
    struct Case {
        const wchar_t* Setup;
        const wchar_t* Target;
        bool Inside;
    };
    for (const Case& c : {Case{L"C:\\P\\Pelmora2016", L"C:\\P\\Pelmora2016", true},
                          Case{L"c:\\p\\pelmora2016", L"C:\\P\\Pelmora2016\\", true},
                          Case{L"C:\\P\\x\\..\\Pelmora2016", L"C:\\P\\Pelmora2016", true},
                          Case{L"D:\\medium", L"C:\\P\\Pelmora2016", false},
                          Case{L"C:\\P\\Pelmora2016\\sub", L"C:\\P\\Pelmora2016", false},
                          Case{L"C:\\P", L"C:\\P\\Pelmora2016", false}}) {
        EXPECT_EQ(RunsFromTarget(c.Setup, c.Target), c.Inside) << NarrowUtf8(c.Setup);
    }
    EXPECT_TRUE(UninstallerSucceeded(0));
    // Only exit code 0 counts as success; every other code listed, including 3010, is a failure.
    for (DWORD code : {1u, 2u, 3u, 1603u, 3010u}) EXPECT_FALSE(UninstallerSucceeded(code)) << code;
    // The trailing backslash is trimmed and the folder is quoted, which keeps a path with spaces
    // together.
    EXPECT_EQ(UninstallerParameters(false, L"C:\\P Q\\Pelmora\\"), L"/norestart TARGETDIR=\"C:\\P Q\\Pelmora\"");
    // The quiet flag comes first, before /norestart.
    EXPECT_EQ(UninstallerParameters(true, L"C:\\P"), L"/quiet /norestart TARGETDIR=\"C:\\P\"");
}

TEST_F(UninstallTest, AMissingProductProgramIsNoFailure) {
    // Without the product program there is nothing to unregister, so only the uninstaller starts
    // and no box appears.
    DeleteFileW((m_target / L"pelm.exe").c_str());
    EXPECT_TRUE(Remove());
    ASSERT_TRUE(m_log.WaitForRuns(1, 20000));
    // The first and only run recorded is the uninstaller's.
    EXPECT_NE(m_log.CommandLines()[0].find(L"PUninstall.exe\" /norestart"), std::wstring::npos);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(UninstallTest, AProductProgramThatCannotStartShowsTheRegisterFailureAndRemovalGoesOn) {
    // The product's name is changed, so it is registered again under that name; otherwise removal
    // would refuse it as not installed.
    m_request.Product.ProductName = L"Pelmora 2016";
    RegisteredScope registered(m_request.Product, m_target.Path());
    // Bytes that are not a program cannot start, so the unregister step fails.
    WriteFileBytes(m_target / L"pelm.exe", "not a program");
    EXPECT_TRUE(Remove());
    // The box does not stop removal: the uninstaller still starts.
    ASSERT_TRUE(m_log.WaitForRuns(1, 20000));
    std::vector<SeenBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, L"pelm.exe,Failed to Register,Please reinstall!");
}

// --- Rollback ------------------------------------------------------------------------

class RollBackTest : public UninstallTest {
protected:
    ScratchFolder m_medium{L"rbmedium"};
    InstallPlan m_plan;
    void SetUp() override {
        UninstallTest::SetUp();
        // The medium carries its own uninstaller and library, which rollback runs and copies
        // instead of the installed ones.
        FixtureMedium::Place(L"recorder.exe", m_medium / L"PUninstall.exe");
        WriteFileBytes(m_medium / L"IntallerRes.dll", "the medium's library");
        m_plan.Request.Product = m_request.Product;
        m_plan.Request.SetupFolder = m_medium.Path();
        m_plan.Request.TargetDir = m_target.Path();
    }
    // The one folder the rollback made in the temporary folder.
    std::wstring RollBackFolder() const {
        std::vector<std::wstring> folders = SubFolders(m_temp.Path());
        return folders.size() == 1 ? m_temp / folders[0] : L"";
    }
};

// The medium is never written to (it may be read-only): the uninstaller, the
// library and the log go to a folder of their own in the temporary folder.
TEST_F(RollBackTest, RunsTheMediumsUninstallerQuietlyFromAFolderOfItsOwnAndWaits) {
    EXPECT_TRUE(RollBack(m_plan));
    // Waited for: the run is recorded by the time the call returned.
    std::vector<RecordedRun> runs = m_log.Runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::wstring folder = RollBackFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(runs[0].Folder, folder);
    EXPECT_EQ(runs[0].CommandLine,
              UninstallerRun(folder, L"/quiet /norestart TARGETDIR=\"" + m_target.Path() + L"\""));
    EXPECT_EQ(ReadFileBytes(folder + L"\\PUninstall.exe"), ReadFileBytes(m_medium / L"PUninstall.exe"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\IntallerRes.dll"), "the medium's library");
    EXPECT_EQ(ReadFileBytes(folder + L"\\install.log"), ReadFileBytes(m_target / L"install.log"));
    // The medium ends up with exactly its two files: rollback added nothing there.
    EXPECT_EQ(Entries(m_medium.Path(), false), (std::vector<std::wstring>{L"IntallerRes.dll", L"PUninstall.exe"}));
}

TEST_F(RollBackTest, GivesTheUninstallersOutcome) {
    // Exit code 3 makes RollBack return false after exactly one run.
    EnvironmentScope failing(L"RECORDER_EXIT_CODE", L"3");
    EXPECT_FALSE(RollBack(m_plan));
    EXPECT_EQ(m_log.Runs().size(), 1u);
}

// A run that stopped before any package made the folder (a failing
// prerequisite) left no install.log, but the setup record and whatever a
// package registered are still to undo: the uninstaller gets an empty log.
TEST_F(RollBackTest, ARunThatLeftNoLogIsRolledBackOnAnEmptyOne) {
    // Removing the whole target simulates a run that stopped before any package created the
    // folder.
    RemoveTree(m_target.Path());
    EXPECT_TRUE(RollBack(m_plan));
    ASSERT_EQ(m_log.Runs().size(), 1u);
    const std::wstring folder = RollBackFolder();
    ASSERT_TRUE(FileExists(folder + L"\\install.log"));
    // The copied log is created empty rather than left out.
    EXPECT_EQ(ReadFileBytes(folder + L"\\install.log"), "");
    EXPECT_FALSE(FileExists(m_target.Path())) << "the rollback makes no target folder";
}

TEST_F(RollBackTest, AMediumWithoutItsUninstallerStartsNothingAndLeavesNoFolder) {
    // Without the medium's uninstaller, rollback fails before it creates a folder or starts
    // anything.
    DeleteFileW((m_medium / L"PUninstall.exe").c_str());
    EXPECT_FALSE(RollBack(m_plan));
    EXPECT_TRUE(SubFolders(m_temp.Path()).empty());
    EXPECT_TRUE(m_log.Runs().empty());
}

// What the uninstaller left is named in the log: the recorder removes nothing.
TEST_F(RollBackTest, TheLogNamesWhatStayed) {
    ScratchFolder logFolder{L"rblog"};
    // The diagnostic log is open during the rollback and is closed before it is read back.
    OpenDiagnosticLog(logFolder / L"setup.log");
    WriteSetupRecord(m_request.Product, m_target.Path(), 1);
    RollBack(m_plan);
    CloseDiagnosticLog();
    // The recorder removes nothing, so the test deletes the setup record itself.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, KEY_WOW64_32KEY, 0);
    const std::string log = ReadFileBytes(logFolder / L"setup.log");
    // One line lists what stayed in order: setup record, Uninstall entry, folder, ending in CR LF.
    const std::string expected = NarrowUtf8(
        L"the rollback left: the setup record HKLM\\SOFTWARE\\Orvanti\\Pelmora\\Pelmora_Setup; the Uninstall entry "
        L"HKLM\\" + UninstallKeyPath(m_request.Product) + L"; the folder " + m_target.Path() + L"\r\n");
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}

TEST(WhatStayedTest, NothingOfAnInstallationThatIsGoneOrEmpty) {
    const ProductInfo product{.ProductName = L"WhatStayedTest", .LanguageLower = L"en_us"};
    ScratchFolder folder{L"stayed"};
    // Clears any setup record left from another test, so only the folder can be reported.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, KEY_WOW64_32KEY, 0);
    // A folder that does not exist and one that is empty both report nothing.
    EXPECT_TRUE(WhatStayed(product, folder / L"gone").empty());
    EXPECT_TRUE(WhatStayed(product, folder.Path()).empty()) << "an empty folder";
    // Only the administrator's log keeps the folder: nothing of the installation.
    OpenDiagnosticLog(folder / L"setup.log");
    LogEvent(L"a line");
    EXPECT_TRUE(WhatStayed(product, folder.Path()).empty());
    WriteFileBytes(folder / L"pelm.exe", "x");
    // One installation file is enough for the folder to be reported.
    EXPECT_EQ(WhatStayed(product, folder.Path()), std::vector<std::wstring>{L"the folder " + folder.Path()});
    CloseDiagnosticLog();
}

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
        // 27 characters: the 11-character "PUninstall." prefix followed by 16 hexadecimal digits.
        EXPECT_EQ(name.size(), 27u) << folder;
        EXPECT_EQ(name.rfind(L"PUninstall.", 0), 0u) << folder;
        // From position 11, the digits after the prefix, only upper-case hexadecimal is allowed.
        EXPECT_EQ(name.find_first_not_of(L"0123456789ABCDEF", 11), std::wstring::npos) << folder;
    }
    // The parent must already exist: under a missing folder the result is an empty string.
    EXPECT_TRUE(CreateUniqueFolder(parent / L"missing\\").empty());
}

}  // namespace
