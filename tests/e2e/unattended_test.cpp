// What a software-distribution system sees of the real Setup.exe: the exit
// code of every outcome, no window at all with SUPPRESSMSGBOXES=1 (from the
// setup or from anything it starts), the diagnostic log of LOG=<file>, and
// the usage text of /?. The medium is made of recorder programs whose exit
// codes the tests choose.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/local_text.h"
#include "framework/strings.h"
#include "tests/driver/driver.h"
#include "tests/e2e/startup_medium.h"
#include "tests/engine/engine_test_support.h"

namespace {

// The exit codes the tests expect from Setup.exe. 1603 also covers start-up refusals, 1618 is for
// a second copy refused while the first holds the mutex, and 3010 is for a run that ends needing a
// restart.
constexpr DWORD kSuccess = 0, kFailure = 1603, kAnotherInstance = 1618, kRestart = 3010;

// Splits the log at CRLF and cuts the first 24 characters, the time stamp, from each line. Only
// lines ended by CRLF are returned, so an unterminated last fragment is left out. For example,
// "<24-character stamp>exit code 0\r\n" gives "exit code 0".
std::vector<std::wstring> LinesOf(const std::wstring& path) {
    std::vector<std::wstring> lines;
    std::wstring text = FromUtf8(ReadFileBytes(path));
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        // Without the time stamp "yyyy-mm-dd hh:mm:ss.mmm ".
        lines.push_back(text.substr(start + 24, end - start - 24));
    }
    return lines;
}

// Matches a substring, not a whole line, so a fragment of a message is enough (for example, "ended
// with exit code 1602.").
bool HasLine(const std::vector<std::wstring>& lines, const std::wstring& part) {
    for (const std::wstring& line : lines) {
        if (line.find(part) != std::wstring::npos) return true;
    }
    return false;
}

// Joins the lines as UTF-8, one per row, for failure messages.
std::string Dump(const std::vector<std::wstring>& lines) {
    std::string all;
    for (const std::wstring& line : lines) all += NarrowUtf8(line) + "\n";
    return all;
}

// Public: the outcome table below arranges its cases on the fixture.
class UnattendedMedium : public ::testing::Test {
public:
    FixtureMedium m_medium;
    ScratchFolder m_targetParent{L"unattended"};
    // The target lies inside the scratch folder and has a blank in its name, so every command line
    // quotes it.
    std::wstring m_target = m_targetParent / L"Pelmora 2016";
    // The recorder programs write their runs here, through the RECORDER_LOG variable that RunSetup
    // sets. An empty file means that no package was started.
    std::wstring m_recorder = m_targetParent / L"recorder.log";
    // The log path also has a blank in it, so the setup has to take the quoted LOG value whole.
    std::wstring m_log = m_targetParent / L"setup log.txt";
    ScratchFolder m_temp{L"unattendedtmp"};  // the rollback's folders
    // The product of this medium's Setup.ini (its language keeps the entry apart from other tests).
    const ProductInfo m_product{.ProductName = L"Pelmora2016", .LanguageLower = L"en_unattended"};
    // TearDown resets this before the scratch-folder members are destroyed, so the registration
    // ends while the target folder still exists.
    std::unique_ptr<RegisteredScope> m_registered;

    // Builds a medium from the real Setup.exe and its resource library. Recorders and fixture MSIs
    // stand where packages are expected, and the target folder is already registered, so each case
    // changes only the one package it is about.
    void SetUp() override {
        // FALSE lets the copy overwrite, so a stale Setup.exe from an earlier run is replaced.
        CopyFileW((BinDir() + L"\\Setup.exe").c_str(), (m_medium.Folder() + L"\\Setup.exe").c_str(), FALSE);
        CopyFileW((BinDir() + L"\\IntallerRes.dll").c_str(), (m_medium.Folder() + L"\\IntallerRes.dll").c_str(), FALSE);
        WriteIni("");
        FixtureMedium::Place(L"recorder.exe", m_medium.Files(L"express.exe"));
        FixtureMedium::Place(L"fixture_ok.msi", m_medium.Msi(L"samples.msi"));
        // What the packages would leave in the target folder: a used folder,
        // so the product is registered there (each run is a reinstall).
        CreateDirectoryW(m_target.c_str(), nullptr);
        // The product's pelm.exe in the target is a recorder. The "-Regserver -nologo"
        // registration step can then be given an exit code, as ProductRegistrationFails does.
        FixtureMedium::Place(L"recorder.exe", m_target + L"\\pelm.exe");
        // This must come after the folder exists, since the registration names it as the product's
        // location.
        m_registered = std::make_unique<RegisteredScope>(m_product, m_target);
    }
    void TearDown() override { m_registered.reset(); }

