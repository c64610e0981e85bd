/*
 * When a wait gives up after at least kShortestReportedWaitMs, a folder is saved for that wait
 * inside a folder for the running test. It holds a report, a screenshot, the process and window
 * lists, and copies of the log files noted for that test, and one line naming it is printed.
 * g_tests, guarded by g_lock, maps each file-safe test name to its count of saved waits and its
 * noted logs. A gtest listener, appended once on the first save, deletes a passing test's folder
 * when the test ends and prints the path of a failed one. Logs are copied at save time, so
 * NoteLogFile must come before the wait.
 */
#include "tests/driver/diagnostics.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <iomanip>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "tests/driver/driver.h"

namespace driver {

namespace {

// Two passes: the first call measures the UTF-8 size, the second fills the buffer. Empty text
// returns at once.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

// Each byte becomes the code unit of the same value, so bytes of non-ASCII UTF-8 turn into
// characters that FileNamePart replaces with dashes.
std::wstring Wide(const std::string& text) {
    std::wstring result;
    for (char ch : text) result.push_back(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
    return result;
}

// Keeps each window or report entry on a single line of the text files.
std::wstring OneLine(std::wstring text) {
    for (wchar_t& ch : text) {
        if (ch == L'\r' || ch == L'\n' || ch == L'\t') ch = L' ';
    }
    return text;
}

std::wstring Hex(UINT_PTR value) {
    std::wstringstream text;
    text << std::hex << value;
    return text.str();
}

// 7 gives "07" and 12 gives "12"; 100 and above come out unpadded.
std::wstring TwoDigits(int value) { return (value < 10 ? L"0" : L"") + std::to_wstring(value); }

// Text files are UTF-8: window texts may be Chinese.
void WriteUtf8(const std::wstring& path, const std::wstring& text) {
    // Truncates any earlier file and writes the UTF-8 bytes with no byte-order mark.
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    const std::string bytes = Utf8(text);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file or folder name made of the letters, digits, dots and dashes of `text`.
std::wstring FileNamePart(const std::wstring& text, size_t limit) {
    // Letters, digits, dots and underscores are kept, and each run of other characters becomes one
    // dash, never a leading one. For example, window "Setup - Foo" (quoted) becomes
    // window-Setup-Foo once the trailing dash is trimmed. The result stops at `limit` characters,
    // and an all-symbol text gives "wait".
    std::wstring name;
    for (wchar_t ch : text) {
        const bool plain = (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') ||
                           ch == L'.' || ch == L'_';
        if (plain) name.push_back(ch);
        else if (!name.empty() && name.back() != L'-') name.push_back(L'-');
        if (name.size() >= limit) break;
    }
    while (!name.empty() && name.back() == L'-') name.pop_back();
    return name.empty() ? L"wait" : name;
}

// "Suite.Test" of the running test, or the program's own name outside one.
std::wstring TestName() {
    // Built the same way as in OnTestEnd, so both produce the same key into g_tests.
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
        return FileNamePart(Wide(std::string(test->test_suite_name()) + "." + test->name()), 120);
    }
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    // Outside a test, the key is the executable's name without its folder or extension.
    name = name.substr(name.rfind(L'\\') + 1);
    return FileNamePart(name.substr(0, name.rfind(L'.')), 120);
}

// build/<arch>/diagnostics as a Windows path (drive Z: is the Unix root) and
// as the Unix path that is printed; %TEMP%\diagnostics outside ctest.
struct Root {
    // Windows is where files are written; Shown is what gets printed. With
    // SETUP_BUILD_DIR=/src/build/x64 they are Z:\src\build\x64\diagnostics and
    // /src/build/x64/diagnostics.
    std::wstring Windows;
    std::string Shown;
};

Root DiagnosticsRoot() {
    if (const char* build = std::getenv("SETUP_BUILD_DIR")) {
        std::wstring windows = L"Z:";
        for (char ch : std::string(build)) windows.push_back(ch == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(ch)));
        return {windows + L"\\diagnostics", std::string(build) + "/diagnostics"};
    }
    wchar_t temp[MAX_PATH] = L"";
    // GetTempPathW ends its path with a backslash, so "diagnostics" is appended directly.
    GetTempPathW(MAX_PATH, temp);
    std::wstring windows = std::wstring(temp) + L"diagnostics";
    return {windows, Utf8(windows)};
}

void DeleteTree(const std::wstring& folder) {
    std::wstring from = folder;
    // SHFileOperationW needs its list ended by two nulls; c_str supplies the second. Errors such
    // as a missing folder are ignored.
    from.push_back(L'\0');   // a list of paths, ended by an empty one
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

void CreateFolders(const std::wstring& path) {
    // The search starts at index 3 to skip the drive root. For Z:\a\b it creates Z:\a, then
    // Z:\a\b; folders that already exist just make CreateDirectoryW fail, which is ignored.
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryW(path.c_str(), nullptr);
}

// What one test saved so far.
struct TestRecord {
    // Saved counts the folders made so far in this run of the test; 0 means its folder has not
    // been cleared or created yet.
    int Saved = 0;
    std::vector<std::wstring> Logs;
};

// Locked by NoteLogFile, SaveWaitDiagnostics and the test-end listener, so waits on other threads
// can save safely.
std::mutex g_lock;
std::map<std::wstring, TestRecord> g_tests;

// Removes the folders of a test that passed; a failed test keeps them.
class KeepWhenFailed : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        const std::wstring name = FileNamePart(Wide(std::string(test.test_suite_name()) + "." + test.name()), 120);
        std::lock_guard<std::mutex> lock(g_lock);
        auto record = g_tests.find(name);
        // Tests that saved nothing return without touching the disk. Erasing the record makes a
        // repeated run of the same test start from 01 again.
        if (record == g_tests.end() || record->second.Saved == 0) return;
        const Root root = DiagnosticsRoot();
        if (test.result()->Failed()) {
            std::printf("[diagnostics] %d wait(s) ran out in this failed test: %s/%s\n", record->second.Saved,
                        root.Shown.c_str(), Utf8(name).c_str());
            std::fflush(stdout);
        } else {
            DeleteTree(root.Windows + L"\\" + name);
        }
        g_tests.erase(record);
    }
};

void WatchTestEnds() {
    static std::once_flag once;
    // call_once appends the listener only once, however many waits save.
    std::call_once(once, [] {
        // gtest owns and deletes the listener.
        testing::UnitTest::GetInstance()->listeners().Append(new KeepWhenFailed);
    });
}

std::wstring ProcessName(DWORD processId, const std::map<DWORD, std::wstring>& names) {
    auto name = names.find(processId);
    return name == names.end() ? L"?" : name->second;
}

// Returns process id to short executable name for Describe. The file shows the full image path
// when the process can be opened, otherwise the short name. If no snapshot can be taken, no file
// is written and every name shows as "?".
std::map<DWORD, std::wstring> WriteProcesses(const std::wstring& path) {
    std::map<DWORD, std::wstring> names;
    std::wstringstream out;
    out << L"pid\tparent\tthreads\tprogram\n";
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return names;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        std::wstring image = entry.szExeFile;
        if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID)) {
            wchar_t full[MAX_PATH * 2];
            DWORD size = MAX_PATH * 2;
            if (QueryFullProcessImageNameW(process, 0, full, &size)) image = full;
            CloseHandle(process);
        }
        names[entry.th32ProcessID] = entry.szExeFile;
        out << entry.th32ProcessID << L'\t' << entry.th32ParentProcessID << L'\t' << entry.cntThreads << L'\t'
            << image << L'\n';
    }
    CloseHandle(snapshot);
    WriteUtf8(path, out.str());
    return names;
}

