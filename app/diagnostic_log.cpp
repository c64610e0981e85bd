#include "app/diagnostic_log.h"

#include <mutex>

#include "framework/handles.h"
#include "framework/strings.h"

namespace {

std::mutex g_logLock;
std::wstring g_logPath;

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
    // Opened for each line: an appended write lands whole at the end, another
    // program may read (or rotate) the file meanwhile, and nothing is lost
    // when the run ends abruptly.
    unique_hfile file(CreateFileW(g_logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring MsiLogPathFor(const std::wstring& package) {
    std::wstring log = DiagnosticLogPath();
    if (log.empty()) return L"";
    size_t slash = package.find_last_of(L"\\/");
    return log + L"." + (slash == std::wstring::npos ? package : package.substr(slash + 1)) + L".log";
}