    // A language of its own keeps the product's Uninstall entry apart from other tests.
    void WriteIni(const std::string& extra) {
        // The base Setup.ini has one checked feature, sub1, with two packages. The extra text is
        // appended after the last section so callers can add keys or sections.
        WriteFileBytes(m_medium.Folder() + L"\\Setup.ini",
                       "[SETUP]\r\nWOW64=0\r\nNUM=1\r\n[RES]\r\nLANGUAGE=en_unattended\r\n[packnum]\r\ncount=1\r\n"
                       "[sub1]\r\npackage=express.exe;samples.msi\r\ncheck=1\r\n" + extra);
    }

    // The Setup.exe path is quoted and followed by one blank. An empty argument list therefore
    // leaves a trailing blank. The test at 187 relies on this exact form to compare against the
    // logged "started:" line.
    std::wstring CommandLine(const std::wstring& arguments) const {
        return L"\"" + m_medium.Folder() + L"\\Setup.exe\" " + arguments;
    }

    // Descendants is set because the checks cover the windows of the processes the setup starts,
    // not only its own. The 120 s timeout leaves room for the Windows Installer packages.
    driver::RunResult RunSetup(const std::wstring& arguments) {
        driver::RunOptions options;
        options.TimeoutMs = 120000;
        options.Descendants = true;
        // TMP ends in a backslash and points into the scratch folder, so the rollback folders land
        // where the fixture removes them.
        options.Start.ExtraEnvironment = {L"RECORDER_LOG=" + m_recorder, L"TMP=" + m_temp.Path() + L"\\"};
        // Boxes that appear are answered and collected in run.Boxes. The test without the switch
        // relies on this, and its log then shows "answer: OK".
        return driver::RunAnswering(CommandLine(arguments), options);
    }

    // SUPPRESSMSGBOXES is left out here so the same installation can be run with and without the
    // switch.
    std::wstring Silent() const { return L"quiet=1 TARGETDIR=\"" + m_target + L"\" LOG=\"" + m_log + L"\" NUM=44"; }
};

// Each box and each other window is reported as its own failure with its caption and text, so one
// run shows everything that appeared.
void ExpectNoWindow(const driver::RunResult& run) {
    for (const auto& box : run.Boxes) ADD_FAILURE() << "box: " << NarrowUtf8(box.Caption + L" | " + box.Text);
    for (const auto& window : run.OtherWindows) ADD_FAILURE() << "window: " << NarrowUtf8(window);
}

// Each outcome of a silent installation, with the switch: its exit code, no
// window, and the cause in the log.
struct OutcomeCase {
    // Used as the suffix of the test name by the generator at the end of the instantiation.
    const char* Name;
    // Runs after SetUp, so it overrides the default medium for just this case.
    std::function<void(UnattendedMedium&)> Arrange;
    // Checked both as the process exit code and as the log's last line, "exit code <n>".
    DWORD ExitCode;
    const wchar_t* LogShows;  // a part of some line of the log
};

// Fixture and parameter are combined so the cases in the table can reach the fixture's members.
class SilentOutcome : public UnattendedMedium, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SilentOutcome, EndsWithItsExitCodeAndNoWindow) {
    const OutcomeCase& c = GetParam();
    // Arrange must come before RunSetup, because it replaces or reconfigures the programs the
    // setup will start.
    c.Arrange(*this);
    driver::RunResult run = RunSetup(Silent() + L" SUPPRESSMSGBOXES=1");
    // Without an exit, the exit code and the log are meaningless, so the test stops here.
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    ExpectNoWindow(run);
    std::vector<std::wstring> lines = LinesOf(m_log);
    EXPECT_TRUE(HasLine(lines, c.LogShows)) << Dump(lines);
    // Checked before back(), which would be undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    // The log ends with the same code the process returned. With kRestart, for example, the last
    // line is "exit code 3010".
    EXPECT_EQ(lines.back(), L"exit code " + std::to_wstring(c.ExitCode));
}