std::wstring Describe(HWND window, const std::map<DWORD, std::wstring>& processes) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);   // no message: a hung window cannot hold us
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    RECT rect{};
    GetWindowRect(window, &rect);
    std::wstringstream line;
    // One line per window: handle in hex, class, text, owning process and thread, state flags, and
    // screen rectangle.
    line << Hex(reinterpret_cast<UINT_PTR>(window)) << L" class=\"" << ClassName(window) << L"\" text=\""
         << OneLine(text) << L"\" process=" << processId << L" " << ProcessName(processId, processes)
         << L" thread=" << threadId
         << (IsWindowVisible(window) ? L" visible" : L" hidden") << (IsWindowEnabled(window) ? L"" : L" disabled")
         << (IsHungAppWindow(window) ? L" not-responding" : L"")
         << L" rect=" << rect.left << L"," << rect.top << L"," << rect.right << L"," << rect.bottom;
    return line.str();
}

struct WindowList {
    // Carries the output stream and the process names through the single LPARAM of EnumWindows and
    // EnumChildWindows.
    std::wstringstream* Out;
    const std::map<DWORD, std::wstring>* Processes;
};

BOOL CALLBACK WriteChild(HWND child, LPARAM param) {
    auto* list = reinterpret_cast<WindowList*>(param);
    if (GetParent(child) == nullptr) return TRUE;
    *list->Out << L"    id=" << GetDlgCtrlID(child) << L" " << Describe(child, *list->Processes) << L'\n';
    return TRUE;
}

