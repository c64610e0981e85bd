// The diagnostic log, the one place every message box goes through (and what
// it does when the run is unattended), and the resource library check.
#include "app/diagnostic_log.h"
#include "app/library_check.h"
#include "app/local_text.h"
#include "framework/strings.h"
#include "framework/win_app.h"
#include "tests/common/test_paths.h"
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Splits the log's bytes at each CRLF. Because start moves past the two-byte separator each time,
// it reaches the text's length only when the text is empty or ends with CRLF. A trailing fragment
// is not returned, and the EXPECT flags it: "a\r\nb" gives {"a"} with start 3 against size 4.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // A torn or unterminated last line would mean a write that stopped mid-line.
    EXPECT_EQ(start, text.size()) << "the log does not end with a whole line";
    return lines;
}

// The line without its time stamp ("yyyy-mm-dd hh:mm:ss.mmm ").
std::string Event(const std::string& line) { return line.size() > 24 ? line.substr(24) : ""; }

// The log is opened and written through free functions, so it is state shared by all tests.
// Closing it in the destructor keeps one test's open log from taking the next test's lines. The
// destructor body runs before m_folder is destroyed.
class DiagnosticLogTest : public testing::Test {
protected:
    ScratchFolder m_folder{L"diaglog"};
    ~DiagnosticLogTest() override { CloseDiagnosticLog(); }
};

