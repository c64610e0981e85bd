// The installation on a medium of fixture programs, as the wizard's job and
// as the silent road run it: which programs run in which order with which
// command lines, the page notices, the files left in the target folder, and
// where each road stops.
#include <gtest/gtest.h>

#include "app/setup_record.h"
#include "app/uninstall_entry.h"
#include "engine/install_job.h"
#include "engine/install_messages.h"
#include "engine/detect.h"
#include "engine/silent_roads.h"
#include "framework/handles.h"
#include "framework/strings.h"
#include "tests/engine/engine_test_support.h"

namespace {

class InstallSequenceTest : public ::testing::Test {
protected:
    FixtureMedium m_medium;
    ScratchFolder m_target{L"target"};
    RecorderLog m_log{m_medium.Folder() + L"\\recorder.log"};
    BoxWatcher m_boxes;
    NoticeCollector m_page;
    ProductInfo m_product = TestProduct(L"EngineSequenceTest", L"EngineTests");
    InstallRequest m_request =
        TestRequest(InstallRoad::Wizard, InstallMode::Install, m_product, m_medium.Folder(), m_target.Path());
    InstallPlan m_plan;

    void SetUp() override {
        // What the product packages would leave in the target folder.
        FixtureMedium::Place(L"recorder.exe", m_target / L"pelm.exe");
        FixtureMedium::Place(L"regprobe.dll", m_target / L"dwgthumb.dll");
        WriteFileBytes(m_target / L"uninst.exe", "left by an older product");
    }
    void TearDown() override {
        RemoveRegistration(m_product);
        RemoveTree(CommonOrvantiFolder());
    }

    void AddFeature(const std::wstring& package, int check) {
        FeatureRecord feature;
        feature.Name = L"feature";
        feature.Package = package;
        feature.Check = check;
        m_request.Features.push_back(feature);
    }

    // The runs of the fixtures, with the medium, target and common folders
    // written as <M>, <T> and <C>.
    std::vector<std::wstring> Runs() const {
        std::vector<std::wstring> runs;
        for (std::wstring line : m_log.CommandLines()) {
            line = ReplaceAll(line, m_medium.Folder(), L"<M>");
            line = ReplaceAll(line, m_target.Path(), L"<T>");
            line = ReplaceAll(line, CommonOrvantiFolder(), L"<C>");
            runs.push_back(line);
        }
        return runs;
    }
    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const SeenBox& box : m_boxes.Boxes()) texts.push_back(ReplaceAll(box.Text, m_medium.Folder(), L"<M>"));
        return texts;
    }
    // The wizard's job, planned and run as the progress page and the install thread do.
    std::vector<UINT> RunJob() {
        m_plan = PlanAndLog(m_request);
        RunInstallJob(m_plan, m_page.Window());
        m_page.Drain();
        return m_page.Notices();
    }
    // Every step of the plan is over: the progress bar's total.
    size_t PlannedSteps() const { return m_plan.Steps.size(); }
    // The product's Uninstall entry is there, and install.log ends with the
    // record of the uninstaller's copy, which the uninstaller reads last.
    void ExpectRegisteredWithItsRecords() const {
        unique_hkey key;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(m_product).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                                key.put()),
                  ERROR_SUCCESS);
        std::vector<std::wstring> records = LogRecords(m_target / L"install.log");
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back(), L"File: wrote 341000 to \"" + m_target.Path() + L"\\PUninstall\"");
    }
    // The rollback's uninstaller (the recorder) run, from the medium, as Runs() shows it.
    const std::wstring kRollBackRun = L"/quiet /norestart TARGETDIR=\"<T>\"";
    size_t RollBacks() const {
        size_t count = 0;
        for (const std::wstring& run : Runs()) count += run.find(L"\\PUninstall.exe\" " + kRollBackRun) != std::wstring::npos;
        return count;
    }
};

const std::wstring kPassive = L" -passive -norestart";
const std::wstring kQuiet = L" -q -norestart";

