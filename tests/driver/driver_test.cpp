// The driver's own promises: exit codes come through, nothing waits past its
// time limit, a program that outlives it is killed, and the command line
// program passes the rest of its command line on verbatim.
#include "tests/driver/driver.h"

#include "tests/common/test_paths.h"
#include "tests/common/wait_until.h"
#include "tests/driver/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The stub's behaviour is chosen by key=value arguments on its command line (exit=, sleep-ms=,
// yesno-boxes=, LOG=), as the tests below use them.
std::wstring Stub() { return BuildDir() + L"\\tests\\stub_program.exe"; }
std::wstring DriverExe() { return BinDir() + L"\\driver.exe"; }

TEST(Driver, ReportsTheExitCode) {
    // The program path is quoted, as CreateProcess wants it; with no answers and no boxes shown,
    // Boxes must stay empty.
    driver::RunResult run = driver::RunAnswering(L"\"" + Stub() + L"\" exit=1603");
    ASSERT_TRUE(run.Started);
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 1603u);
    EXPECT_TRUE(run.Boxes.empty());
}

TEST(Driver, KillsAProgramThatOutlivesTheTimeLimit) {
    driver::RunOptions options;
    // One second against a 60 s sleep, so the run can only end by being killed.
    options.TimeoutMs = 1000;
    DWORD start = GetTickCount();
    driver::RunResult run = driver::RunAnswering(L"\"" + Stub() + L"\" sleep-ms=60000", options);
    EXPECT_TRUE(run.Started);
    EXPECT_FALSE(run.Exited);
    // 15 s leaves room for the 1 s limit, Kill's wait of up to 5 s and saving diagnostics, yet is
    // far below the 60 s sleep, so a driver that waited for the program fails here; unsigned
    // subtraction of tick counts stays right across a wrap.
    EXPECT_LT(GetTickCount() - start, 15000u);
}

TEST(Driver, AnswersBoxesInOrderThenByTheirDefault) {
    driver::RunOptions options;
    // Two scripted answers for three boxes, so the third box must fall back to its default button.
    options.Answers = {IDNO, IDYES};
    driver::RunResult run = driver::RunAnswering(L"\"" + Stub() + L"\" yesno-boxes=3", options);
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 766u);  // No, Yes, then the default button (Yes)
    ASSERT_EQ(run.Boxes.size(), 3u);
    EXPECT_EQ(run.Boxes[0].Caption, L"Stub");
    EXPECT_EQ(run.Boxes[0].Text, L"Question 1?");
    EXPECT_EQ(run.Boxes[2].Text, L"Question 3?");
    // The second box still had a scripted answer (IDYES), so only the third is marked as answered
    // by default.
    EXPECT_FALSE(run.Boxes[1].AnsweredByDefault);
    EXPECT_TRUE(run.Boxes[2].AnsweredByDefault);
    EXPECT_EQ(run.Boxes[2].AnsweredWith, IDYES);
}

TEST(Driver, SavesAScreenshotOfAWindow) {
    // Stepwise use of Process: the box is kept open so it can be photographed before it is
    // answered.
    driver::Process process = driver::Process::Start(L"\"" + Stub() + L"\" yesno-boxes=1");
    ASSERT_TRUE(process.Started());
    HWND box = process.WaitForMessageBox(20000);
    ASSERT_NE(box, nullptr);
    ScratchFolder folder(L"shot");
    ASSERT_TRUE(driver::SaveScreenshot(box, folder / L"box.bmp"));
    std::string bmp = ReadFileBytes(folder / L"box.bmp");
    RECT rect{};
    GetWindowRect(box, &rect);
    // 54 bytes are the 14-byte BITMAPFILEHEADER plus the 40-byte BITMAPINFOHEADER, which is why
    // the header is read at offset 14.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bmp.data() + 14);
    // Compared with GetWindowRect, so the image covers the whole window, frame included, not only
    // its client area.
    EXPECT_EQ(header->biWidth, rect.right - rect.left);
    EXPECT_EQ(header->biHeight, rect.bottom - rect.top);
    // The file must hold the two headers and the pixels only: no palette and no trailing bytes.
    EXPECT_EQ(bmp.size(), 54u + header->biSizeImage);
    ASSERT_TRUE(driver::AnswerDialog(box, IDNO));
    DWORD code = 0;
    ASSERT_TRUE(process.WaitForExit(20000, &code));
    // The expected 7 is the value of IDNO, the button the box was answered with.
    EXPECT_EQ(code, 7u);
}

TEST(Driver, ReportsAProgramThatCannotStart) {
    // A path that cannot exist, so CreateProcess fails and its error code is kept.
    driver::Process process = driver::Process::Start(L"\"C:\\no\\such\\program.exe\"");
    EXPECT_FALSE(process.Started());
    EXPECT_NE(process.LastError(), 0u);
    // RunAnswering must report the failed start rather than wait out its time limit.
    EXPECT_FALSE(driver::RunAnswering(L"\"C:\\no\\such\\program.exe\"").Started);
}

