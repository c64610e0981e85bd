/*
 * Builds the command lines for the setup's helper programs and runs them, turning each start
 * result and exit code into a RunResult. Every runner but the MSI one goes through Run, which
 * starts the program with StartAndWait and judges its exit code with ClassifyExitCode for the
 * program's kind; RunMsiPackage takes MsiRunner's own outcome instead. A missing file goes two
 * ways: packages and the configuration tool report Text::FileMissing, while regsvr32 and
 * RunProgram count it as success. Nothing is shown here, since every message comes back in
 * RunResult::Shown.
 */
#include "engine/runners.h"

#include "app/diagnostic_log.h"
#include "engine/msi_runner.h"
#include "engine/process_start.h"
#include "framework/strings.h"

namespace {

constexpr size_t kPathBuffer = 260;
constexpr size_t kConfigurationBuffer = 1024;

// Told instead of running a command line that would have been cut: a cut
// path could name another program or a parent folder.
constexpr TextDef kCommandLineTooLong{0, L"The command line is too long to be run:\n%s"};

// Starts `commandLine` and judges its exit code as `kind`; a failing code is
// told (with the program's path and the code) when `tellFailure`.
RunResult Run(const std::wstring& program, const std::wstring& commandLine, size_t bufferUnits, ProgramKind kind,
              bool tellFailure) {
    RunResult result;
    DWORD exitCode = 0;
    // NotStarted returns with Succeeded false and nothing to tell. TooLong returns the refused
    // line in its message. Neither reaches the exit-code judgement.
    switch (StartAndWait(program, commandLine, bufferUnits, &exitCode)) {
    case StartResult::Ran: break;
    case StartResult::TooLong: result.Shown = TextMessage(kCommandLineTooLong, {commandLine}); return result;
    case StartResult::NotStarted: return result;
    }
    switch (ClassifyExitCode(kind, exitCode)) {
    // A success that needs a restart is logged and flagged, then falls through so that Succeeded
    // is set exactly as for a plain success.
    case ExitOutcome::SuccessRestartNeeded:
        LogEvent(L"a restart is needed to complete the installation (exit code " + DecimalText(exitCode) + L")");
        result.RestartNeeded = true;
        [[fallthrough]];
    case ExitOutcome::Success: result.Succeeded = true; break;
    case ExitOutcome::Failure:
        // regsvr32 and RunProgram pass tellFailure false, so a failure comes back silent and their
        // callers name the file. An exit code of 5 from the configuration tool yields
        // ExitCodeFailed with the tool's path and "5".
        if (tellFailure) result.Shown = TextMessage(Text::ExitCodeFailed, {program, DecimalText(exitCode)});
        break;
    }
    return result;
}

RunResult FileMissing(const std::wstring& path) {
    RunResult result;
    result.Shown = TextMessage(Text::FileMissing, {path});
    return result;
}

RunResult RunPackageAs(const std::wstring& path, ProgramKind kind) {
    // The file is checked before anything starts, so a missing package never reaches StartAndWait.
    if (!IsExistingFile(path)) return FileMissing(path);
    return Run(path, PackageCommandLine(path, kind), kPathBuffer, kind, true);
}

bool IsExemptFromMsiFailure(const std::wstring& path, bool installerAnswered) {
    // The names are matched as substrings of the lowercased path, so "D:\Pkg\XLSTABLE_ENG.MSI" is
    // exempt in any folder and any case. msxml6.msi is exempt only when the runner reports that
    // Windows Installer answered.
    const std::wstring lower = ToLower(path);
    return lower.find(L"xlstable_chs.msi") != std::wstring::npos ||
           lower.find(L"xlstable_eng.msi") != std::wstring::npos ||
           (installerAnswered && lower.find(L"msxml6.msi") != std::wstring::npos);
}

}  // namespace