std::vector<std::wstring> Concat(std::initializer_list<std::vector<std::wstring>> parts) {
    std::vector<std::wstring> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<std::wstring> kMainPackagesBefore = {L"\"<M>\\files\\pelm_global.exe\"" + kPassive,
                                                       L"\"<M>\\files\\pelm_local.exe\"" + kPassive};
const std::vector<std::wstring> kMainPackagesAfter = {L"\"<M>\\files\\pelm_help.exe\"" + kPassive,
                                                      L"\"<M>\\files\\pelm_encryption.exe\"" + kPassive,
                                                      L"regsvr32 \"<C>\\dwgthumb.dll\" -s",
                                                      L"\"<T>\\pelm.exe\" -Regserver -nologo"};

// --- Bitness ------------------------------------------------------------------

struct BitnessCase {
    const char* Name;
    int Is64BitPackage;
    int Is64BitSystem;
    std::vector<std::wstring> Prerequisites;
    const wchar_t* AbsentMsi;  // removed from the medium: running it would show a box
    size_t Steps;              // without the Windows Installer update
};

class BitnessTest : public InstallSequenceTest, public ::testing::WithParamInterface<BitnessCase> {};

TEST_P(BitnessTest, RunsThePrerequisitesOfItsCombinationAndEveryStepOfThePlan) {
    const BitnessCase& c = GetParam();
    m_request.Product.Is64BitPackage = c.Is64BitPackage;
    m_request.Is64BitSystem = c.Is64BitSystem == 1;
    DeleteFileW(m_medium.Msi(c.AbsentMsi).c_str());

    std::vector<UINT> notices = RunJob();

    EXPECT_EQ(Runs(), Concat({c.Prerequisites, kMainPackagesBefore, kMainPackagesAfter}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Every notice the job posts, tied to the plan the page takes its total
    // from: the start, a started and a finished notice for each step of the
    // plan, the end. The bar (one step for each finished notice) ends full.
    std::vector<UINT> expected{WM_INSTALL_STARTED};
    for (size_t step = 0; step < PlannedSteps(); ++step) {
        expected.push_back(WM_PACKAGE_STARTED);
        expected.push_back(WM_PACKAGE_FINISHED);
    }
    expected.push_back(WM_INSTALL_FINISHED);
    EXPECT_EQ(NoticeNames(notices), NoticeNames(expected));
    EXPECT_EQ(PlannedSteps(), c.Steps + (DetectMachine().WindowsInstallerRegistered ? 0u : 1u));
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, BitnessTest,
    ::testing::Values(
        BitnessCase{"Product32OnSystem64", 0, 1,
                    {L"\"<M>\\Msi\\vcredist_x86_10.exe\"" + kQuiet, L"\"<M>\\Msi\\vcredist_x64_10.exe\"" + kQuiet},
                    L"msxml6_x64.msi", 3 + 4 + 5},
        BitnessCase{"Product64OnSystem64", 1, 1, {L"\"<M>\\Msi\\vcredist_x64_10.exe\"" + kQuiet}, L"msxml6.msi", 2 + 4 + 5},
        BitnessCase{"Product32OnSystem32", 0, 0, {L"\"<M>\\Msi\\vcredist_x86_10.exe\"" + kQuiet}, L"msxml6_x64.msi", 2 + 4 + 5}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- Features -------------------------------------------------------------------

TEST_F(InstallSequenceTest, FeatureEntriesEndingInLowerCaseExeRunAsProgramsTheRestThroughWindowsInstaller) {
    FixtureMedium::Place(L"recorder.exe", m_medium.Files(L"a.exe"));
    FixtureMedium::Place(L"fixture_ok.msi", m_medium.Msi(L"b.msi"));
    FixtureMedium::Place(L"fixture_ok.msi", m_medium.Msi(L"c.EXE"));
    FixtureMedium::Place(L"recorder.exe", m_medium.Files(L"c.EXE"));  // recorded if wrongly run as a program
    AddFeature(L"a.exe;b.msi;c.EXE", 1);

    RunJob();

    std::vector<std::wstring> runs = Runs();
    ASSERT_GE(runs.size(), 5u);
    EXPECT_EQ(runs[4], L"\"<M>\\files\\a.exe\"" + kPassive);
    EXPECT_EQ(runs[5], L"\"<M>\\files\\pelm_help.exe\"" + kPassive);
    EXPECT_EQ(static_cast<size_t>(m_page.Count(WM_PACKAGE_FINISHED)), PlannedSteps());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

struct FeatureListCase {
    const char* Name;
    const wchar_t* Package;
    int Check;
    std::vector<std::wstring> ExtraRuns;
    std::vector<std::wstring> Boxes;
};

class FeatureListTest : public InstallSequenceTest, public ::testing::WithParamInterface<FeatureListCase> {};

TEST_P(FeatureListTest, WalksTheListAndWritesEveryCheckBack) {
    const FeatureListCase& c = GetParam();
    FixtureMedium::Place(L"recorder.exe", m_medium.Files(L"a.exe"));
    AddFeature(c.Package, c.Check);
    AddFeature(L"a.exe", 0);

    std::vector<UINT> notices = RunJob();

    EXPECT_EQ(Runs(), Concat({{L"\"<M>\\Msi\\vcredist_x86_10.exe\"" + kQuiet, L"\"<M>\\Msi\\vcredist_x64_10.exe\"" + kQuiet},
                              kMainPackagesBefore, c.ExtraRuns, kMainPackagesAfter}));
    EXPECT_EQ(BoxTexts(), c.Boxes);
    EXPECT_EQ(notices.back(), WM_INSTALL_FINISHED);
    EXPECT_EQ(static_cast<size_t>(m_page.Count(WM_PACKAGE_FINISHED)), PlannedSteps());
    std::wstring ini = m_target / L"Setup.ini";
    EXPECT_EQ(GetPrivateProfileIntW(L"sub1", L"check", -1, ini.c_str()), c.Check);
    EXPECT_EQ(GetPrivateProfileIntW(L"sub2", L"check", -1, ini.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, FeatureListTest,
    ::testing::Values(
        FeatureListCase{"TrailingSemicolon", L"a.exe;", 1, {L"\"<M>\\files\\a.exe\"" + kPassive}, {}},
        FeatureListCase{"Check2IsNotInstalled", L"a.exe", 2, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InstallSequenceTest, ALeadingSemicolonMakesOneMissingEntryThatFailsTheJob) {
    FixtureMedium::Place(L"recorder.exe", m_medium.Files(L"a.exe"));
    AddFeature(L";a.exe", 1);

    std::vector<UINT> notices = RunJob();

    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"File :'<M>\\files\\;a.exe' does not exist!",
                                                     L";a.exe,Failed to install,Please reinstall!"}));
    EXPECT_EQ(notices.back(), WM_INSTALL_FAILED) << NoticeNames(notices);
    EXPECT_EQ(m_page.Count(WM_INSTALL_FINISHED), 0);
    // The two runtimes and the two first main packages, then the engine's rollback.
    ASSERT_EQ(Runs().size(), 5u);
    EXPECT_NE(Runs().back().find(L"\\PUninstall.exe\" " + kRollBackRun), std::wstring::npos);
    EXPECT_FALSE(FileExists(m_target / L"Setup.exe"));
}

// A Windows Installer feature package fails its step as an executable does:
// the runner's box, the failure notice, WM_INSTALL_FAILED, nothing after it.
struct FeaturePackageCase {
    const char* Name;
    const wchar_t* Entry;
    const char* Content;  // nullptr: the file is missing
};

class FeaturePackageFailureTest : public InstallSequenceTest,
                                  public ::testing::WithParamInterface<FeaturePackageCase> {};

TEST_P(FeaturePackageFailureTest, FailsTheJobLikeAnyPackage) {
    const FeaturePackageCase& c = GetParam();
    if (c.Content) ASSERT_TRUE(WriteFileBytes(m_medium.Msi(c.Entry), c.Content));
    AddFeature(c.Entry, 1);

    std::vector<UINT> notices = RunJob();

    EXPECT_EQ(notices.back(), WM_INSTALL_FAILED) << NoticeNames(notices);
    EXPECT_EQ(m_page.Count(WM_INSTALL_FINISHED), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"Msi Install Failed!",
                                                     std::wstring(c.Entry) + L",Failed to install,Please reinstall!"}));
    // The two runtimes and the two first main packages, then the engine's rollback.
    ASSERT_EQ(Runs().size(), 5u);
    EXPECT_NE(Runs().back().find(L"\\PUninstall.exe\" " + kRollBackRun), std::wstring::npos);
    EXPECT_FALSE(FileExists(m_target / L"Setup.exe"));
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, FeaturePackageFailureTest,
    ::testing::Values(FeaturePackageCase{"Missing", L"samples.msi", nullptr},
                      FeaturePackageCase{"Empty", L"samples.msi", ""},
                      FeaturePackageCase{"NotAPackage", L"samples.msi", "MZ truncated"},
                      // One empty entry: not an executable, so Windows Installer is
                      // asked for the Msi folder itself.
                      FeaturePackageCase{"EmptyEntry", L"", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- Failures -------------------------------------------------------------------

TEST_F(InstallSequenceTest, AMissingFirstPrerequisiteGivesStartedPackageStartedFailed) {
    DeleteFileW(m_medium.Msi(L"vcredist_x86_10.exe").c_str());
    std::vector<UINT> notices = RunJob();
    if (DetectMachine().WindowsInstallerRegistered) {
        EXPECT_EQ(NoticeNames(notices), L"INSTALL_STARTED PACKAGE_STARTED INSTALL_FAILED");
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"File :'<M>\\Msi\\vcredist_x86_10.exe' does not exist!",
                                                     L"vcredist_x86_10.exe,Failed to install,Please reinstall!"}));
    // Nothing ran but the rollback: the folder page had written the setup record.
    EXPECT_EQ(Runs().size(), 1u);
    EXPECT_EQ(RollBacks(), 1u);
}

TEST_F(InstallSequenceTest, ANewInstallationFromAMediumWithoutItsUninstallerInstallsNothing) {
    DeleteFileW((m_medium.Folder() + L"\\PUninstall.exe").c_str());
    std::vector<UINT> notices = RunJob();
    EXPECT_EQ(NoticeNames(notices), L"INSTALL_STARTED INSTALL_FAILED");
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"File :'<M>\\PUninstall.exe' does not exist!",
                                                     L"PUninstall.exe,Failed to install,Please reinstall!"}));
    EXPECT_TRUE(Runs().empty());
    // Modify and Repair run from the installed copy, which has no PUninstall.exe.
    m_boxes.Clear();
    m_page.Clear();
    m_request.Mode = InstallMode::Repair;
    EXPECT_EQ(RunJob().back(), WM_INSTALL_FINISHED);
}

TEST_F(InstallSequenceTest, AFailingMsxml6DoesNotStopTheInteractiveJob) {
    FixtureMedium::Place(L"fixture_fail.msi", m_medium.Msi(L"msxml6.msi"));
    std::vector<UINT> notices = RunJob();
    EXPECT_EQ(notices.back(), WM_INSTALL_FINISHED);
    // Its step is over all the same: the bar still reaches the plan's end.
    EXPECT_EQ(static_cast<size_t>(m_page.Count(WM_PACKAGE_FINISHED)), PlannedSteps());
    EXPECT_EQ(Runs().size(), 2u + kMainPackagesBefore.size() + kMainPackagesAfter.size());
}

TEST_F(InstallSequenceTest, AMissingConfigurationToolInModifyFailsBeforeTheUninstallEntry) {
    m_request.Mode = InstallMode::Modify;
    DeleteFileW(m_medium.Files(L"WriteRegister.exe").c_str());
    std::vector<UINT> notices = RunJob();
    EXPECT_EQ(notices.back(), WM_INSTALL_FAILED);
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[1], L"WriteRegister.exe,Failed to install,Please reinstall!");
    unique_hkey key;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(m_product).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.put()),
              ERROR_SUCCESS);
}

