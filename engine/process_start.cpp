#include "engine/process_start.h"

#include <vector>

#include "app/diagnostic_log.h"
#include "framework/handles.h"
#include "framework/strings.h"

std::wstring SecondsSince(DWORD startTick) {
    return FormatText(L"%.3f s", (GetTickCount() - startTick) / 1000.0);
}

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"";
    return TrimRight(std::wstring(buffer, length), L'\\');
}

bool IsExistingFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

StartResult StartAndWait(const std::wstring& application, const std::wstring& commandLine, size_t bufferUnits,
                         DWORD* exitCode) {
    if (exitCode) *exitCode = 0;
    if (commandLine.size() + 1 > bufferUnits) {
        LogEvent(L"not run, the command line does not fit its " + DecimalText(bufferUnits) + L" characters: " +
                 commandLine);
        return StartResult::TooLong;
    }
    // CreateProcessW may write into the command line, so it gets its own copy.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The program is named by its full path as the application, so nothing
    // is looked up through the search order (which starts beside Setup.exe).
    LogEvent(L"run: " + commandLine);
    const DWORD start = GetTickCount();
    if (!CreateProcessW(application.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        LogEvent(L"could not be started (system error " + DecimalText(GetLastError()) + L"): " + commandLine);
        return StartResult::NotStarted;
    }
    unique_handle process(info.hProcess);
    unique_handle thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    if (exitCode) *exitCode = code;
    LogEvent(L"exit code " + DecimalText(code) + L" after " + SecondsSince(start) + L": " + commandLine);
    return StartResult::Ran;
}
