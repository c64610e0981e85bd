#include "engine/runners.h"

#include <atomic>
#include <memory>

#include "app/diagnostic_log.h"
#include "app/local_text.h"
#include "app/setup_state.h"
#include "engine/install_messages.h"
#include "engine/msi_runner.h"
#include "framework/strings.h"
#include "framework/win_app.h"

namespace {

constexpr size_t kPathBuffer = 260;
constexpr size_t kConfigurationBuffer = 1024;

// Shown instead of running a command line that would have been cut: a cut
// path could name another program or a parent folder.
constexpr const wchar_t* kCommandLineTooLong =
    L"The command line is too long to be run:\n%s";

// Set on the install thread, read on the main thread once the job is over.
std::atomic<bool> g_restartNeeded{false};

// The process's Windows Installer runner: msi.dll stays loaded from its
// first use until the application exits.
std::unique_ptr<MsiRunner>& ProcessMsiRunner() {
    static std::unique_ptr<MsiRunner> runner;
    return runner;
}

void PostNotice(HWND page, UINT message) {
    if (page) PostMessageW(page, message, 0, 0);
}

void ShowFileMissing(const std::wstring& path) {
    FrameworkMessageBox(FillPlaceholders(LoadText(Text::FileMissing), {path}), MB_OK);
}

// StartAndWait, telling the user about a command line that was not run.
StartResult Start(const std::wstring& application, const std::wstring& commandLine, size_t bufferUnits,
                  DWORD* exitCode) {
    StartResult result = StartAndWait(application, commandLine, bufferUnits, exitCode);
    if (result == StartResult::TooLong) FrameworkMessageBox(FillPlaceholders(kCommandLineTooLong, {commandLine}), MB_OK);
    return result;
}

// Applies an outcome: a restart is remembered; a failure is shown with the
// program's path and code when `showFailure`.
bool Accept(ExitOutcome outcome, const std::wstring& path, DWORD exitCode, bool showFailure) {
    switch (outcome) {
    case ExitOutcome::Success: return true;
    case ExitOutcome::SuccessRestartNeeded:
        LogEvent(L"a restart is needed to complete the installation (exit code " + DecimalText(exitCode) + L")");
        SetRestartNeeded(true);
        return true;
    case ExitOutcome::Failure: break;
    }
    if (showFailure) {
        FrameworkMessageBox(FillPlaceholders(LoadText(Text::ExitCodeFailed), {path, DecimalText(exitCode)}), MB_OK);
    }
    return false;
}

bool Accept(ProgramKind kind, const std::wstring& path, DWORD exitCode, bool showFailure) {
    return Accept(ClassifyExitCode(kind, exitCode), path, exitCode, showFailure);
}

int RunPackageWith(const std::wstring& path, HWND page, const wchar_t* switches, ProgramKind kind) {
    PostNotice(page, WM_PACKAGE_STARTED);
    if (!IsExistingFile(path)) {
        ShowFileMissing(path);
        return 0;
    }
    DWORD exitCode = 0;
    if (Start(path, L"\"" + path + L"\"" + switches, kPathBuffer, &exitCode) != StartResult::Ran) return 0;
    if (!Accept(kind, path, exitCode, true)) return 0;
    PostNotice(page, WM_PACKAGE_FINISHED);
    return 1;
}

void ShowMsiFailure(const std::wstring& path, bool installerReported) {
    std::wstring lower = ToLower(path);
    bool exempt = lower.find(L"xlstable_chs.msi") != std::wstring::npos ||
                  lower.find(L"xlstable_eng.msi") != std::wstring::npos ||
                  (installerReported && lower.find(L"msxml6.msi") != std::wstring::npos);
    if (!exempt) FrameworkMessageBox(LoadText(Text::MsiInstallFailed), MB_OK);
}

void ShowFailureNotice(const std::wstring& name, const TextDef& text) {
    std::wstring message = FormatText(L"%s,%s", name.c_str(), LoadText(text).c_str());
    ShowMessageBox(nullptr, message, State().ProductName, MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace

bool RestartNeeded() { return g_restartNeeded; }

void SetRestartNeeded(bool needed) { g_restartNeeded = needed; }

int RunPassivePackage(const std::wstring& path, HWND page) {
    return RunPackageWith(path, page, L" -passive -norestart", ProgramKind::Package);
}

int RunQuietPackage(const std::wstring& path, HWND page) {
    return RunPackageWith(path, page, L" -q -norestart", ProgramKind::Prerequisite);
}

int RunMsiPackage(const std::wstring& path, HWND page) {
    PostNotice(page, WM_PACKAGE_STARTED);
    std::unique_ptr<MsiRunner>& runner = ProcessMsiRunner();
    if (!runner) runner = std::make_unique<MsiRunner>();
    const MsiRunner::Result result = runner->Install(path);
    if (result.Outcome == ExitOutcome::Failure) {
        ShowMsiFailure(path, result.Answered);
        return 0;
    }
    if (result.Outcome == ExitOutcome::SuccessRestartNeeded) SetRestartNeeded(true);
    PostNotice(page, WM_PACKAGE_FINISHED);
    return 1;
}

std::wstring ConfigurationToolCommandLine(const std::wstring& path) {
    const SetupState& state = State();
    return L"\"" + path + L"\" lang=" + ReplaceAll(state.LanguageLower, L"_", L"-") + L" TARGETDIR=\"" +
           state.TargetDir + L"\" PRODUCTNAME=\"" + state.ProductName + L"\" VERSION=" + state.Version +
           L" PLATFROM=" + (state.Is64BitPackage == 1 ? L"x64" : L"x86") + L" NUM=" + DecimalText(state.Num) +
           L" WorkspaceName=" + (state.Classic != 0 ? L"0" : L"1") + L" -q";
}

int RunConfigurationTool(const std::wstring& path, HWND) {
    SetupState& state = State();
    state.TargetDir = TrimRight(state.TargetDir, L'\\');
    if (!IsExistingFile(path)) {
        ShowFileMissing(path);
        return 0;
    }
    DWORD exitCode = 0;
    if (Start(path, ConfigurationToolCommandLine(path), kConfigurationBuffer, &exitCode) != StartResult::Ran) {
        return 0;
    }
    return Accept(ProgramKind::Tool, path, exitCode, true) ? 1 : 0;
}

int RunRegsvr32(const std::wstring& dllPath) {
    if (!IsExistingFile(dllPath)) return 1;
    std::wstring regsvr32 = SystemFolder() + L"\\regsvr32.exe";
    DWORD exitCode = 0;
    if (Start(regsvr32, L"regsvr32 \"" + dllPath + L"\" -s", kPathBuffer, &exitCode) != StartResult::Ran) {
        return 0;
    }
    return Accept(ProgramKind::Tool, regsvr32, exitCode, false) ? 1 : 0;
}

int RunProgram(const std::wstring& path, const std::wstring& arguments) {
    if (!IsExistingFile(path)) return 1;
    DWORD exitCode = 0;
    if (Start(path, L"\"" + path + L"\"" + arguments, kPathBuffer, &exitCode) != StartResult::Ran) return 0;
    return Accept(ProgramKind::Tool, path, exitCode, false) ? 1 : 0;
}

void ShowInstallFailure(const std::wstring& name) { ShowFailureNotice(name, Text::InstallFailed); }

void ShowRegisterFailure(const std::wstring& name) { ShowFailureNotice(name, Text::RegisterFailed); }

int WINAPI MsiUiHandler(LPVOID context, UINT messageType, LPCWSTR message) {
    return MsiRunner::UiHandler(context, messageType, message);
}

void ReleaseMsiLibrary() { ProcessMsiRunner().reset(); }