TEST(Driver, ButtonNames) {
    // Names match in any case, and a decimal string is read as a button id.
    EXPECT_EQ(driver::ButtonIdFromName(L"ok"), IDOK);
    EXPECT_EQ(driver::ButtonIdFromName(L"Yes"), IDYES);
    EXPECT_EQ(driver::ButtonIdFromName(L"NO"), IDNO);
    EXPECT_EQ(driver::ButtonIdFromName(L"1001"), 1001);
    EXPECT_EQ(driver::ButtonIdFromName(L"maybe"), 0);
    EXPECT_EQ(driver::ButtonName(IDCANCEL), L"Cancel");
}

// The stub is copied into a scratch folder so the .calls file it writes beside itself lands there
// and not beside the shared stub.
TEST(DriverExe, PassesTheCommandLineOnAndExitsWithTheProgramsCode) {
    ScratchFolder folder(L"drv");
    std::wstring stub = folder / L"rec.exe";
    ASSERT_TRUE(CopyFileW(Stub().c_str(), stub.c_str(), FALSE));
    // Two spaces and a backslash before a closing quote would both change if driver.exe split and
    // re-quoted the arguments, so finding them unchanged in .calls shows they were passed on
    // verbatim.
    driver::RunResult run = driver::RunAnswering(L"\"" + DriverExe() + L"\" --timeout 30 -- \"" + stub +
                                                 L"\" exit=42  TARGETDIR=\"D:\\a b\\\"");
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 42u);
    std::string calls = ReadFileBytes(stub + L".calls");
    EXPECT_NE(calls.find("exit=42  TARGETDIR=\"D:\\a b\\\""), std::string::npos) << calls;
}

// Each case pairs a command line with the log path LogFileOf must find in it, or empty when there
// is none.
TEST(Diagnostics, TheLogFileOfACommandLine) {
    struct Case {
        const wchar_t* CommandLine;
        const wchar_t* Log;
    };
    const Case cases[] = {
        {L"\"C:\\m\\Setup.exe\" quiet=1 LOG=C:\\t\\a.log NUM=1", L"C:\\t\\a.log"},
        {L"\"C:\\m\\Setup.exe\" LOG=\"C:\\my logs\\a.log\" quiet=0", L"C:\\my logs\\a.log"},
        {L"Setup.exe quiet=1 LOG=C:\\end.log", L"C:\\end.log"},
        {L"Setup.exe CATALOG=x quiet=1", L""},   // only the key LOG, not a key ending in it
        {L"\"C:\\LOG=\\Setup.exe\"", L""},
        {L"Setup.exe quiet=1", L""},
    };
    for (const Case& c : cases) {
        // PrintToString names the failing command line in the message.
        EXPECT_EQ(driver::LogFileOf(c.CommandLine), c.Log) << testing::PrintToString(std::wstring(c.CommandLine));
    }
}

// The child tests below run in a second driver_test.exe (they are disabled
// here); a test that passes leaves no diagnostics, one that fails keeps them.
std::wstring DiagnosticsOf(const std::wstring& test) { return BuildDir() + L"\\diagnostics\\" + test; }

// A wait that gives up inside a passing test; the parent checks that it leaves no diagnostics
// folder.
TEST(DISABLED_DiagnosticsChild, Passes) {
    EXPECT_FALSE(WaitUntil([] { return false; }, 1000, L"nothing at all"));
}

TEST(DISABLED_DiagnosticsChild, Fails) {
    // Set by the parent through ExtraEnvironment; the child cannot run on its own without it.
    const wchar_t* folder = _wgetenv(L"DIAGNOSTICS_CHILD_FOLDER");
    ASSERT_TRUE(folder);
    const std::wstring log = std::wstring(folder) + L"\\run.log";
    driver::Process process =
        driver::Process::Start(L"\"" + Stub() + L"\" yesno-boxes=1 LOG=\"" + log + L"\"");
    ASSERT_TRUE(process.Started());
    HWND box = process.WaitForMessageBox(20000);
    ASSERT_TRUE(box);
    // Gives up after 1500 ms and saves the first diagnostics of this test, the folder starting
    // with 01-.
    EXPECT_FALSE(process.WaitForWindow(L"A window that never comes", 1500));
    // Answering the box lets the stub end instead of being killed when the Process is destroyed.
    driver::AnswerDialog(box, IDNO);
    process.WaitForExit(20000);
    // The failure makes the child keep its diagnostics, which the parent inspects.
    ADD_FAILURE() << "fails on purpose";
}

