// Starting a program and waiting for it: the one routine every runner and
// the removal start their programs with, and the system folder they take
// regsvr32.exe and msiexec.exe from.
#pragma once
#include <windows.h>
#include <string>

// How a start-and-wait ended.
enum class StartResult {
    Ran,          // started, and it has ended
    NotStarted,   // the system could not start it
    TooLong,      // the command line does not fit its buffer; nothing was run
};

// Whether a program that the system could not start (CreateProcess's error)
// may start when asked again: the system ran short of memory or resources,
// or failed inside itself (Wine now and then loses a new process before its
// first instruction and reports an internal error). A missing, damaged or
// forbidden program fails the same way every time.
bool StartFailureIsTransient(DWORD error);

// `application` is the full path of the program, `commandLine` the exact text
// it receives, and `bufferUnits` the room for it including the terminator.
// Waits without time limit for the program to end and stores its exit code
// in `exitCode` (when given). A start that fails for a transient reason is
// tried twice more, half a second apart. The run, its exit code and duration
// go to the diagnostic log. A command line that does not fit is not run (a
// cut path could name another program or a parent folder).
StartResult StartAndWait(const std::wstring& application, const std::wstring& commandLine, size_t bufferUnits,
                         DWORD* exitCode = nullptr);

// The system folder, without trailing backslash.
std::wstring SystemFolder();

// True when `path` names a file (not a folder).
bool IsExistingFile(const std::wstring& path);

// "1.234 s": the time since `startTick` (GetTickCount), for the log.
std::wstring SecondsSince(DWORD startTick);