BOOL CALLBACK WriteTopLevel(HWND window, LPARAM param) {
    auto* list = reinterpret_cast<WindowList*>(param);
    std::wstringstream& out = *list->Out;
    out << Describe(window, *list->Processes);
    // Only the direct owner is named, by its plain caption.
    if (HWND owner = GetWindow(window, GW_OWNER)) {
        wchar_t text[256] = L"";
        GetWindowTextW(owner, text, 256);
        out << L" owner=" << Hex(reinterpret_cast<UINT_PTR>(owner)) << L" \"" << OneLine(text) << L"\"";
    }
    out << L'\n';
    // The controls of visible dialogs: which page, which box, what it says.
    if (IsWindowVisible(window) && ClassName(window) == L"#32770") {
        EnumChildWindows(window, WriteChild, param);
    }
    return TRUE;
}

void WriteWindows(const std::wstring& path, const std::map<DWORD, std::wstring>& processes) {
    std::wstringstream out;
    out << L"Top-level windows in Z order, topmost first; the controls of visible dialogs below them.\n";
    WindowList list{&out, &processes};
    EnumWindows(WriteTopLevel, reinterpret_cast<LPARAM>(&list));
    WriteUtf8(path, out.str());
}

// The log and the Windows Installer logs beside it ("<log>.<package>.log").
void CopyLogs(const std::vector<std::wstring>& logs, const std::wstring& folder, std::wstringstream& report) {
    // For C:\t\setup.log, any file matching C:\t\setup.log.*.log is copied too, such as
    // setup.log.core.log. Copies keep their file name and overwrite one of the same name, and each
    // file gets a report line with the error code if copying failed.
    for (const std::wstring& log : logs) {
        std::vector<std::wstring> files{log};
        const std::wstring logFolder = log.substr(0, log.rfind(L'\\'));
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((log + L".*.log").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do files.push_back(logFolder + L"\\" + data.cFileName);
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
        for (const std::wstring& file : files) {
            const std::wstring copy = folder + L"\\" + file.substr(file.rfind(L'\\') + 1);
            if (CopyFileW(file.c_str(), copy.c_str(), FALSE)) {
                report << L"log: " << file << L'\n';
            } else {
                report << L"log: " << file << L" (not copied, error " << GetLastError() << L")\n";
            }
        }
    }
}

}  // namespace

