// The install sequence: the interactive job and its silent form.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

#include "app/command_line.h"

// Interactive job, run on the install thread; reports to `page` with posted
// notices and ends with exactly one of WM_INSTALL_FINISHED or WM_INSTALL_FAILED.
void RunInstallJob(HWND page);

// Undoes a silent run that stopped after its first change, given the medium's
// folder, and returns once the machine is clean. Removal owns the uninstaller
// that does it and sits above the engine, so the caller passes it in (as the
// wizard's progress page rolls back the interactive job it started).
using SilentRollBack = std::function<void(const std::wstring& setupFolder)>;

// Silent form, run on the main thread: 1 when every step was done, 0 when it
// was refused before any change (folder, medium) or stopped; a run that
// stopped after the setup record was written (its first change), for
// whatever reason, calls `rollBack` and returns once it has returned.
int RunSilentInstall(const CommandLineMap& commandLine, const SilentRollBack& rollBack);

// The same two forms with the medium's folder given (RunInstallJob and
// RunSilentInstall pass the folder of the running setup program).
void RunInstallJobFrom(HWND page, const std::wstring& setupFolder);
int RunSilentInstallFrom(const CommandLineMap& commandLine, const std::wstring& setupFolder,
                         const SilentRollBack& rollBack);

// The silent installation's complete check of its folder (app/folder_rules,
// app/registered_installation): true and `folder` resolved when it is
// accepted (the registered folder in its registered spelling), else false
// after the refusal was shown. Nothing is left on the disk either way.
bool CheckSilentInstallFolder(std::wstring& folder);

// True when the medium holds the uninstaller that removal and rollback need;
// else shows "File :'<folder>\PUninstall.exe' does not exist!" and gives false.
bool CheckMediumUninstaller(const std::wstring& setupFolder);

// True when the medium's IntallerRes.dll is usable (app/library_check): the
// installed product, its uninstaller and the rollback read it. Else shows
// what is wrong with it, naming it, and gives false.
bool CheckMediumLibrary(const std::wstring& setupFolder);

// The Windows Installer update runs only when its programmatic identifier
// does not resolve to a class.
bool WindowsInstallerRegistered();
