/*
 * Starts a program by its full path and waits for it, logging the run, its exit code and its
 * duration. StartAndWait first refuses a command line that would not fit the caller's buffer. It
 * then lets StartProcess try the start up to three times, 500 ms apart, but only while the failure
 * is transient. Once started, it waits without limit and reads the exit code. The small helpers
 * give the system folder, a file test and the duration text.
 */
#include "engine/process_start.h"

#include <vector>

#include "app/diagnostic_log.h"
#include "framework/handles.h"
#include "framework/strings.h"

std::wstring SecondsSince(DWORD startTick) {
    // DWORD subtraction is modulo 2^32, so the difference stays right across one wrap of
    // GetTickCount; 1234 ticks give "1.234 s".
    return FormatText(L"%.3f s", (GetTickCount() - startTick) / 1000.0);
}

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    // Zero means failure; a length of MAX_PATH or more is the size the path would need, so it did
    // not fit. Both give an empty string.
    if (length == 0 || length >= MAX_PATH) return L"";
    return TrimRight(std::wstring(buffer, length), L'\\');
}

bool IsExistingFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing path (INVALID_FILE_ATTRIBUTES) and a folder both give false.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool StartFailureIsTransient(DWORD error) {
    switch (error) {
    case ERROR_INTERNAL_ERROR:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT:
        return true;
    default:
        return false;
    }
}

namespace {

// Starts the program, trying again after a transient failure; `start` gets
// the tick of the start that worked.
bool StartProcess(const std::wstring& application, const std::wstring& commandLine, PROCESS_INFORMATION& info,
                  DWORD& start) {
    // CreateProcessW may write into the command line, so each try gets its own copy.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    constexpr int kAttempts = 3;
    constexpr DWORD kPauseMs = 500;
    // Trace: ERROR_NOT_ENOUGH_MEMORY on tries 1 and 2 pauses 500 ms each time, and a third failure
    // returns false. ERROR_FILE_NOT_FOUND returns after the first try.
    for (int attempt = 1;; ++attempt) {
        std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
        buffer.push_back(L'\0');
        // Taken on each try, so the logged duration leaves out failed tries and pauses.
        start = GetTickCount();
        // The program is named by its full path as the application, so nothing
        // is looked up through the search order (which starts beside Setup.exe).
        if (CreateProcessW(application.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &info)) {
            return true;
        }
        const DWORD error = GetLastError();
        LogEvent(L"could not be started (system error " + DecimalText(error) + L"): " + commandLine);
        if (attempt == kAttempts || !StartFailureIsTransient(error)) return false;
        Sleep(kPauseMs);
        LogEvent(L"run again: " + commandLine);
    }
}

}  // namespace

StartResult StartAndWait(const std::wstring& application, const std::wstring& commandLine, size_t bufferUnits,
                         DWORD* exitCode) {
    // Reset first, so a caller sees 0 after TooLong or NotStarted as well.
    if (exitCode) *exitCode = 0;
    // The +1 is the terminator: with bufferUnits 260, a 260-character command line needs 261 units
    // and is refused.
    if (commandLine.size() + 1 > bufferUnits) {
        LogEvent(L"not run, the command line does not fit its " + DecimalText(bufferUnits) + L" characters: " +
                 commandLine);
        return StartResult::TooLong;
    }
    LogEvent(L"run: " + commandLine);
    PROCESS_INFORMATION info{};
    DWORD start = 0;
    if (!StartProcess(application, commandLine, info, start)) return StartResult::NotStarted;
    // Both handles close on return; the thread handle is not used but must still be released.
    unique_handle process(info.hProcess);
    unique_handle thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    // The wait above ended with the process, so this code is final and never STILL_ACTIVE.
    GetExitCodeProcess(process.get(), &code);
    if (exitCode) *exitCode = code;
    LogEvent(L"exit code " + DecimalText(code) + L" after " + SecondsSince(start) + L": " + commandLine);
    return StartResult::Ran;
}
