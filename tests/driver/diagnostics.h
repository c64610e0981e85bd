// What the machine looked like when a test's wait ran out. Every wait of the
// driver (a window, a message box, the end of a program, a whole scripted
// run) and WaitUntil (tests/common/wait_until.h) calls SaveWaitDiagnostics
// when it gives up, so a timeout says where things stood:
//
//   build/<arch>/diagnostics/<Suite.Test>/<nn>-<what>/
//       wait.txt        what was waited for, where, for how long, when
//       screen.bmp      the whole screen
//       windows.txt     every top-level window: handle, owner, class, text,
//                       process and thread, state (hidden, disabled, not
//                       responding), and the controls of visible dialogs
//       processes.txt   every process of the Wine prefix, with its parent
//       <log files>     the LOG= file of each program the test started
//                       (Process::Start notes it), and the Windows Installer
//                       logs beside it
//
// and prints one line naming the folder. Many waits run out on purpose (a
// check that a page does not go away), so the folders of a test that passes
// are removed when it ends; a failed test keeps them. Waits shorter than
// kShortestReportedWaitMs are polls and save nothing.
#pragma once
#include <windows.h>

#include <string>

namespace driver {

inline constexpr DWORD kShortestReportedWaitMs = 1000;

// Saves the diagnostics of a wait for `what` that gave up after `waitedMs`
// and returns their folder; empty when the wait was too short to report.
std::wstring SaveWaitDiagnostics(const std::wstring& what, DWORD waitedMs);

// A log file that a started program writes (its LOG= value); saved with the
// diagnostics of the current test.
void NoteLogFile(const std::wstring& path);

// The LOG= value of a command line (quoted or not), or empty.
std::wstring LogFileOf(const std::wstring& commandLine);

}  // namespace driver