TEST(Diagnostics, AWaitThatGivesUpSavesTheScreenTheWindowsTheProcessesAndTheLogs) {
    ScratchFolder scratch(L"diag");
    // The stub writes no log itself: the files stand for a setup's log and a
    // Windows Installer log beside it.
    ASSERT_TRUE(WriteFileBytes(scratch / L"run.log", "the setup's log\n"));
    ASSERT_TRUE(WriteFileBytes(scratch / L"run.log.pkg.msi.log", "a package's log\n"));
    const std::wstring output = scratch / L"output.txt";
    const std::wstring child = L"\"" + BuildDir() + L"\\tests\\driver_test.exe\" --gtest_also_run_disabled_tests "
                               L"--gtest_filter=DISABLED_DiagnosticsChild.*";
    driver::StartOptions options;
    options.ExtraEnvironment = {L"DIAGNOSTICS_CHILD_FOLDER=" + scratch.Path()};
    // cmd.exe /c redirects the child's output to a file; the whole child command line is wrapped
    // in an extra pair of quotes because cmd.exe strips the outer pair.
    driver::Process run = driver::Process::Start(L"cmd.exe /c \"" + child + L" > \"" + output + L"\" 2>&1\"", options);
    ASSERT_TRUE(run.Started());
    DWORD code = 0;
    ASSERT_TRUE(run.WaitForExit(120000, &code));
    // The child's run holds a failing test, so its exit code must not be zero.
    EXPECT_NE(code, 0u) << "the child's failing test";
    const std::string printed = ReadFileBytes(output);

    EXPECT_FALSE(FileExists(DiagnosticsOf(L"DISABLED_DiagnosticsChild.Passes"))) << printed;
    const std::wstring kept = DiagnosticsOf(L"DISABLED_DiagnosticsChild.Fails");
    ASSERT_TRUE(FileExists(kept)) << printed;
    // The child prints where it kept the diagnostics, with forward slashes.
    EXPECT_NE(printed.find("/diagnostics/DISABLED_DiagnosticsChild.Fails/01-"), std::string::npos) << printed;

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((kept + L"\\01-*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << printed;
    FindClose(find);
    const std::wstring folder = kept + L"\\" + data.cFileName;
    const std::string wait = ReadFileBytes(folder + L"\\wait.txt");
    EXPECT_NE(wait.find("waited 1500 ms in vain for: window \"A window that never comes\" of stub_program.exe"),
              std::string::npos) << wait;
    const std::string windows = ReadFileBytes(folder + L"\\windows.txt");
    EXPECT_NE(windows.find("class=\"#32770\" text=\"Stub\""), std::string::npos) << windows;
    EXPECT_NE(windows.find("text=\"Question 1?\""), std::string::npos) << windows;
    EXPECT_NE(ReadFileBytes(folder + L"\\processes.txt").find("stub_program.exe"), std::string::npos);
    // The setup's log is copied unchanged, and the package log beside it is copied as well.
    EXPECT_EQ(ReadFileBytes(folder + L"\\run.log"), "the setup's log\n");
    EXPECT_EQ(ReadFileBytes(folder + L"\\run.log.pkg.msi.log"), "a package's log\n");
    const std::string screen = ReadFileBytes(folder + L"\\screen.bmp");
    ASSERT_GT(screen.size(), 54u);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(screen.data() + 14);
    // A null window in SaveScreenshot gives the whole screen, so screen.bmp has the primary
    // screen's size.
    EXPECT_EQ(header->biWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(header->biHeight, GetSystemMetrics(SM_CYSCREEN));
    // Removing the kept folder keeps later runs from seeing these diagnostics.
    RemoveTree(kept);
}

// Outside a test the diagnostics are named for the program and always kept.
TEST(DriverExe, TimesOutWithItsOwnCodeAndKeepsTheDiagnostics) {
    const std::wstring diagnostics = BuildDir() + L"\\diagnostics\\driver";
    // Cleared first so that the search below can only match a folder saved by this run.
    RemoveTree(diagnostics);
    driver::RunResult run = driver::RunAnswering(L"\"" + DriverExe() + L"\" --timeout 1 -- \"" + Stub() +
                                                 L"\" sleep-ms=60000");
    // Exited is true because driver.exe itself ends after its own 1 s limit, well within
    // RunAnswering's default 60 s.
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, static_cast<DWORD>(driver::kDriverTimeoutExit));
    WIN32_FIND_DATAW data;
    // The diagnostics of the final wait are named for the end of the program under test, numbered
    // 01.
    HANDLE find = FindFirstFileW((diagnostics + L"\\01-the-end-of-stub_program.exe-*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "driver.exe saved no diagnostics";
    FindClose(find);
    EXPECT_TRUE(FileExists(diagnostics + L"\\" + data.cFileName + L"\\processes.txt"));
    RemoveTree(diagnostics);
}

}  // namespace