// Several cases set the exit code of this prerequisite through its MSI-folder path.
const wchar_t* const kPrerequisite = L"vcredist_x86_10.exe";

// Each case changes the result of one package, or removes it, and names the exit code and log text
// that follow. The prerequisite's 1638 still ends in kSuccess, its 1641 ends in kRestart, and its
// 1602 ends in kFailure. A feature package returning 2 and a missing package both end in kFailure.
INSTANTIATE_TEST_SUITE_P(
    ExitCodes, SilentOutcome,
    ::testing::Values(
        OutcomeCase{"AllSucceed", [](UnattendedMedium&) {}, kSuccess, L"road: silent installation"},
        OutcomeCase{"PrerequisiteAlreadyThere",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_medium.Msi(kPrerequisite), 1638); },
                    kSuccess, L"exit code 1638"},
        OutcomeCase{"PackageNeedsRestart",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_medium.Files(L"pelm_local.exe"), 3010); },
                    kRestart, L"a restart is needed"},
        OutcomeCase{"PrerequisiteStartedRestart",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_medium.Msi(kPrerequisite), 1641); },
                    kRestart, L"exit code 1641"},
        OutcomeCase{"WindowsInstallerPackageSchedulesRestart",
                    [](UnattendedMedium& t) { FixtureMedium::Place(L"fixture_reboot.msi", t.m_medium.Msi(L"samples.msi")); },
                    kRestart, L"Windows Installer result 3010"},
        OutcomeCase{"PackageFails",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_medium.Files(L"pelm_global.exe"), 1603); },
                    kFailure, L"pelm_global.exe' ended with exit code 1603."},
        OutcomeCase{"FeaturePackageFails",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_medium.Files(L"express.exe"), 2); },
                    kFailure, L"express.exe' ended with exit code 2."},
        OutcomeCase{"PrerequisiteFails",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_medium.Msi(kPrerequisite), 1602); },
                    kFailure, L"ended with exit code 1602."},
        OutcomeCase{"PackageMissing",
                    [](UnattendedMedium& t) { DeleteFileW(t.m_medium.Files(L"pelm_help.exe").c_str()); },
                    kFailure, L"pelm_help.exe' does not exist!"},
        OutcomeCase{"Msxml6Fails",
                    [](UnattendedMedium& t) { FixtureMedium::Place(L"fixture_fail.msi", t.m_medium.Msi(L"msxml6.msi")); },
                    kFailure, L"Windows Installer result 1603"},
        OutcomeCase{"ProductRegistrationFails",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_target + L"\\pelm.exe", 1); },
                    kFailure, L"-Regserver -nologo"},
        OutcomeCase{"ConfigurationToolFails",
                    [](UnattendedMedium& t) { FixtureMedium::SetExitCode(t.m_medium.Files(L"WriteRegister.exe"), 5); },
                    kFailure, L"WriteRegister.exe' ended with exit code 5."}),
    [](const auto& info) { return std::string(info.param.Name); });

// The same failures without the switch still end with 1603 and show their box.
TEST_F(UnattendedMedium, WithoutTheSwitchAFailedPackageShowsItsBoxAndEndsWith1603) {
    // The same failure as PackageFails, but the command line has no SUPPRESSMSGBOXES.
    FixtureMedium::SetExitCode(m_medium.Files(L"pelm_global.exe"), 1603);
    driver::RunResult run = RunSetup(Silent());
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, kFailure);
    // Exactly one box is expected: the failure notice naming the package path.
    ASSERT_EQ(run.Boxes.size(), 1u);
    EXPECT_EQ(run.Boxes[0].Text, L"'" + m_medium.Files(L"pelm_global.exe") + L"' ended with exit code 1603.");
    std::vector<std::wstring> lines = LinesOf(m_log);
    // With boxes allowed, the log records the box's text together with the answer it was given.
    EXPECT_TRUE(HasLine(lines, L"ended with exit code 1603. | answer: OK")) << Dump(lines);
    // Without the switch, neither form of the unattended log lines may appear.
    EXPECT_FALSE(HasLine(lines, L"unattended: ")) << Dump(lines);
    EXPECT_FALSE(HasLine(lines, L"(unattended")) << Dump(lines);
}