TEST_F(InstallSequenceTest, AProductProgramThatCannotStartFailsWithTheRegisterNotice) {
    WriteFileBytes(m_target / L"pelm.exe", "not a program");
    std::vector<UINT> notices = RunJob();
    EXPECT_EQ(notices.back(), WM_INSTALL_FAILED);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"pelm.exe,Failed to Register,Please reinstall!"});
    // Everything before the step stays: the copies were made.
    EXPECT_TRUE(FileExists(m_target / L"PUninstall"));
    unique_hkey key;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(m_product).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.put()),
              ERROR_SUCCESS);
}

// --- Success ----------------------------------------------------------------------

TEST_F(InstallSequenceTest, ModifyRunsTheConfigurationToolAndWritesClassicBack) {
    m_request.Mode = InstallMode::Modify;
    m_request.Classic = 1;
    std::vector<UINT> notices = RunJob();
    EXPECT_EQ(notices.back(), WM_INSTALL_FINISHED);
    EXPECT_EQ(Runs().back(),
              L"\"<M>\\files\\WriteRegister.exe\" lang=zh-cn TARGETDIR=\"<T>\" PRODUCTNAME=\"EngineSequenceTest\" "
              L"VERSION=16.0 PLATFROM=x86 NUM=1 WorkspaceName=0 -q");
    EXPECT_EQ(GetPrivateProfileIntW(L"SETUP", L"CLASSIC", -1, (m_target / L"Setup.ini").c_str()), 1);
}