// The line written beforehand must survive, so opening appends rather than truncates. Three lines
// in all also prove that an event's embedded newline does not split it. The non-ASCII folder name
// must come out UTF-8 encoded.
TEST_F(DiagnosticLogTest, AppendsTimedUtf8LinesToWhatTheFileHolds) {
    const std::wstring path = m_folder / L"setup log.txt";
    ASSERT_TRUE(WriteFileBytes(path, "earlier run\r\n"));
    OpenDiagnosticLog(path);
    LogEvent(L"started: \"Setup.exe\" TARGETDIR=D:\\\x8f6f\x4ef6");
    LogEvent(L"message box \"Setup\": first\nsecond");
    std::vector<std::string> lines = Lines(ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier run");
    EXPECT_EQ(Event(lines[1]), "started: \"Setup.exe\" TARGETDIR=D:\\\xe8\xbd\xaf\xe4\xbb\xb6");
    // A text with line breaks stays one line.
    EXPECT_EQ(Event(lines[2]), "message box \"Setup\": first\\nsecond");
    // Only the "yyyy-mm-dd " prefix (11 characters) is compared with GetLocalTime, so the stamp's
    // date is local time.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(lines[1].substr(0, 11), NarrowUtf8(FormatText(L"%04u-%02u-%02u ", now.wYear, now.wMonth, now.wDay)));
}

// A fixed time makes the formatting exact: every field is zero-padded and milliseconds take three
// digits (42 -> 042). The CR LF inside the event is escaped as \r\n, and one real CRLF ends the
// line.
TEST_F(DiagnosticLogTest, FormatsTheTimeWithMilliseconds) {
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 7;
    time.wHour = 9;
    time.wMinute = 5;
    time.wSecond = 4;
    time.wMilliseconds = 42;
    EXPECT_EQ(FormatLogLine(time, L"exit code 0\r\n"), L"2026-03-07 09:05:04.042 exit code 0\\r\\n\r\n");
}

// The working folder is restored before the first LogEvent, yet the file still appears in
// m_folder. So the relative path is made absolute when the log is opened. Both sides are lowered
// because the current folder's spelling may differ in case.
TEST_F(DiagnosticLogTest, ARelativePathIsTakenFromTheCurrentFolder) {
    wchar_t saved[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryW(m_folder.Path().c_str()));
    OpenDiagnosticLog(L"relative.log");
    SetCurrentDirectoryW(saved);
    EXPECT_EQ(ToLower(DiagnosticLogPath()), ToLower(m_folder / L"relative.log"));
    LogEvent(L"x");
    EXPECT_TRUE(FileExists(m_folder / L"relative.log"));
}

// Each unusable path must let OpenDiagnosticLog and LogEvent return quietly. The missing folder
// must not be created, and the held file stays empty.
TEST_F(DiagnosticLogTest, ALogThatCannotBeWrittenChangesNothing) {
    // A folder in the way, a missing folder, a file held open without sharing.
    const std::wstring held = m_folder / L"held.log";
    // Share mode 0 stops any other handle, including the log's, from opening the file while lock
    // is held.
    HANDLE lock = CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    for (const std::wstring& path : {m_folder.Path(), m_folder / L"missing\\setup.log", held}) {
        OpenDiagnosticLog(path);
        LogEvent(L"nothing to see");
        EXPECT_FALSE(FileExists(m_folder / L"missing"));
    }
    CloseHandle(lock);
    EXPECT_EQ(ReadFileBytes(held), "");
}

// LOG inside a new installation folder: the folder appears only when the
// first package makes it. No line of the run before that may be lost.
TEST_F(DiagnosticLogTest, LinesWaitForTheLogsFolderAndKeepTheirOrder) {
    // The log is opened inside a folder that does not exist yet. The first two events are held
    // back, not dropped, and the third, logged after the folder appears, brings all three out in
    // their order. The log itself never creates the folder.
    const std::wstring folder = m_folder / L"new target";
    OpenDiagnosticLog(folder + L"\\setup.log");
    LogEvent(L"first");
    LogEvent(L"second");
    EXPECT_FALSE(FileExists(folder)) << "the setup makes no folder for its log";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    LogEvent(L"third");
    std::vector<std::string> lines = Lines(ReadFileBytes(folder + L"\\setup.log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Event(lines[0]), "first");
    EXPECT_EQ(Event(lines[1]), "second");
    EXPECT_EQ(Event(lines[2]), "third");
    RemoveTree(folder);
}

// The log and the Windows Installer logs beside it are the administrator's
// files wherever they lie; nothing else is, not even a log named like the
// installation's own record.
TEST_F(DiagnosticLogTest, TellsTheAdministratorsLogFilesInAFolder) {
    // With no log open, no folder holds the administrator's log.
    EXPECT_FALSE(DiagnosticLogLiesIn(m_folder.Path())) << "no log open";
    EXPECT_FALSE(IsDiagnosticLogName(L"setup.log"));
    OpenDiagnosticLog(m_folder / L"Setup.log");
    // The folder comparison ignores case and a trailing backslash, and a subfolder of the log's
    // folder does not count.
    EXPECT_TRUE(DiagnosticLogLiesIn(m_folder.Path()));
    EXPECT_TRUE(DiagnosticLogLiesIn(ToLower(m_folder.Path()) + L"\\"));
    EXPECT_FALSE(DiagnosticLogLiesIn(m_folder / L"sub"));
    struct Case {
        const wchar_t* Name;
        bool Administrators;
    };
    // The open log's name counts in any case, and so does "<log name>.<something>.log" as
    // MsiLogPathFor forms it. "Setup.log.log" (empty middle), other extensions, and other names do
    // not count.
    for (const Case& c : {Case{L"Setup.log", true}, Case{L"setup.LOG", true},
                          Case{L"Setup.log.pelm_samples.msi.log", true}, Case{L"Setup.log.x.LOG", true},
                          Case{L"Setup.log.log", false}, Case{L"Setup.log.msi", false}, Case{L"Setup.logs", false},
                          Case{L"other.log", false}, Case{L"install.log", false}}) {
        EXPECT_EQ(IsDiagnosticLogName(c.Name), c.Administrators) << NarrowUtf8(c.Name);
    }
    // A log opened under the name install.log still does not make install.log count as the
    // administrator's file.
    OpenDiagnosticLog(m_folder / L"install.log");
    EXPECT_FALSE(IsDiagnosticLogName(L"install.log"));
}

// Four threads each write 50 events of over 200 characters. Exactly 200 lines of full length show
// that concurrent writes never interleave inside a line.
TEST_F(DiagnosticLogTest, LinesFromSeveralThreadsStayWhole) {
    const std::wstring path = m_folder / L"threads.log";
    OpenDiagnosticLog(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) LogEvent(L"thread " + std::to_wstring(t) + L" event " + std::wstring(200, L'x'));
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<std::string> lines = Lines(ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 200u);
    for (const std::string& line : lines) EXPECT_EQ(Event(line).size(), std::string("thread 0 event ").size() + 200);
}

// With no log open there is no MSI log path. With one open, the MSI log is named "<log
// path>.<package file name>.log" beside it, e.g. setup.log.msxml6.msi.log.
TEST_F(DiagnosticLogTest, WindowsInstallerLogsLieBesideTheLog) {
    EXPECT_EQ(MsiLogPathFor(L"C:\\m\\Msi\\msxml6.msi"), L"");
    OpenDiagnosticLog(m_folder / L"setup.log");
    EXPECT_EQ(MsiLogPathFor(L"C:\\m\\Msi\\msxml6.msi"), m_folder / L"setup.log.msxml6.msi.log");
}

// --- Message boxes ------------------------------------------------------------

struct Seen {
    std::wstring Caption, Text;
    int Answer;
    bool Unattended;
};
// Observe is a plain non-capturing function, so what it sees goes into this global vector, which
// the fixture clears.
std::vector<Seen> g_seen;
void Observe(const std::wstring& caption, const std::wstring& text, int answer, bool unattended) {
    g_seen.push_back({caption, text, answer, unattended});
}

// The destructor removes the observer and switches unattended mode off again, so later tests get
// attended boxes and no recording.
class MessageBoxRouting : public testing::Test {
protected:
    MessageBoxRouting() {
        g_seen.clear();
        SetMessageBoxObserver(Observe);
    }
    ~MessageBoxRouting() override {
        SetMessageBoxObserver(nullptr);
        SetUnattended(false);
    }
};

// The answer is the one that neither goes ahead nor retries: OK for OK-only, Cancel where offered,
// No for yes/no, Abort for abort/retry/ignore. Icon, modality and default-button flags do not
// change it (MB_DEFBUTTON1 still gives No).
TEST(UnattendedAnswer, NeverProceedsAndNeverRetries) {
    const std::pair<UINT, int> cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR | MB_SYSTEMMODAL, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON1, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_CANCELTRYCONTINUE, IDCANCEL},
    };
    for (const auto& [type, answer] : cases) EXPECT_EQ(UnattendedAnswer(type), answer) << std::hex << type;
}

// The answerer would record any box that appears; none shows within 300 ms. Both calls still reach
// the observer, FrameworkMessageBox with AppTitle() as its caption.
TEST_F(MessageBoxRouting, UnattendedShowsNothingAndTellsTheObserver) {
    driver::InProcessBoxAnswerer answerer;
    SetUnattended(true);
    EXPECT_EQ(FrameworkMessageBox(L"refused", MB_OK), IDOK);
    EXPECT_EQ(ShowMessageBox(nullptr, L"remove?", L"Pelmora2016", MB_YESNO | MB_SYSTEMMODAL), IDNO);
    EXPECT_FALSE(WaitUntil([&] { return !answerer.Boxes().empty(); }, 300));
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].Caption, AppTitle());
    EXPECT_EQ(g_seen[0].Text, L"refused");
    EXPECT_EQ(g_seen[1].Caption, L"Pelmora2016");
    EXPECT_EQ(g_seen[1].Answer, IDNO);
    EXPECT_TRUE(g_seen[1].Unattended);
}