std::wstring LogFileOf(const std::wstring& commandLine) {
    // Only LOG= at the start or after a space or tab counts, so XLOG=a is skipped, and the match
    // is case-sensitive. For `setup.exe /S LOG="C:\my logs\s.log" X=1` the result is C:\my
    // logs\s.log. A missing closing quote takes the rest of the line.
    for (size_t at = commandLine.find(L"LOG="); at != std::wstring::npos; at = commandLine.find(L"LOG=", at + 1)) {
        if (at > 0 && commandLine[at - 1] != L' ' && commandLine[at - 1] != L'\t') continue;
        size_t start = at + 4;
        size_t end = 0;
        if (start < commandLine.size() && commandLine[start] == L'"') {
            ++start;
            end = commandLine.find(L'"', start);
        } else {
            end = commandLine.find_first_of(L" \t", start);
        }
        return commandLine.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    }
    return {};
}

void NoteLogFile(const std::wstring& path) {
    // Files under the current test's key, or the program's name outside a test. A path already
    // noted, compared without regard to case, is not added twice.
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(g_lock);
    std::vector<std::wstring>& logs = g_tests[TestName()].Logs;
    for (const std::wstring& log : logs) {
        if (CompareStringOrdinal(log.c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL) return;
    }
    logs.push_back(path);
}

std::wstring SaveWaitDiagnostics(const std::wstring& what, DWORD waitedMs) {
    // Shorter waits are polls: nothing is saved and the result is empty.
    if (waitedMs < kShortestReportedWaitMs) return {};
    WatchTestEnds();
    const std::wstring test = TestName();
    const Root root = DiagnosticsRoot();
    int number = 0;
    std::vector<std::wstring> logs;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        TestRecord& record = g_tests[test];
        // The first of a test replaces what an earlier run of it left.
        if (record.Saved == 0) DeleteTree(root.Windows + L"\\" + test);
        // Waits are numbered in the order they give up, so the folders sort as 01-, 02- and so on.
        number = ++record.Saved;
        logs = record.Logs;
    }
    // For example, Suite.Test\01-window-Setup; the description is cut to 60 characters.
    const std::wstring leaf = test + L"\\" + TwoDigits(number) + L"-" + FileNamePart(what, 60);
    const std::wstring folder = root.Windows + L"\\" + leaf;
    CreateFolders(folder);

    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::wstringstream report;
    report << L"waited " << waitedMs << L" ms in vain for: " << what << L"\ntest: " << test << L"\nat: "
           << TwoDigits(now.wHour) << L":" << TwoDigits(now.wMinute) << L":" << TwoDigits(now.wSecond) << L"."
           << std::setw(3) << std::setfill(L'0') << now.wMilliseconds << L"\n";
    // A null window means the whole screen.
    if (!SaveScreenshot(nullptr, folder + L"\\screen.bmp")) report << L"screen: not saved\n";
    // The process list comes first because windows.txt names each window's process from it.
    const std::map<DWORD, std::wstring> processes = WriteProcesses(folder + L"\\processes.txt");
    WriteWindows(folder + L"\\windows.txt", processes);
    CopyLogs(logs, folder, report);
    WriteUtf8(folder + L"\\wait.txt", report.str());

    std::string shown = Utf8(leaf);
    // Flipping to forward slashes makes the printed folder match root.Shown's Unix form.
    for (char& ch : shown) {
        if (ch == '\\') ch = '/';
    }
    // Outside a test no test end will remove the folder, so the printed line leaves out the note
    // about keeping it.
    const bool inTest = testing::UnitTest::GetInstance()->current_test_info() != nullptr;
    std::printf("[diagnostics] waited %lu ms in vain for %s: %s/%s%s\n", static_cast<unsigned long>(waitedMs),
                Utf8(OneLine(what)).c_str(), root.Shown.c_str(), shown.c_str(), inTest ? " (kept if the test fails)" : "");
    std::fflush(stdout);
    return folder;
}

}  // namespace driver
