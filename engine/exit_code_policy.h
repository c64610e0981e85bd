// Which exit codes of a started program count as success: the one policy for
// every program the installation starts.
#pragma once
#include <windows.h>

// What a started program is to the installation.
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
