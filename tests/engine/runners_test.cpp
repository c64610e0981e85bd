// The runners: exact command lines as the started programs receive them, the
// outcome of their exit codes, and what the user is to be told (which the
// runners return and never show).
#include <gtest/gtest.h>

#include <windows.h>
#include <msi.h>

#include "app/local_text.h"
#include "engine/msi_runner.h"
#include "engine/process_start.h"
#include "engine/runners.h"
#include "engine/screen_messages.h"
#include "framework/win_app.h"
#include "tests/engine/engine_test_support.h"

namespace {

// What the user is told of a run, as shown.
std::wstring Told(const RunResult& result) { return result.Shown ? MessageText(*result.Shown) : L""; }

// Gives each test its own scratch folder, a recorder log inside it and a watcher of message boxes.
// Every program that Program places is the recorder fixture, so the log reads back each command
// line and working folder the runners used. A fresh fixture is built for every test, so runs and
// boxes never carry over between tests.
class RunnersTest : public ::testing::Test {
protected:
    ScratchFolder m_folder{L"runners"};
    RecorderLog m_log{m_folder / L"recorder.log"};
    BoxWatcher m_boxes;

    // Puts the recorder fixture into the scratch folder under the given name and returns its full
    // path. Names that contain a space check that the runner quotes the path.
    std::wstring Program(const std::wstring& name) {
        std::wstring path = m_folder / name;
        FixtureMedium::Place(L"recorder.exe", path);
        return path;
    }
};

using PackageRunner = RunResult (*)(const std::wstring&);

// Name becomes the test-name suffix. Switches is the exact text expected after the quoted path,
// leading space included.
struct PackageCase {
    const char* Name;
    PackageRunner Runner;
    const wchar_t* Switches;
};

class PackageRunnerTest : public RunnersTest, public ::testing::WithParamInterface<PackageCase> {};

// Runner and switches come from the parameter. For the Passive case the single recorded line must
// read "\"<folder>\\pelm global.exe\" -passive -norestart", with the quotes keeping the space
// inside the path.
TEST_P(PackageRunnerTest, RunsWithTheExactCommandLineAndTellsNothing) {
    std::wstring path = Program(L"pelm global.exe");
    RunResult result = GetParam().Runner(path);
    EXPECT_TRUE(result.Succeeded);
    EXPECT_FALSE(result.Shown.has_value());
    EXPECT_EQ(m_log.CommandLines(), std::vector<std::wstring>{L"\"" + path + L"\"" + GetParam().Switches});
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "a runner shows nothing itself";
}

// Exit codes of a package (-passive) and of a prerequisite (-q): which
// succeed, which ask for a restart, and which fail with a message naming the
// program and its code.
struct ExitCodeCase {
    // The same code can succeed for one kind and fail for the other, so the table keeps both
    // outcomes. RestartNeeded is shared because it holds for both kinds.
    DWORD Code;
    bool PackageSucceeds;
    bool PrerequisiteSucceeds;
    bool RestartNeeded;
};

// The kind is told apart by comparing the function pointer with RunQuietPackage. For example, 1638
// succeeds silently for Quiet but fails for Passive with "'<path>' ended with exit code 1638.".
// 0xC0000005 is formatted from the DWORD, so the message reads 3221225477.
TEST_P(PackageRunnerTest, ExitCodesDecideTheOutcome) {
    const bool prerequisite = GetParam().Runner == RunQuietPackage;
    const ExitCodeCase cases[] = {
        {0, true, true, false},     {3010, true, true, true}, {1641, true, true, true},
        {1638, false, true, false}, {1603, false, false, false}, {1, false, false, false},
        {0xC0000005, false, false, false},
    };
    for (const ExitCodeCase& c : cases) {
        SCOPED_TRACE(c.Code);
        // Each code gets its own file name, so the exit code set on one placed program cannot
        // affect another.
        std::wstring path = Program(L"exits " + std::to_wstring(c.Code) + L".exe");
        FixtureMedium::SetExitCode(path, static_cast<int>(c.Code));
        const bool succeeds = prerequisite ? c.PrerequisiteSucceeds : c.PackageSucceeds;
        RunResult result = GetParam().Runner(path);
        EXPECT_EQ(result.Succeeded, succeeds);
        EXPECT_EQ(result.RestartNeeded, c.RestartNeeded);
        if (succeeds) {
            EXPECT_FALSE(result.Shown.has_value());
        } else {
            ASSERT_TRUE(result.Shown.has_value());
            EXPECT_EQ(Told(result), L"'" + path + L"' ended with exit code " + std::to_wstring(c.Code) + L".");
            // An empty caption leaves the title to the framework's box rather than the runner.
            EXPECT_TRUE(result.Shown->Caption.empty()) << "the framework's box, titled with the program's name";
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The "files" subfolder is never created, so the path cannot exist. The message quotes the full
// path in the form "File :'<path>' does not exist!".
TEST_P(PackageRunnerTest, AMissingFileIsToldWithItsFullPath) {
    std::wstring path = m_folder / L"files\\pelm_global.exe";
    RunResult result = GetParam().Runner(path);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(Told(result), L"File :'" + path + L"' does not exist!");
    EXPECT_TRUE(result.Shown->Caption.empty());
}

// A 120-character folder plus a 100-character file name, together with the quotes and switches,
// makes a command line the runner refuses to start. An empty log shows nothing was run with a
// cut-short line, and the message only has to contain "too long".
TEST_P(PackageRunnerTest, ACommandLineThatWouldNotFitIsNotRunCut) {
    std::wstring folder = m_folder / std::wstring(120, L'f');
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring path = folder + L"\\" + std::wstring(100, L'p') + L".exe";
    ASSERT_TRUE(CopyFileW(FixturePath(L"recorder.exe").c_str(), path.c_str(), FALSE));
    RunResult result = GetParam().Runner(path);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_TRUE(m_log.Runs().empty());
    EXPECT_NE(Told(result).find(L"too long"), std::wstring::npos) << Told(result);
}

// A file that exists but holds plain text fails at start. Unlike a missing file, this failure
// carries no message.
TEST_P(PackageRunnerTest, AFileThatCannotBeStartedFailsAndTellsNothing) {
    std::wstring path = m_folder / L"broken.exe";
    WriteFileBytes(path, "not a program");
    RunResult result = GetParam().Runner(path);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_FALSE(result.Shown.has_value());
}

// Every PackageRunnerTest runs once for the passive runner and once for the quiet one, and the
// Name field becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Runners, PackageRunnerTest,
                         ::testing::Values(PackageCase{"Passive", RunPassivePackage, L" -passive -norestart"},
                                           PackageCase{"Quiet", RunQuietPackage, L" -q -norestart"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Builds a request from positional values. Language uses an underscore, and the runner is expected
// to turn it into a hyphen.
InstallRequest ToolRequest(const wchar_t* language, const wchar_t* target, const wchar_t* product,
                           const wchar_t* version, int is64BitPackage, int num, int classic) {
    InstallRequest request;
    request.Product.LanguageLower = language;
    request.Product.ProductName = product;
    request.Product.Version = version;
    request.Product.Is64BitPackage = is64BitPackage;
    request.TargetDir = target;
    request.Num = num;
    request.Classic = classic;
    return request;
}

// Traced from the request: "zh_cn" becomes lang=zh-cn, the target's trailing backslash is dropped
// inside its quotes, Is64BitPackage 1 gives PLATFROM=x64, Num 1 gives NUM=1, and Classic 0 gives
// WorkspaceName=1. The line always ends in -q.
TEST_F(RunnersTest, ConfigurationToolGetsEveryPropertyAndTargetDirWithoutItsTrailingBackslash) {
    std::wstring path = Program(L"WriteRegister_x64.exe");
    const InstallRequest request =
        ToolRequest(L"zh_cn", L"C:\\Program Files\\Orvanti\\Pelmora2016\\", L"Pelmora 2016", L"16.0", 1, 1, 0);
    EXPECT_TRUE(RunConfigurationTool(path, request).Succeeded);
    EXPECT_EQ(m_log.CommandLines(),
              std::vector<std::wstring>{L"\"" + path +
                                        L"\" lang=zh-cn TARGETDIR=\"C:\\Program Files\\Orvanti\\Pelmora2016\" "
                                        L"PRODUCTNAME=\"Pelmora 2016\" VERSION=16.0 PLATFROM=x64 NUM=1 WorkspaceName=1 -q"});
}

// A target without a trailing backslash is passed unchanged, and Is64BitPackage 0 gives x86.
// Classic 3 gives WorkspaceName=0, where Classic 0 gave 1 above. The command line is built here
// without running anything.
TEST_F(RunnersTest, ConfigurationToolFor32BitProductAndClassicWorkspace) {
    const InstallRequest request = ToolRequest(L"fr_fr", L"D:\\P", L"P", L"16.1", 0, 44, 3);
    EXPECT_EQ(ConfigurationToolCommandLine(L"C:\\t.exe", request),
              L"\"C:\\t.exe\" lang=fr-fr TARGETDIR=\"D:\\P\" PRODUCTNAME=\"P\" VERSION=16.1 PLATFROM=x86 NUM=44 "
              L"WorkspaceName=0 -q");
}

// A missing tool is reported exactly like a missing package, with the same text form.
TEST_F(RunnersTest, ConfigurationToolMissingIsToldWithItsPath) {
    std::wstring path = m_folder / L"WriteRegister.exe";
    RunResult result = RunConfigurationTool(path, ToolRequest(L"en", L"C:\\T\\", L"P", L"1", 0, 1, 0));
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(Told(result), L"File :'" + path + L"' does not exist!");
}

// The argument text is appended verbatim after the closing quote, so its leading space is the
// caller's to supply. The program runs with its own folder as the working folder.
TEST_F(RunnersTest, RunProgramPassesItsArgumentTextRightAfterTheQuotedPath) {
    std::wstring path = Program(L"pelm.exe");
    EXPECT_TRUE(RunProgram(path, L" -Regserver -nologo").Succeeded);
    EXPECT_EQ(m_log.Runs().size(), 1u);
    EXPECT_EQ(m_log.CommandLines()[0], L"\"" + path + L"\" -Regserver -nologo");
    EXPECT_EQ(m_log.Runs()[0].Folder, m_folder.Path());
}

// Unlike the package runners, RunProgram and RunRegsvr32 treat a missing file as success and start
// nothing.
TEST_F(RunnersTest, RunProgramAndRegsvr32OnAMissingFileSucceedWithoutRunningAnything) {
    EXPECT_TRUE(RunProgram(m_folder / L"pelm.exe", L" -Regserver -nologo").Succeeded);
    EXPECT_TRUE(RunRegsvr32(m_folder / L"dwgthumb.dll").Succeeded);
    EXPECT_TRUE(m_log.Runs().empty());
}

TEST_F(RunnersTest, RunProgramFailsWhenTheProgramCannotBeStartedOrExitsNonZero) {
    std::wstring path = m_folder / L"pelm.exe";
    WriteFileBytes(path, "not a program");
    EXPECT_FALSE(RunProgram(path, L" -Regserver -nologo").Succeeded);
    // A tool's restart code is no success either: it registers, it installs nothing.
    for (int code : {1, 3010, -1}) {
        SCOPED_TRACE(code);
        std::wstring program = Program(L"pelm " + std::to_wstring(code) + L".exe");
        FixtureMedium::SetExitCode(program, code);
        RunResult result = RunProgram(program, L" -Regserver -nologo");
        EXPECT_FALSE(result.Succeeded);
        EXPECT_FALSE(result.RestartNeeded);
        // The caller's notice names the file; the runner tells nothing of its own.
        EXPECT_FALSE(result.Shown.has_value());
    }
}

// A non-zero tool exit is reported with the same wording as a failed package.
TEST_F(RunnersTest, ConfigurationToolExitingNonZeroFailsWithTheCodeTold) {
    std::wstring path = Program(L"WriteRegister.exe");
    FixtureMedium::SetExitCode(path, 2);
    RunResult result = RunConfigurationTool(path, ToolRequest(L"en", L"C:\\T", L"P", L"1", 0, 1, 0));
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(Told(result), L"'" + path + L"' ended with exit code 2.");
}

TEST_F(RunnersTest, Regsvr32FailsWhenTheServerCannotBeRegistered) {
    // A library without DllRegisterServer: regsvr32 loads it and reports failure.
    std::wstring dll = m_folder / L"no server.dll";
    FixtureMedium::Place(L"suffix_texts.dll", dll);
    RunResult result = RunRegsvr32(dll);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_FALSE(result.Shown.has_value());
}

struct ClassifyCase {
    ProgramKind Kind;
    DWORD Code;
    ExitOutcome Expected;
};

// Summary of the table: 3010 and 1641 mean success with a restart for every kind except Tool. Tool
// succeeds only on 0. 1638 succeeds only for Prerequisite, and 1602 fails wherever it is listed.
TEST(ClassifyExitCode, Table) {
    using enum ExitOutcome;
    const ClassifyCase cases[] = {
        {ProgramKind::Package, 0, Success},
        {ProgramKind::Package, 3010, SuccessRestartNeeded},
        {ProgramKind::Package, 1641, SuccessRestartNeeded},
        {ProgramKind::Package, 1638, Failure},
        {ProgramKind::Package, 1603, Failure},
        {ProgramKind::Package, 1, Failure},
        {ProgramKind::Prerequisite, 0, Success},
        {ProgramKind::Prerequisite, 1638, Success},
        {ProgramKind::Prerequisite, 3010, SuccessRestartNeeded},
        {ProgramKind::Prerequisite, 1641, SuccessRestartNeeded},
        {ProgramKind::Prerequisite, 1602, Failure},
        {ProgramKind::Tool, 0, Success},
        {ProgramKind::Tool, 3010, Failure},
        {ProgramKind::Tool, 1638, Failure},
        {ProgramKind::Tool, 0xFFFFFFFF, Failure},
        {ProgramKind::WindowsInstaller, 0, Success},
        {ProgramKind::WindowsInstaller, 3010, SuccessRestartNeeded},
        {ProgramKind::WindowsInstaller, 1641, SuccessRestartNeeded},
        {ProgramKind::WindowsInstaller, 1638, Failure},
        {ProgramKind::WindowsInstaller, 1603, Failure},
        {ProgramKind::WindowsInstaller, 1602, Failure},
    };
    for (const ClassifyCase& c : cases) {
        EXPECT_EQ(ClassifyExitCode(c.Kind, c.Code), c.Expected)
            << "kind " << static_cast<int>(c.Kind) << ", code " << c.Code;
    }
}

// A start that failed for want of memory or inside the system is tried
// again; a program that is missing, damaged or forbidden is not.
TEST(StartFailureIsTransient, Table) {
    // Resource and internal errors are marked transient, while missing, malformed, locked, denied
    // or wrong-machine files are not.
    const struct {
        DWORD Error;
        bool Transient;
    } cases[] = {
        {ERROR_INTERNAL_ERROR, true},       {ERROR_NOT_ENOUGH_MEMORY, true}, {ERROR_OUTOFMEMORY, true},
        {ERROR_NO_SYSTEM_RESOURCES, true},  {ERROR_COMMITMENT_LIMIT, true},  {ERROR_FILE_NOT_FOUND, false},
        {ERROR_PATH_NOT_FOUND, false},      {ERROR_BAD_EXE_FORMAT, false},   {ERROR_ACCESS_DENIED, false},
        {ERROR_BAD_FORMAT, false},          {ERROR_SHARING_VIOLATION, false}, {ERROR_EXE_MACHINE_TYPE_MISMATCH, false},
    };
    for (const auto& c : cases) EXPECT_EQ(StartFailureIsTransient(c.Error), c.Transient) << "error " << c.Error;
}

// The recorded line starts with the bare name regsvr32 rather than a full path, then the quoted
// library path with its space, then -s. Exactly one run must be recorded.
TEST_F(RunnersTest, Regsvr32FromTheSystemFolderRegistersSilently) {
    std::wstring dll = m_folder / L"dwg thumb.dll";
    FixtureMedium::Place(L"regprobe.dll", dll);
    EXPECT_TRUE(RunRegsvr32(dll).Succeeded);
    std::vector<RecordedRun> runs = m_log.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].CommandLine, L"regsvr32 \"" + dll + L"\" -s");
    EXPECT_TRUE(m_boxes.Boxes().empty());  // -s: regsvr32 showed no result box
}

TEST_F(RunnersTest, FailureNoticesNameTheFileFirstAndAreTopMost) {
    ShowMessage(FailureNotice(L"dwgthumb.dll", Text::RegisterFailed, L"Pelmora 2016"));
    ShowMessage(FailureNotice(L"pelm_global.exe", Text::InstallFailed, L"Pelmora 2016"));
    std::vector<SeenBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, L"dwgthumb.dll,Failed to Register,Please reinstall!");
    EXPECT_EQ(boxes[1].Text, L"pelm_global.exe,Failed to install,Please reinstall!");
    for (const SeenBox& box : boxes) {
        EXPECT_EQ(box.Caption, L"Pelmora 2016");
        EXPECT_TRUE(box.TopMost);
    }
}

// --- Windows Installer ------------------------------------------------------

class MsiRunnerTest : public RunnersTest {
protected:
    // Creates the Msi subfolder, ignoring the failure when it already exists. The fixture package
    // is then placed there under the given file name.
    std::wstring Package(const std::wstring& fixture, const std::wstring& name) {
        CreateDirectoryW((m_folder / L"Msi").c_str(), nullptr);
        std::wstring path = m_folder / (L"Msi\\" + name);
        FixtureMedium::Place(fixture, path);
        return path;
    }
    // Built with no sink, unlike the runner in MsiRunnerSink.
    MsiRunner m_runner;
};

TEST_F(MsiRunnerTest, ASuccessfulPackageTellsNothingAndNeedsNoRestart) {
    RunResult result = RunMsiPackage(m_runner, Package(L"fixture_ok.msi", L"feature.msi"));
    EXPECT_TRUE(result.Succeeded);
    EXPECT_FALSE(result.RestartNeeded);
    EXPECT_FALSE(result.Shown.has_value());
}

TEST_F(MsiRunnerTest, APackageThatSchedulesARestartSucceedsAndAsksForTheRestart) {
    RunResult result = RunMsiPackage(m_runner, Package(L"fixture_reboot.msi", L"feature.msi"));
    EXPECT_TRUE(result.Succeeded);
    EXPECT_TRUE(result.RestartNeeded);
    EXPECT_FALSE(result.Shown.has_value());
}

// Exemption depends on the file name and on whether the package failed or was missing. A failing
// msxml6.msi is silent but a missing one is told. XLSTABLE names are silent either way, in upper
// and lower case. msxml6_x64.msi is told, so the match is on the whole name.
struct MsiFailureCase {
    const char* Name;
    const wchar_t* Fixture;  // null: the package file is missing
    const wchar_t* FileName;
    bool Told;               // "Msi Install Failed!", unless exempt
};

class MsiFailureTest : public MsiRunnerTest, public ::testing::WithParamInterface<MsiFailureCase> {};

TEST_P(MsiFailureTest, FailsAndTellsUnlessExempt) {
    const MsiFailureCase& c = GetParam();
    // A null fixture leaves the path under Msi with no file behind it.
    std::wstring path = c.Fixture ? Package(c.Fixture, c.FileName) : m_folder / (std::wstring(L"Msi\\") + c.FileName);
    RunResult result = RunMsiPackage(m_runner, path);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(Told(result), c.Told ? L"Msi Install Failed!" : L"");
}

INSTANTIATE_TEST_SUITE_P(
    Msi, MsiFailureTest,
    ::testing::Values(MsiFailureCase{"FailingPackage", L"fixture_fail.msi", L"feature.msi", true},
                      MsiFailureCase{"FailingMsxml6IsExempt", L"fixture_fail.msi", L"msxml6.msi", false},
                      MsiFailureCase{"MissingMsxml6IsTold", nullptr, L"msxml6.msi", true},
                      MsiFailureCase{"MissingPackage", nullptr, L"feature.msi", true},
                      MsiFailureCase{"FailingXlstableEng", L"fixture_fail.msi", L"XLSTABLE_ENG.msi", false},
                      MsiFailureCase{"MissingXlstableChs", nullptr, L"xlstable_chs.msi", false},
                      MsiFailureCase{"FailingMsxml6X64IsNotExempt", L"fixture_fail.msi", L"msxml6_x64.msi", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Windows Installer's questions go to the runner's sink (the run's), never
// straight to the screen; the error boxes take the language its common data names.
class RecordingSink : public MessageSink {
public:
    // Keeps every message it is given and always answers IDIGNORE, so the test can see that the
    // handler returns the sink's answer.
    int Show(const Message& message) override {
        Shown.push_back(message);
        return IDIGNORE;
    }
    std::vector<Message> Shown;
};

// COMMONDATA is answered with IDOK and never reaches the sink, but the error that follows carries
// Language 1036 from it while the warning carries 0. The sink's style keeps only the MB_ button
// bits, and the caption follows the message kind.
TEST(MsiRunnerSink, WindowsInstallersQuestionsGoToTheSink) {
    BoxWatcher boxes;
    RecordingSink sink;
    MsiRunner runner(&sink);
    EXPECT_EQ(MsiRunner::UiHandler(&runner, INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 1036 3: 1252"), IDOK);
    EXPECT_EQ(MsiRunner::UiHandler(&runner, INSTALLMESSAGE_ERROR | MB_ABORTRETRYIGNORE, L"locked"), IDIGNORE);
    EXPECT_EQ(MsiRunner::UiHandler(&runner, INSTALLMESSAGE_WARNING | MB_OK, L"warned"), IDIGNORE);
    ASSERT_EQ(sink.Shown.size(), 2u);
    EXPECT_EQ(MessageText(sink.Shown[0]), L"locked");
    EXPECT_EQ(sink.Shown[0].Caption, L"Error");
    EXPECT_EQ(sink.Shown[0].Style, static_cast<UINT>(MB_ABORTRETRYIGNORE));
    EXPECT_EQ(sink.Shown[0].Language, 1036);
    EXPECT_EQ(sink.Shown[1].Caption, L"Warning");
    EXPECT_EQ(sink.Shown[1].Language, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Answer is the exact value the handler must return. Text may be null.
struct UiCase {
    const char* Name;
    UINT Type;
    const wchar_t* Text;
    int Answer;
};

class MsiUiHandlerTest : public RunnersTest, public ::testing::WithParamInterface<UiCase> {};

// A null runner means no sink, yet none of these kinds may open a box. Null text, files-in-use,
// resolve-source and unknown kinds return 0, leaving the message to Windows Installer. Info,
// progress, action-start, out-of-disk-space and common data return IDOK.
TEST_P(MsiUiHandlerTest, AnswersByMessageKind) {
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, GetParam().Type, GetParam().Text), GetParam().Answer);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Msi, MsiUiHandlerTest,
    ::testing::Values(UiCase{"NoText", INSTALLMESSAGE_ERROR | MB_OK, nullptr, 0},
                      UiCase{"Info", INSTALLMESSAGE_INFO, L"info", IDOK},
                      UiCase{"Progress", INSTALLMESSAGE_PROGRESS, L"1: 2", IDOK},
                      UiCase{"ActionStart", INSTALLMESSAGE_ACTIONSTART, L"a", IDOK},
                      UiCase{"OutOfDiskSpace", INSTALLMESSAGE_OUTOFDISKSPACE, L"a", IDOK},
                      UiCase{"CommonData", INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 1036 3: 1252", IDOK},
                      UiCase{"FilesInUse", INSTALLMESSAGE_FILESINUSE, L"a", 0},
                      UiCase{"ResolveSource", INSTALLMESSAGE_RESOLVESOURCE, L"a", 0},
                      UiCase{"UnknownKind", 0x1F000000u, L"a", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Unattended, the handler's boxes are not shown: each takes the answer that
// stops rather than retries, and nothing reaches the screen.
TEST_F(RunnersTest, UnattendedUiHandlerShowsNothingAndAnswersSafely) {
    // Unattended is global state, so it is switched off again before the end. Because EXPECT_EQ
    // does not abort the test, the reset runs even when a check fails.
    SetUnattended(true);
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, INSTALLMESSAGE_ERROR | MB_ABORTRETRYIGNORE, L"locked"), IDABORT);
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, INSTALLMESSAGE_ERROR | MB_RETRYCANCEL, L"source"), IDCANCEL);
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, INSTALLMESSAGE_WARNING | MB_OK, L"warned"), IDOK);
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, INSTALLMESSAGE_FATALEXIT | MB_OK, L"fatal"), IDOK);
    SetUnattended(false);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Attended and with no runner, each message opens a box. The caption comes from the kind alone, so
// MB_ICONERROR does not change "Error", and FATALEXIT is captioned "FatalError".
TEST_F(RunnersTest, UiHandlerBoxesCarryTheirKindsCaptionAndAnswer) {
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, INSTALLMESSAGE_WARNING | MB_OK, L"warned"), IDOK);
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, INSTALLMESSAGE_FATALEXIT | MB_OK, L"fatal"), IDOK);
    EXPECT_EQ(MsiRunner::UiHandler(nullptr, INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR, L"failed"), IDOK);
    std::vector<SeenBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].Caption, L"Warning");
    EXPECT_EQ(boxes[1].Caption, L"FatalError");
    EXPECT_EQ(boxes[2].Caption, L"Error");
    EXPECT_EQ(boxes[2].Text, L"failed");
}

}  // namespace