// The answerer presses Yes. Exactly one real box appears, and the observer gets the user's answer
// with Unattended false.
TEST_F(MessageBoxRouting, AttendedBoxesAppearAndTheObserverGetsTheUsersAnswer) {
    driver::InProcessBoxAnswerer answerer({IDYES});
    EXPECT_EQ(ShowMessageBox(nullptr, L"sure?", L"Pelmora2016", MB_YESNO), IDYES);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].Text, L"sure?");
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].Answer, IDYES);
    EXPECT_FALSE(g_seen[0].Unattended);
}

// --- The resource library -----------------------------------------------------

TEST(ResourceLibraryCheck, TellsAUsableLibraryFromAMissingOrDamagedOne) {
    // Loads each path as a data and image-resource file only, so no code runs. It hands the
    // module, which may be null, to CheckResourceLibrary and frees it afterwards.
    ScratchFolder folder(L"libcheck");
    auto check = [](const std::wstring& path) {
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        LibraryState state = CheckResourceLibrary(path, module);
        if (module) FreeLibrary(module);
        return state;
    };
    EXPECT_EQ(check(BinDir() + L"\\IntallerRes.dll"), LibraryState::Usable);
    EXPECT_EQ(check(BinDir() + L"\\zh_cn\\IntallerRes.dll"), LibraryState::Usable);
    // Missing covers both a nonexistent file and a folder named like a library.
    EXPECT_EQ(check(folder / L"IntallerRes.dll"), LibraryState::Missing);
    // A folder of that name is no library either.
    ASSERT_TRUE(CreateDirectoryW((folder / L"dir.dll").c_str(), nullptr));
    EXPECT_EQ(check(folder / L"dir.dll"), LibraryState::Missing);
    ASSERT_TRUE(WriteFileBytes(folder / L"garbage.dll", std::string(4096, 'Z')));
    // Bytes that do not load as a module count as Damaged, not Missing.
    EXPECT_EQ(check(folder / L"garbage.dll"), LibraryState::Damaged);
    // A library of texts only: the pages' templates and bitmaps are not in it.
    EXPECT_EQ(check(BinDir() + L"\\testtexts\\IntallerRes.dll"), LibraryState::Damaged);
}

}  // namespace