TEST_F(UnattendedMedium, TheLogNamesTheRunItsStepsAndTheWindowsInstallerLogsLieBesideIt) {
    // Pre-existing content lets the test check that the log is appended to, not replaced.
    ASSERT_TRUE(WriteFileBytes(m_log, "an earlier run\r\n"));
    driver::RunResult run = RunSetup(Silent() + L" SUPPRESSMSGBOXES=1 REBOOT=ReallySuppress");
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, kSuccess);
    // rfind with position 0 tests a prefix: the earlier content must still head the file.
    EXPECT_EQ(ReadFileBytes(m_log).rfind("an earlier run\r\n", 0), 0u);
    std::vector<std::wstring> lines = LinesOf(m_log);
    // At least four lines are needed before lines[1] and lines.back() are used.
    ASSERT_GE(lines.size(), 4u);
    // lines[0] comes from the earlier run. The first line of this run echoes the full command line
    // exactly as CommandLine builds it.
    EXPECT_EQ(lines[1], L"started: " + CommandLine(Silent() + L" SUPPRESSMSGBOXES=1 REBOOT=ReallySuppress"));
    // An unknown key is logged and ignored, and the run still ends with 0.
    EXPECT_TRUE(HasLine(lines, L"unknown key ignored: REBOOT=ReallySuppress")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, L"road: silent installation")) << Dump(lines);
    // Each step: its full command line when it starts, then its exit code and duration.
    const std::wstring global = L"\"" + m_medium.Files(L"pelm_global.exe") + L"\" -passive -norestart";
    EXPECT_TRUE(HasLine(lines, L"run: " + global)) << Dump(lines);
    // A step's closing line must start "exit code 0 after " and end " s: " followed by the exact
    // command it logged when it started. This ties the duration to that step.
    bool timed = false;
    for (const std::wstring& line : lines) {
        timed |= line.rfind(L"exit code 0 after ", 0) == 0 && EndsWith(line, L" s: " + global);
    }
    EXPECT_TRUE(timed) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, L"Windows Installer result 0 after ")) << Dump(lines);
    EXPECT_EQ(lines.back(), L"exit code 0");
    // Windows Installer was asked for its verbose log beside ours.
    EXPECT_TRUE(HasLine(lines, L"(verbose log: " + m_log + L".samples.msi.log)")) << Dump(lines);
    // The Windows Installer log is named after our log plus ".samples.msi.log" and must not be
    // empty.
    EXPECT_NE(ReadFileBytes(m_log + L".samples.msi.log"), "");
}

TEST_F(UnattendedMedium, ALogThatCannotBeWrittenChangesNothing) {
    // The LOG folder does not exist, so the log cannot be opened. The run must still succeed and
    // show nothing.
    driver::RunResult run = RunSetup(L"quiet=1 TARGETDIR=\"" + m_target + L"\" LOG=\"" + m_targetParent.Path() +
                                     L"\\no such folder\\setup.log\" SUPPRESSMSGBOXES=1");
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, kSuccess);
    ExpectNoWindow(run);
    // The setup's copy of itself in the target shows that the installation went ahead.
    EXPECT_TRUE(FileExists(m_target + L"\\Setup.exe"));
}

TEST_F(UnattendedMedium, ARefusedTargetFolderEndsWith1603AndIsLogged) {
    // "Pelmora" is not a full path, so the target is refused before anything is installed.
    driver::RunResult run = RunSetup(L"quiet=1 TARGETDIR=Pelmora LOG=\"" + m_log + L"\" SUPPRESSMSGBOXES=1");
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, kFailure);
    ExpectNoWindow(run);
    EXPECT_TRUE(HasLine(LinesOf(m_log), L"Path input error, please input again.")) << Dump(LinesOf(m_log));
    // An empty recorder log shows that no package was started.
    EXPECT_EQ(ReadFileBytes(m_recorder), "");
}

