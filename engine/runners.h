// Runners for the programs and packages the installation is carried out by:
// each starts its program with a fixed command line and waits for it, and
// the package runners report their start and end to the progress page.
// Results: 1 success, 0 failure. Every exit code is read (ClassifyExitCode);
// a success that asks for a restart is remembered for the whole run.
#pragma once
#include <windows.h>
#include <string>

// What a started program is to the installation; it decides which exit codes
// count as success.
enum class ProgramKind {
    Package,           // the product's package executables and feature packages
    Prerequisite,      // the runtimes and the Windows Installer update (-q -norestart)
    Tool,              // regsvr32, pelm.exe -Regserver, the configuration tool
    WindowsInstaller,  // the result of MsiInstallProductW
};

enum class ExitOutcome {
    Success,
    SuccessRestartNeeded,
    Failure,
};

// 0 is success for all. Packages and prerequisites: 3010 and 1641 succeed and
// need a restart; a prerequisite's 1638 (this or a newer version is already
// there) succeeds. Windows Installer: 3010 and 1641 succeed with a restart.
// Tools: anything but 0 fails. Every other code fails.
ExitOutcome ClassifyExitCode(ProgramKind kind, DWORD exitCode);

// Set by any runner whose program succeeded with a restart needed; read when
// the run ends (the silent road's exit code 3010, the finish page's text).
bool RestartNeeded();
void SetRestartNeeded(bool needed);

// "<path>" -passive -norestart. Posts WM_PACKAGE_STARTED first, and
// WM_PACKAGE_FINISHED once the program has run with a successful exit code.
// A missing file shows Text::FileMissing, a failing exit code Text::ExitCodeFailed.
int RunPassivePackage(const std::wstring& path, HWND page);
// "<path>" -q -norestart, with the same notices; a prerequisite's exit codes.
int RunQuietPackage(const std::wstring& path, HWND page);
// Installs a Windows Installer package without user interface; 1 when
// Windows Installer reports 0, 3010 or 1641 (the last two need a restart).
// With a diagnostic log open, the package writes its verbose log beside it.
int RunMsiPackage(const std::wstring& path, HWND page);
// The product's configuration tool with the properties of the setup state.
// Removes trailing backslashes from State().TargetDir first. No notices.
// A non-zero exit code shows Text::ExitCodeFailed and fails.
int RunConfigurationTool(const std::wstring& path, HWND page);
// regsvr32 "<dll>" -s. 1 also when the DLL does not exist (nothing is run);
// 0 when regsvr32 could not be started or exited with a non-zero code (the
// caller's notice names the file; the code goes to the diagnostic log).
int RunRegsvr32(const std::wstring& dllPath);
// "<path>" followed by `arguments` (which bring their own leading blank).
// 1 also when the program does not exist; 0 when it could not be started or
// exited with a non-zero code.
int RunProgram(const std::wstring& path, const std::wstring& arguments);

// The two failure notices: "<name>,<InstallFailed>" and "<name>,<RegisterFailed>",
// error icon, system-modal and top-most, caption ProductName.
void ShowInstallFailure(const std::wstring& name);
void ShowRegisterFailure(const std::wstring& name);

// The external UI handler installed for every Windows Installer run.
int WINAPI MsiUiHandler(LPVOID context, UINT messageType, LPCWSTR message);

// msi.dll stays loaded from its first use until the application exits.
void ReleaseMsiLibrary();

// The system folder (where regsvr32.exe and msiexec.exe are taken from),
// without trailing backslash.
std::wstring SystemFolder();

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

// The one routine every runner starts its program with: `application` is the
// full path of the program, `commandLine` the exact text it receives, and
// `bufferUnits` the room for it including the terminator. Waits without time
// limit for the program to end and stores its exit code in `exitCode` (when
// given). A start that fails for a transient reason is tried twice more,
// half a second apart. A command line that does not fit is shown to the user (in a
// framework message box) and not run. The run, its exit code and duration go
// to the diagnostic log.
StartResult StartAndWait(const std::wstring& application, const std::wstring& commandLine, size_t bufferUnits,
                         DWORD* exitCode = nullptr);

// The text of the configuration tool's command line for `path` (after the
// state's TargetDir lost its trailing backslashes).
std::wstring ConfigurationToolCommandLine(const std::wstring& path);
