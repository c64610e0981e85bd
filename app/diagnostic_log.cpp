#include "app/diagnostic_log.h"

#include <mutex>

#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "framework/strings.h"

namespace {

std::mutex g_logLock;
std::wstring g_logPath;
// Lines not written yet: the log's folder does not exist yet (a LOG inside a
// new installation folder) or the file could not be opened. They are written,
// in order, with the first line that finds the file writable.
std::string g_pending;
// A log that never becomes writable must not take the run's memory.
constexpr size_t kMaxPendingBytes = 4 * 1024 * 1024;

std::wstring EscapeLineBreaks(const std::wstring& text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\n') escaped += L"\\n";
        else if (c == L'\r') escaped += L"\\r";
        else escaped.push_back(c);
    }
    return escaped;
}

}  // namespace

void OpenDiagnosticLog(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(g_logLock);
    g_logPath.clear();
    if (path.empty()) return;
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return;
    full.resize(length);
    g_logPath = full;
    g_pending.clear();
}

void CloseDiagnosticLog() {
    std::lock_guard<std::mutex> lock(g_logLock);
    g_logPath.clear();
}

std::wstring DiagnosticLogPath() {
    std::lock_guard<std::mutex> lock(g_logLock);
    return g_logPath;
}

std::wstring FormatLogLine(const SYSTEMTIME& time, const std::wstring& text) {
    return FormatText(L"%04u-%02u-%02u %02u:%02u:%02u.%03u ", time.wYear, time.wMonth, time.wDay, time.wHour,
                      time.wMinute, time.wSecond, time.wMilliseconds) +
           EscapeLineBreaks(text) + L"\r\n";
}

void LogEvent(const std::wstring& text) {
    std::lock_guard<std::mutex> lock(g_logLock);
    if (g_logPath.empty()) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::string bytes = NarrowUtf8(FormatLogLine(now, text));
    if (g_pending.size() + bytes.size() <= kMaxPendingBytes) g_pending += bytes;
    // Opened for each line: an appended write lands whole at the end, another
    // program may read (or rotate) the file meanwhile, and nothing is lost
    // when the run ends abruptly. No folder is made for the log: its lines
    // wait until the folder appears.
    unique_hfile file(CreateFileW(g_logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    if (WriteFile(file.get(), g_pending.data(), static_cast<DWORD>(g_pending.size()), &written, nullptr) &&
        written == g_pending.size()) {
        g_pending.clear();
    }
}

namespace {

// File names compare as the file system compares them: without regard to case.
bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The open log's folder and file name; false when no log is open.
bool SplitLogPath(std::wstring& folder, std::wstring& name) {
    const std::wstring log = DiagnosticLogPath();
    const size_t slash = log.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return false;
    folder = log.substr(0, slash);
    name = log.substr(slash + 1);
    return true;
}

}  // namespace

bool DiagnosticLogLiesIn(const std::wstring& folder) {
    std::wstring logFolder, name;
    return SplitLogPath(logFolder, name) && SameFolder(logFolder, folder);
}

bool IsDiagnosticLogName(const std::wstring& name) {
    std::wstring folder, own;
    // A log named like the installation's record would have the administrator's
    // lines read as changes to undo; it is never taken for the administrator's.
    if (!SplitLogPath(folder, own) || own.empty() || EqualNoCase(own, L"install.log")) return false;
    const std::wstring_view view = name;
    if (EqualNoCase(view, own)) return true;
    return view.size() > own.size() + 5 && view[own.size()] == L'.' && EqualNoCase(view.substr(0, own.size()), own) &&
           EqualNoCase(view.substr(view.size() - 4), L".log");
}

std::wstring MsiLogPathFor(const std::wstring& package) {
    std::wstring log = DiagnosticLogPath();
    if (log.empty()) return L"";
    size_t slash = package.find_last_of(L"\\/");
    return log + L"." + (slash == std::wstring::npos ? package : package.substr(slash + 1)) + L".log";
}