// Start-up refusals with the switch: their exit codes, no window, the text in the log.
TEST_F(UnattendedMedium, StartUpRefusalsEndWithTheirExitCodesAndNoWindow) {
    // There is no TARGETDIR, because every block below is refused before a target is needed.
    const std::wstring unattended = L"quiet=1 LOG=\"" + m_log + L"\" SUPPRESSMSGBOXES=1";
    {
        SCOPED_TRACE("another copy is running");
        // The first copy waits at its box (no Setup.ini) while it holds the mutex.
        DeleteFileW((m_medium.Folder() + L"\\Setup.ini").c_str());
        // The first copy is started without the switch so that it shows its box and waits.
        driver::Process first = driver::Process::Start(CommandLine(L""));
        ASSERT_TRUE(first.Started());
        HWND box = first.WaitForMessageBox(30000);
        ASSERT_NE(box, nullptr);
        // This must run while the first copy's box is still up, or the mutex would be free.
        driver::RunResult second = RunSetup(unattended);
        // The box is answered only after the second run, to let the first copy end.
        driver::AnswerDialog(box, IDOK);
        first.WaitForExit(30000);
        ASSERT_TRUE(second.Exited);
        EXPECT_EQ(second.ExitCode, kAnotherInstance);
        ExpectNoWindow(second);
        EXPECT_TRUE(HasLine(LinesOf(m_log), L"refused with exit code 1618: Another instance")) << Dump(LinesOf(m_log));
    }
    {
        // Setup.ini is still missing from the previous block, so this block depends on running
        // after it.
        SCOPED_TRACE("no Setup.ini");
        driver::RunResult run = RunSetup(unattended);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ExpectNoWindow(run);
        EXPECT_TRUE(HasLine(LinesOf(m_log), std::wstring(L"refused with exit code 1603: ") + kNoSetupIniText));
    }
    {
        SCOPED_TRACE("the wizard cannot run unattended");
        // WriteIni restores Setup.ini for the last block.
        WriteIni("");
        // quiet=0 selects the wizard, which cannot run while boxes are suppressed.
        driver::RunResult run = RunSetup(L"quiet=0 LOG=\"" + m_log + L"\" SUPPRESSMSGBOXES=1");
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ExpectNoWindow(run);
        EXPECT_TRUE(HasLine(LinesOf(m_log), Text::UnattendedNeedsSilentRoad.DefaultText));
    }
}

// The removal started with the switch asks the uninstaller to be quiet too.
TEST_F(UnattendedMedium, SilentRemovalPassesQuietToTheUninstaller) {
    // The uninstaller in the target is a recorder, so its command line ends up in the recorder
    // log.
    FixtureMedium::Place(L"recorder.exe", m_target + L"\\PUninstall");
    // A minimal install.log with one record after the "\r\r\n" separator.
    WriteFileBytes(m_target + L"\\install.log", "\r\r\nFile: wrote 1 to \"x\"");
    CopyFileW((BinDir() + L"\\IntallerRes.dll").c_str(), (m_target + L"\\IntallerRes.dll").c_str(), FALSE);
    driver::RunResult run =
        RunSetup(L"Uninstall=1 TARGETDIR=\"" + m_target + L"\" LOG=\"" + m_log + L"\" SUPPRESSMSGBOXES=1");
    ASSERT_TRUE(run.Exited);
    ExpectNoWindow(run);
    std::wstring uninstaller;
    // The recorder log is polled up to 100 times at 100 ms, about 10 s. This way a record written
    // after Setup has exited is still seen.
    for (int i = 0; i < 100 && uninstaller.empty(); ++i, Sleep(100)) {
        std::wstring runs = FromUtf8(ReadFileBytes(m_recorder));
        size_t at = runs.find(L"PUninstall.exe");
        // The recorded command runs from the uninstaller's name to the next tab, or to the end of
        // the file if no tab follows.
        if (at != std::wstring::npos) uninstaller = runs.substr(at, runs.find(L'\t', at) - at);
    }
    EXPECT_NE(uninstaller.find(L"/quiet /norestart"), std::wstring::npos) << NarrowUtf8(uninstaller);
    EXPECT_TRUE(HasLine(LinesOf(m_log), L"road: silent removal"));
}

// --- The usage text -------------------------------------------------------

