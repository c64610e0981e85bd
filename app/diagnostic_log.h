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
// when the log is closed. A line that cannot be written yet (the log's folder
// does not exist yet) is kept and written, in order, before the first line
// that can be.
void LogEvent(const std::wstring& text);

// The log is the administrator's file: when it lies in a folder the setup
// judges (an installation folder), it and the Windows Installer logs beside
// it ("<log>.<package>.log") do not count as the folder's content.
// DiagnosticLogLiesIn: the open log is a file of `folder` itself.
// IsDiagnosticLogName: `name` (a file name in that folder) is one of them.
bool DiagnosticLogLiesIn(const std::wstring& folder);
bool IsDiagnosticLogName(const std::wstring& name);

// "2026-12-12 14:05:09.042 " followed by the text with CR and LF escaped,
// ended by CR LF.
std::wstring FormatLogLine(const SYSTEMTIME& time, const std::wstring& text);

// Where Windows Installer writes its verbose log of `package` (a path):
// beside the diagnostic log, "<log file>.<package file name>.log". Empty when
// no log is open.
std::wstring MsiLogPathFor(const std::wstring& package);
