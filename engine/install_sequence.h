// The install sequence: the interactive job and its silent form.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "app/command_line.h"

// Interactive job, run on the install thread; reports to `page` with posted
// notices and ends with exactly one of WM_INSTALL_FINISHED or WM_INSTALL_FAILED.
void RunInstallJob(HWND page);

// Silent form, run on the main thread: 1 when every step was done, 0 when it
// was refused before any change (folder, medium) or stopped; a run that
// stopped after the setup record was written is rolled back, and returns once
// the uninstaller has ended.
int RunSilentInstall(const CommandLineMap& commandLine);

// The same two forms with the medium's folder given (RunInstallJob and
// RunSilentInstall pass the folder of the running setup program).
void RunInstallJobFrom(HWND page, const std::wstring& setupFolder);
int RunSilentInstallFrom(const CommandLineMap& commandLine, const std::wstring& setupFolder);

// The entries of a feature's ";"-separated package text, consumed from the
// left: no ";" or one at the very start makes the rest one last entry; a
// final ";" ends the walk. Entries are not trimmed; "" gives one empty entry.
std::vector<std::wstring> SplitFeaturePackages(const std::wstring& packageText);

// A feature entry is run as a program only when it ends in ".exe" exactly
// (case-sensitive); every other entry goes to Windows Installer.
bool IsExecutableEntry(const std::wstring& entry);

// The silent installation's complete check of its folder (wizard/folder_rules):
// true and `folder` resolved when it is accepted, else false after the
// refusal was shown. Nothing is left on the disk either way.
bool CheckSilentInstallFolder(std::wstring& folder);

// True when the medium holds the uninstaller that removal and rollback need;
// else shows "File :'<folder>\PUninstall.exe' does not exist!" and gives false.
bool CheckMediumUninstaller(const std::wstring& setupFolder);

// The Windows Installer update runs only when its programmatic identifier
// does not resolve to a class.
bool WindowsInstallerRegistered();