TEST_F(InstallSequenceTest, ANewInstallationLeavesTheSetupFilesAndRegistersTheProduct) {
    std::vector<UINT> notices = RunJob();
    ASSERT_EQ(notices.back(), WM_INSTALL_FINISHED);
    EXPECT_EQ(ReadFileBytes(m_target / L"Setup.exe"), "setup program");
    EXPECT_EQ(ReadFileBytes(m_target / L"IntallerRes.dll"), "resource library");
    EXPECT_EQ(ReadFileBytes(m_target / L"PUninstall"), ReadFileBytes(FixturePath(L"recorder.exe")));
    EXPECT_FALSE(FileExists(m_target / L"PUninstall.exe"));
    EXPECT_FALSE(FileExists(m_target / L"uninst.exe"));
    EXPECT_TRUE(FileExists(CommonOrvantiFolder() + L"\\dwgthumb.dll"));
    EXPECT_EQ(GetPrivateProfileIntW(L"SETUP", L"CLASSIC", -1, (m_target / L"Setup.ini").c_str()), -1);
    ExpectRegisteredWithItsRecords();
}

// --- Silent form ---------------------------------------------------------------------

// The target already holds what the product packages leave there, so it is
// the registered installation's folder (the silent form refuses any other
// folder that is not empty); the medium carries a real resource library.
class SilentInstallTest : public InstallSequenceTest {
protected:
    ScratchFolder m_temp{L"silenttmp"};
    TemporaryFolder m_tmp{m_temp.Path()};
    std::unique_ptr<RegisteredScope> m_registered;

