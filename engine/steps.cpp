/*
 * StepRunner holds a reference to one InstallRequest, an InstallLog for its target folder, and an
 * MsiRunner bound to the sink, and Run dispatches each PlanStep by its action. Check actions pass
 * when they have nothing to tell, and runner steps pass on their RunResult. The file and
 * registration steps succeed whatever their copies did, carrying only a message when something
 * must be told. The request is held by reference, so it must outlive the runner.
 */
#include "engine/steps.h"

#include "app/setup_ini.h"
#include "app/path_checks.h"
#include "app/setup_record.h"
#include "engine/detect.h"
#include "engine/process_start.h"
#include "engine/registration.h"
#include "engine/runners.h"

namespace {

StepResult From(const RunResult& run) { return {run.Succeeded, run.RestartNeeded, run.Shown}; }

// A check passes when it has nothing to tell.
StepResult FromCheck(const std::optional<Message>& refusal) { return {!refusal, false, refusal}; }

// Succeeds even with a message, so a told problem reaches the user without failing the step.
StepResult Done(std::optional<Message> shown = std::nullopt) { return {true, false, std::move(shown)}; }

// The trailing backslash is kept: "C:\a\b.dll" gives "C:\a\". A path without a backslash gives an
// empty string, since npos + 1 is 0.
std::wstring FolderOf(const std::wstring& file) { return file.substr(0, file.rfind(L'\\') + 1); }

}  // namespace

// MsiRunner gets the sink, so Windows Installer's questions reach the same place as the steps'
// messages.
StepRunner::StepRunner(const InstallRequest& request, MessageSink& sink)
    : m_request(request), m_log(request.TargetDir), m_msi(&sink) {}

StepResult StepRunner::Run(const PlanStep& step) {
    switch (step.Action) {
    case StepAction::CheckMediumUninstaller: return FromCheck(CheckMediumUninstaller(m_request.SetupFolder));
    case StepAction::CheckMediumLibrary: return FromCheck(CheckMediumLibrary(m_request.SetupFolder));
    case StepAction::WriteSetupRecord: return WriteSetupRecord();
    case StepAction::RunPrerequisite: return From(RunQuietPackage(step.Path));
    case StepAction::RunPackage: return From(RunPassivePackage(step.Path));
    case StepAction::InstallMsiPackage: return From(RunMsiPackage(m_msi, step.Path));
    case StepAction::CopySetupFiles: return CopySetupFiles(step.Path);
    case StepAction::RecordChoices: return RecordChoices(step.Path);
    case StepAction::RegisterThumbnail: return RegisterThumbnail(step.Path);
    case StepAction::RegisterProductServer: return From(RunProgram(step.Path, kRegisterServerArguments));
    case StepAction::RunConfigurationTool: return From(RunConfigurationTool(step.Path, m_request));
    case StepAction::RegisterInstallation: return RegisterInstallation();
    case StepAction::ApplyWorkspaceChoice: return ApplyWorkspaceChoice(step.Path);
    }
    // An action the switch does not list yields a default StepResult, which counts as failed.
    return {};
}

StepResult StepRunner::WriteSetupRecord() {
    // A record that cannot be written is told; the packages then find no
    // folder of their own and fail their steps.
    if (::WriteSetupRecord(m_request.Product, m_request.TargetDir, m_request.Num)) return Done();
    // Even a record that was not written counts as success here; only the message tells of it.
    return Done(TextMessage(Text::RegistryCreateFailed));
}

StepResult StepRunner::CopySetupFiles(const std::wstring& setup) {
    const std::wstring& target = m_request.TargetDir;
    // Each copy overwrites an existing file, and its result is ignored, so the step always
    // succeeds.
    CopyFileW((setup + L"\\Setup.exe").c_str(), (target + L"\\Setup.exe").c_str(), FALSE);
    CopyFileW((setup + L"\\IntallerRes.dll").c_str(), (target + L"\\IntallerRes.dll").c_str(), FALSE);
    // The uninstaller is installed without its extension, as "PUninstall", the name removal later
    // looks for in the folder.
    CopyFileW((setup + L"\\PUninstall.exe").c_str(), (target + L"\\PUninstall").c_str(), FALSE);
    CopyFileW(SetupIniPath(setup).c_str(), SetupIniPath(target).c_str(), FALSE);
    return Done();
}

StepResult StepRunner::RecordChoices(const std::wstring& installedSetupIni) {
    // The installed copy of Setup.ini keeps what the wizard chose, for Modify and Repair.
    if (GetFileAttributesW(installedSetupIni.c_str()) == INVALID_FILE_ATTRIBUTES) return Done();
    WriteFeatureChecks(installedSetupIni, m_request.Features);
    // A first installation records no classic choice here; ApplyWorkspaceChoice writes it once the
    // tool has succeeded.
    if (m_request.Mode != InstallMode::Install) WriteClassicChoice(installedSetupIni, m_request.Classic);
    return Done();
}

StepResult StepRunner::RegisterThumbnail(const std::wstring& sharedCopy) {
    // The shared folder chain is created first, so the copy of dwgthumb.dll from the target has
    // somewhere to land before regsvr32 runs on it.
    CreateDirectoryChain(FolderOf(sharedCopy), m_log);
    CopyFileW((m_request.TargetDir + L"\\dwgthumb.dll").c_str(), sharedCopy.c_str(), FALSE);
    return From(RunRegsvr32(sharedCopy));
}

StepResult StepRunner::RegisterInstallation() {
    std::optional<Message> failed = ::RegisterInstallation(m_request, m_log);
    // uninst.exe is deleted whatever registration did, and a registration failure is carried as a
    // message on a successful step.
    DeleteFileW((m_request.TargetDir + L"\\uninst.exe").c_str());
    return Done(std::move(failed));
}

StepResult StepRunner::ApplyWorkspaceChoice(const std::wstring& tool) {
    StepResult result = From(RunConfigurationTool(tool, m_request));
    const std::wstring installedSetupIni = SetupIniPath(m_request.TargetDir);
    // The classic choice is written only after the tool succeeded, and only into an existing
    // installed Setup.ini.
    if (result.Succeeded && PathExists(installedSetupIni)) WriteClassicChoice(installedSetupIni, m_request.Classic);
    return result;
}
