// The diagnostic log that LOG=<file> asks for: one line per event, UTF-8,
// appended to whatever the file holds, each line starting with the local
// time. It records what an administrator needs to see why a run ended as it
// did; it never changes what the run does, even when it cannot be written.
#pragma once
#include <windows.h>
#include <string>

// Starts logging to `path` (made absolute against the current folder).
// An empty path, or one that cannot be resolved, leaves the log closed.
void OpenDiagnosticLog(const std::wstring& path);
void CloseDiagnosticLog();
// The absolute path of the open log, or empty.
std::wstring DiagnosticLogPath();

// Appends one line: the time, then `text` with line breaks written as "\n"
// so that every event stays on one line. Safe from any thread. Does nothing
// when the log is closed; a failed write is dropped.
void LogEvent(const std::wstring& text);

// "2026-12-12 14:05:09.042 " followed by the text with CR and LF escaped,
// ended by CR LF.
std::wstring FormatLogLine(const SYSTEMTIME& time, const std::wstring& text);

// Where Windows Installer writes its verbose log of `package` (a path):
// beside the diagnostic log, "<log file>.<package file name>.log". Empty when
// no log is open.
std::wstring MsiLogPathFor(const std::wstring& package);