    void SetUp() override {
        InstallSequenceTest::SetUp();
        CopyFileW((BinDir() + L"\\IntallerRes.dll").c_str(), (m_medium.Folder() + L"\\IntallerRes.dll").c_str(), FALSE);
        m_registered = std::make_unique<RegisteredScope>(m_product, m_target.Path());
    }
    void TearDown() override {
        m_registered.reset();
        InstallSequenceTest::TearDown();
    }

    // The silent road as start-up resolves it: the command line's keys and a
    // Setup.ini whose folder is `defaultFolder` (the target, unless given).
    SilentOutcome RunSilent(const CommandLineMap& keys, const std::wstring& defaultFolder = L"") {
        SetupIni medium;
        medium.Product = m_product;
        medium.TargetDir = defaultFolder.empty() ? m_target.Path() : defaultFolder;
        medium.Features = m_request.Features;
        CommandLine commandLine;
        commandLine.Map = keys;
        return RunSilentInstall(ResolveSetupRequest(commandLine, m_medium.Folder(), medium, true, InstalledProduct{}));
    }
};

TEST_F(SilentInstallTest, TargetDirLosesItsQuotesAndTrailingBackslashesAndTheRunEndsInTheTarget) {
    SilentOutcome result =
        RunSilent({{L"quiet", L"1"}, {L"TARGETDIR", L"\"" + m_target.Path() + L"\\\\\""}}, L"C:\\somewhere else");
    EXPECT_EQ(result, SilentOutcome::Done);
    EXPECT_EQ(RollBacks(), 0u);
    EXPECT_EQ(Runs(), Concat({{L"\"<M>\\Msi\\vcredist_x86_10.exe\"" + kQuiet, L"\"<M>\\Msi\\vcredist_x64_10.exe\"" + kQuiet},
                              kMainPackagesBefore, kMainPackagesAfter,
                              {L"\"<M>\\files\\WriteRegister.exe\" lang=zh-cn TARGETDIR=\"<T>\" "
                               L"PRODUCTNAME=\"EngineSequenceTest\" VERSION=16.0 PLATFROM=x86 NUM=1 WorkspaceName=1 -q"}}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The four copies, the uninstaller without extension, and no uninst.exe.
    for (const wchar_t* name : {L"Setup.exe", L"IntallerRes.dll", L"PUninstall", L"Setup.ini"}) {
        EXPECT_TRUE(FileExists(m_target / name)) << name;
    }
    EXPECT_FALSE(FileExists(m_target / L"PUninstall.exe"));
    EXPECT_FALSE(FileExists(m_target / L"uninst.exe"));
    // The medium's selections stay as they were; the product is registered
    // as the interactive job registers it, with the records the uninstaller reads.
    EXPECT_EQ(ReadFileBytes(m_target / L"Setup.ini"), ReadFileBytes(m_medium.Folder() + L"\\Setup.ini"));
    ExpectRegisteredWithItsRecords();
    // The setup record names the folder before the packages run.
    unique_hkey record;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, 0, KEY_READ | KEY_WOW64_32KEY, record.put()),
              ERROR_SUCCESS);
    wchar_t path[MAX_PATH] = {};
    DWORD size = sizeof(path);
    RegQueryValueExW(record.get(), L"path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    EXPECT_EQ(std::wstring(path), m_target.Path());
}

struct NumCase {
    const char* Name;
    const wchar_t* Num;
    bool Registers;
};

class SilentNumTest : public SilentInstallTest, public ::testing::WithParamInterface<NumCase> {};

TEST_P(SilentNumTest, TheProductRegistersItselfOnlyForNum1Or44) {
    EXPECT_EQ(RunSilent({{L"NUM", GetParam().Num}}), SilentOutcome::Done);
    bool registered = false;
    for (const std::wstring& run : Runs()) registered |= run == L"\"<T>\\pelm.exe\" -Regserver -nologo";
    EXPECT_EQ(registered, GetParam().Registers);
    EXPECT_NE(Runs().back().find(std::wstring(L" NUM=") + std::to_wstring(_wtoi(GetParam().Num)) + L" "),
              std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Silent, SilentNumTest,
                         ::testing::Values(NumCase{"Num7", L"7", false}, NumCase{"Num44", L"44", true},
                                           NumCase{"Num1", L"1", true}, NumCase{"NotANumber", L"x", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SilentInstallTest, AFailingMsxml6StopsTheSilentRunWithoutTheSetupsFailureBox) {
    FixtureMedium::Place(L"fixture_fail.msi", m_medium.Msi(L"msxml6.msi"));
    EXPECT_EQ(RunSilent({{L"quiet", L"1"}}), SilentOutcome::Failed);
    // The two runtimes, nothing after the package, then the rollback.
    std::vector<std::wstring> runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NE(runs[2].find(L"\\PUninstall.exe\" " + kRollBackRun), std::wstring::npos) << NarrowUtf8(runs[2]);
    // msxml6.msi is exempt from "Msi Install Failed!": the only box is the
    // package's own message, which Windows Installer's basic interface shows
    // once the run's first installer message has switched it on.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"This fixture package always refuses to install."});
    EXPECT_FALSE(FileExists(m_target / L"Setup.exe"));
    // Stopped after the setup record was written: rolled back once.
    EXPECT_EQ(RollBacks(), 1u);
}

TEST_F(SilentInstallTest, AMissingPackageStopsWithTheRunnersMessageOnly) {
    DeleteFileW(m_medium.Files(L"pelm_local.exe").c_str());
    EXPECT_EQ(RunSilent({{L"quiet", L"1"}}), SilentOutcome::Failed);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"File :'<M>\\files\\pelm_local.exe' does not exist!"});
    EXPECT_EQ(Runs().size(), 4u);
    EXPECT_EQ(RollBacks(), 1u);
}

// A feature package that Windows Installer refuses stops the silent run,
// which is rolled back like any other failure.
TEST_F(SilentInstallTest, AFailingFeaturePackageStopsAndRollsBack) {
    AddFeature(L"samples.msi", 1);
    FixtureMedium::Place(L"fixture_fail.msi", m_medium.Msi(L"samples.msi"));
    EXPECT_EQ(RunSilent({{L"quiet", L"1"}}), SilentOutcome::Failed);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Msi Install Failed!"});
    std::vector<std::wstring> runs = Runs();
    ASSERT_EQ(runs.size(), 5u);  // runtimes, two main packages, the rollback
    EXPECT_NE(runs[4].find(kRollBackRun), std::wstring::npos) << NarrowUtf8(runs[4]);
    EXPECT_EQ(RollBacks(), 1u);
}

// Nothing of the medium may be missing or unusable once the first change is
// made: its uninstaller and its resource library are checked before.
TEST_F(SilentInstallTest, AMediumWithoutAUsableLibraryIsRefusedBeforeAnyChange) {
    const std::wstring library = m_medium.Folder() + L"\\IntallerRes.dll";
    struct Case {
        const char* Name;
        const char* Content;  // nullptr: missing
        const wchar_t* Text;
    };
    for (const Case& c : {Case{"missing", nullptr, L"The resource library '<M>\\IntallerRes.dll' is missing."},
                          Case{"damaged", "not a library", L"The resource library '<M>\\IntallerRes.dll' is damaged"}}) {
        SCOPED_TRACE(c.Name);
        m_boxes.Clear();
        DeleteFileW(library.c_str());
        if (c.Content) ASSERT_TRUE(WriteFileBytes(library, c.Content));
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, KEY_WOW64_32KEY, 0);
        EXPECT_EQ(RunSilent({{L"quiet", L"1"}}), SilentOutcome::Refused);
        EXPECT_TRUE(Runs().empty());
        unique_hkey record;
        EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, 0, KEY_READ | KEY_WOW64_32KEY, record.put()),
                  ERROR_SUCCESS);
        std::vector<std::wstring> boxes = BoxTexts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind(c.Text, 0), 0u) << NarrowUtf8(boxes[0]);
    }
}