TEST_F(UnattendedMedium, UsageTextNeedsNothingAndDoesNothingElse) {
    // No Setup.ini, and another copy holding the mutex: neither is checked.
    DeleteFileW((m_medium.Folder() + L"\\Setup.ini").c_str());
    // A first copy is held at its box so the mutex is taken while the usage requests run.
    driver::Process first = driver::Process::Start(CommandLine(L""));
    ASSERT_TRUE(first.Started());
    HWND box = first.WaitForMessageBox(30000);
    ASSERT_NE(box, nullptr);
    // The three spellings of the usage request must behave the same way.
    for (const wchar_t* request : {L"/?", L"-h", L"/help"}) {
        SCOPED_TRACE(NarrowUtf8(request));
        driver::RunResult run = RunSetup(request);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kSuccess);
        // Exactly one box is expected, with the caption "Setup" and the default help text.
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes[0].Caption, L"Setup");
        EXPECT_EQ(run.Boxes[0].Text, Text::CommandLineHelp.DefaultText);
        // The help text must name the key switches and the exit codes a distribution system sees.
        for (const wchar_t* part : {L"TARGETDIR=", L"SUPPRESSMSGBOXES=1", L"LOG=", L"3010", L"1618", L"1603"}) {
            EXPECT_NE(run.Boxes[0].Text.find(part), std::wstring::npos) << NarrowUtf8(part);
        }
    }
    // With the switch, the usage text goes only to the log. No box appears and the code is still
    // 0.
    driver::RunResult quiet = RunSetup(L"/? SUPPRESSMSGBOXES=1 LOG=\"" + m_log + L"\"");
    // The first copy is released only after the quiet run, so the mutex was held throughout.
    driver::AnswerDialog(box, IDOK);
    first.WaitForExit(30000);
    ASSERT_TRUE(quiet.Exited);
    EXPECT_EQ(quiet.ExitCode, kSuccess);
    ExpectNoWindow(quiet);
    EXPECT_TRUE(HasLine(LinesOf(m_log), L"road: usage text"));
    // An empty recorder log shows that the usage request started nothing.
    EXPECT_EQ(ReadFileBytes(m_recorder), "");
}

// --- The wizard without its resource library ------------------------------

// The wizard's pages come from IntallerRes.dll: without a usable one the run
// says what is wrong and ends with 1603 instead of ending with 0 and no window.
TEST(WizardLibrary, AMissingOrDamagedLibraryIsNamedAndEndsWith1603) {
    // Arrange returns false when it cannot prepare the library, and the test asserts on that.
    // WithLog adds a wizard command line with LOG. The missing case runs with no arguments.
    struct Case {
        const char* Name;
        std::function<bool(const std::wstring& library)> Arrange;
        const TextDef& Expected;
        bool WithLog;
    };
    // The missing case arranges nothing and returns true, so it relies on the medium having no
    // library. The other two cases write a library that cannot be loaded as one, or copy one from
    // testtexts.
    const Case cases[] = {
        {"missing", [](const std::wstring&) { return true; }, Text::ResourceLibraryMissing, false},
        {"not a library", [](const std::wstring& library) { return WriteFileBytes(library, std::string(8192, 'Z')); },
         Text::ResourceLibraryDamaged, true},
        {"texts only",
         [](const std::wstring& library) {
             return CopyFileW((BinDir() + L"\\testtexts\\IntallerRes.dll").c_str(), library.c_str(), FALSE) != FALSE;
         },
         Text::ResourceLibraryDamaged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartupMedium medium(false);
        ASSERT_TRUE(medium.WriteIni("[RES]\r\nLANGUAGE=e2e_library\r\n"));
        const std::wstring library = medium.Folder() + L"\\IntallerRes.dll";
        ASSERT_TRUE(c.Arrange(library));
        const std::wstring log = medium.Folder() + L"\\setup.log";
        // quiet=0 makes the run take the wizard road, which is where the library is needed.
        driver::RunResult run = medium.Run(c.WithLog ? L"quiet=0 LOG=\"" + log + L"\"" : L"");
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes[0].Caption, L"Setup");
        std::wstring expected = c.Expected.DefaultText;
        // The box names the library path, which takes the place of the first %s in the default
        // text.
        expected.replace(expected.find(L"%s"), 2, library);
        EXPECT_EQ(run.Boxes[0].Text, expected);
        if (c.WithLog) {
            std::vector<std::wstring> lines = LinesOf(log);
            EXPECT_TRUE(HasLine(lines, L"road: interactive installation (wizard)")) << Dump(lines);
            // The refusal is logged with its code before the closing "exit code 1603".
            EXPECT_TRUE(HasLine(lines, L"refused with exit code 1603: The setup cannot show its pages")) << Dump(lines);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), L"exit code 1603");
        }
    }
}

}  // namespace
