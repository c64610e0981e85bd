// Runners for the programs and packages the installation is carried out by:
// each starts its program with a fixed command line and waits for it, and
// the package runners report their start and end to the progress page.
// Results: 1 success, 0 failure. Every exit code is read (ClassifyExitCode);
// a success that asks for a restart is remembered for the whole run.
#pragma once
#include <windows.h>
#include <string>

#include "engine/exit_code_policy.h"
#include "engine/process_start.h"

// Set by any runner whose program succeeded with a restart needed; read when
// the run ends (the silent road's exit code 3010, the finish page's text).
bool RestartNeeded();
void SetRestartNeeded(bool needed);

// "<path>" -passive -norestart. Posts WM_PACKAGE_STARTED first, and
// WM_PACKAGE_FINISHED once the program has run with a successful exit code.
// A missing file shows text 2005, a failing exit code text 2150.
int RunPassivePackage(const std::wstring& path, HWND page);
// "<path>" -q -norestart, with the same notices; a prerequisite's exit codes.
int RunQuietPackage(const std::wstring& path, HWND page);
// Installs a Windows Installer package without user interface; 1 when
// Windows Installer reports 0, 3010 or 1641 (the last two need a restart).
// With a diagnostic log open, the package writes its verbose log beside it.
int RunMsiPackage(const std::wstring& path, HWND page);
// The product's configuration tool with the properties of the setup state.
// Removes trailing backslashes from State().TargetDir first. No notices.
// A non-zero exit code shows text 2150 and fails.
int RunConfigurationTool(const std::wstring& path, HWND page);
// regsvr32 "<dll>" -s. 1 also when the DLL does not exist (nothing is run);
// 0 when regsvr32 could not be started or exited with a non-zero code (the
// caller's notice names the file; the code goes to the diagnostic log).
int RunRegsvr32(const std::wstring& dllPath);
// "<path>" followed by `arguments` (which bring their own leading blank).
// 1 also when the program does not exist; 0 when it could not be started or
// exited with a non-zero code.
int RunProgram(const std::wstring& path, const std::wstring& arguments);

// The two failure notices: "<name>,<text 2033>" and "<name>,<text 2017>",
// error icon, system-modal and top-most, caption ProductName.
void ShowInstallFailure(const std::wstring& name);
void ShowRegisterFailure(const std::wstring& name);

// The external UI handler installed for every Windows Installer run.
int WINAPI MsiUiHandler(LPVOID context, UINT messageType, LPCWSTR message);

// msi.dll stays loaded from its first use until the application exits.
void ReleaseMsiLibrary();

// The text of the configuration tool's command line for `path` (after the
// state's TargetDir lost its trailing backslashes).
std::wstring ConfigurationToolCommandLine(const std::wstring& path);