struct RefusedTargetCase {
    const char* Name;
    const wchar_t* Value;
    const wchar_t* Text;
};

class SilentRefusedTargetTest : public SilentInstallTest, public ::testing::WithParamInterface<RefusedTargetCase> {};

TEST_P(SilentRefusedTargetTest, IsRefusedBeforeAnythingChanges) {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, KEY_WOW64_32KEY, 0);
    EXPECT_EQ(RunSilent({{L"TARGETDIR", GetParam().Value}, {L"NUM", L"44"}}), SilentOutcome::Refused);
    EXPECT_TRUE(Runs().empty()) << "nothing changed, nothing to undo";
    unique_hkey record;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, 0, KEY_READ | KEY_WOW64_32KEY, record.put()),
              ERROR_SUCCESS);
    std::vector<SeenBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text.substr(0, wcslen(GetParam().Text)), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Silent, SilentRefusedTargetTest,
    ::testing::Values(RefusedTargetCase{"Relative", L"Program Files\\P", L"Path input error"},
                      RefusedTargetCase{"DriveRelative", L"C:P", L"Path input error"},
                      RefusedTargetCase{"QuoteInside", L"\"C:\\a\"b\"", L"Invalid characters in path name."},
                      RefusedTargetCase{"Star", L"C:\\a*b", L"Invalid characters in path name."},
                      RefusedTargetCase{"SecondColon", L"C:\\a:b", L"Invalid characters in path name."},
                      RefusedTargetCase{"DotsToTheRoot", L"C:\\ProgramData\\..", L"The software is not installed on the disk root"},
                      RefusedTargetCase{"DeviceName", L"C:\\CON\\x", L"The path contains a name that Windows reserves"},
                      RefusedTargetCase{"TrailingDot", L"C:\\Pelmora.", L"A folder name in the path ends in a dot"},
                      RefusedTargetCase{"Unreachable", L"\\\\nosuchserver\\share\\P", L"\\\\nosuchserver\\share\\P cannot be reached"}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- Pure rules ------------------------------------------------------------------------

TEST(SilentTargetDirTest, OuterQuotesThenTrailingBackslashesGo) {
    EXPECT_EQ(TargetDirFromCommandLine(L"\"\"C:\\P Q\\\\\"\""), L"C:\\P Q");
    EXPECT_EQ(TargetDirFromCommandLine(L"C:\\P\\"), L"C:\\P");
}

}  // namespace
