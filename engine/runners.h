// Runners for the programs and packages the installation is carried out by:
// each starts its program with a fixed command line and waits for it, reads
// its exit code (engine/exit_code_policy) and says what became of it. They
// show nothing: what the user must be told comes back with the result, and
// the caller's sink shows it.
#pragma once
#include <optional>
#include <string>

#include "app/message.h"
#include "engine/exit_code_policy.h"
#include "engine/install_request.h"

class MsiRunner;

struct RunResult {
    bool Succeeded = false;
    bool RestartNeeded = false;      // succeeded with 3010 or 1641
    std::optional<Message> Shown;    // a missing file, a failing exit code, a line too long
};

// "<path>" -passive -norestart (a package) or "<path>" -q -norestart (a prerequisite).
std::wstring PackageCommandLine(const std::wstring& path, ProgramKind kind);
RunResult RunPassivePackage(const std::wstring& path);
RunResult RunQuietPackage(const std::wstring& path);

// A Windows Installer package; 0, 3010 and 1641 succeed (the last two need a
// restart). A failure is told with Text::MsiInstallFailed, except for the packages exempt
// from it (the xlstable packages always, msxml6.msi when Windows Installer ran).
RunResult RunMsiPackage(MsiRunner& runner, const std::wstring& path);

// The product's configuration tool with the request's properties and its
// workspace choice. A missing tool is told with Text::FileMissing; any exit
// code but 0 fails and is told with Text::ExitCodeFailed.
std::wstring ConfigurationToolCommandLine(const std::wstring& path, const InstallRequest& request);
RunResult RunConfigurationTool(const std::wstring& path, const InstallRequest& request);

// regsvr32 "<dll>" -s, from the system folder. Succeeds also when the DLL
// does not exist (nothing is run); fails when regsvr32 could not be started
// or exited with a non-zero code (the caller's notice names the file).
std::wstring Regsvr32CommandLine(const std::wstring& dllPath);
RunResult RunRegsvr32(const std::wstring& dllPath);

// "<path>" followed by `arguments` (which bring their own leading blank).
// Succeeds also when the program does not exist; fails when it could not be
// started or exited with a non-zero code.
inline constexpr wchar_t kRegisterServerArguments[] = L" -Regserver -nologo";
inline constexpr wchar_t kUnregisterServerArguments[] = L" -UnRegserver -nologo";
std::wstring ProgramCommandLine(const std::wstring& path, const std::wstring& arguments);
RunResult RunProgram(const std::wstring& path, const std::wstring& arguments);

// The failure notices of the interactive job: "<name>,<text>" with
// Text::InstallFailed or Text::RegisterFailed, error icon, system-modal and top-most,
// captioned with the product's name.
Message FailureNotice(const std::wstring& name, const TextDef& text, const std::wstring& productName);