std::wstring PackageCommandLine(const std::wstring& path, ProgramKind kind) {
    // Only the Prerequisite kind gets " -q -norestart"; every other kind gets " -passive
    // -norestart". For example, C:\a b\x.exe run as a package becomes "C:\a b\x.exe" -passive
    // -norestart, quoted so the blank survives.
    return L"\"" + path + L"\"" + (kind == ProgramKind::Prerequisite ? L" -q -norestart" : L" -passive -norestart");
}

RunResult RunPassivePackage(const std::wstring& path) { return RunPackageAs(path, ProgramKind::Package); }

RunResult RunQuietPackage(const std::wstring& path) { return RunPackageAs(path, ProgramKind::Prerequisite); }

RunResult RunMsiPackage(MsiRunner& runner, const std::wstring& path) {
    const MsiRunner::Result installed = runner.Install(path);
    RunResult result;
    // Both Success and SuccessRestartNeeded count as success; only Failure leaves Succeeded false.
    result.Succeeded = installed.Outcome != ExitOutcome::Failure;
    result.RestartNeeded = installed.Outcome == ExitOutcome::SuccessRestartNeeded;
    if (!result.Succeeded && !IsExemptFromMsiFailure(path, installed.Answered)) {
        result.Shown = TextMessage(Text::MsiInstallFailed);
    }
    return result;
}

std::wstring ConfigurationToolCommandLine(const std::wstring& path, const InstallRequest& request) {
    const ProductInfo& product = request.Product;
    // LanguageLower "zh_cn" becomes lang=zh-cn, and trailing backslashes leave TARGETDIR. An
    // Is64BitPackage of exactly 1 gives x64 and any other value gives x86. A nonzero Classic gives
    // WorkspaceName=0.
    return L"\"" + path + L"\" lang=" + ReplaceAll(product.LanguageLower, L"_", L"-") + L" TARGETDIR=\"" +
           TrimRight(request.TargetDir, L'\\') + L"\" PRODUCTNAME=\"" + product.ProductName + L"\" VERSION=" +
           product.Version + L" PLATFROM=" + (product.Is64BitPackage == 1 ? L"x64" : L"x86") + L" NUM=" +
           DecimalText(request.Num) + L" WorkspaceName=" + (request.Classic != 0 ? L"0" : L"1") + L" -q";
}

RunResult RunConfigurationTool(const std::wstring& path, const InstallRequest& request) {
    if (!IsExistingFile(path)) return FileMissing(path);
    return Run(path, ConfigurationToolCommandLine(path, request), kConfigurationBuffer, ProgramKind::Tool, true);
}

std::wstring Regsvr32CommandLine(const std::wstring& dllPath) { return L"regsvr32 \"" + dllPath + L"\" -s"; }

RunResult RunRegsvr32(const std::wstring& dllPath) {
    // RunResult{true} sets only Succeeded, so a missing DLL is a silent success with no restart.
    if (!IsExistingFile(dllPath)) return RunResult{true};
    // The program is started by its full path in the system folder, while the command line names
    // it only as "regsvr32".
    return Run(SystemFolder() + L"\\regsvr32.exe", Regsvr32CommandLine(dllPath), kPathBuffer, ProgramKind::Tool, false);
}

std::wstring ProgramCommandLine(const std::wstring& path, const std::wstring& arguments) {
    // `arguments` are appended without a separator, so they must begin with their own blank.
    return L"\"" + path + L"\"" + arguments;
}

RunResult RunProgram(const std::wstring& path, const std::wstring& arguments) {
    if (!IsExistingFile(path)) return RunResult{true};
    return Run(path, ProgramCommandLine(path, arguments), kPathBuffer, ProgramKind::Tool, false);
}

Message FailureNotice(const std::wstring& name, const TextDef& text, const std::wstring& productName) {
    Message notice = TextMessage(text);
    notice.Before = name + L",";
    notice.Caption = productName;
    // Before is the name and a comma, placed ahead of the text, so the box reads "<name>,<text>".
    notice.Style = MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST;
    return notice;
}
