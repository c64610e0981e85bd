#include "engine/silent_roads.h"

#include "app/diagnostic_log.h"
#include "app/folder_rules.h"
#include "app/registered_installation.h"
#include "engine/apply.h"
#include "engine/install_job.h"
#include "engine/job_sinks.h"
#include "engine/plan.h"
#include "engine/runners.h"
#include "engine/uninstaller_run.h"
#include "framework/strings.h"

namespace {

// The plan in a box (the log only, when unattended), after the log got it line by line.
void ShowPlan(const std::vector<std::wstring>& lines, MessageSink& sink) {
    std::wstring text;
    for (const std::wstring& line : lines) text += (text.empty() ? L"" : L"\n") + line;
    Message message = FixedMessage(text);
    message.Style = MB_OK | MB_ICONINFORMATION;
    sink.Show(message);
}

SilentOutcome OutcomeOf(JobOutcome outcome) {
    switch (outcome) {
    case JobOutcome::Succeeded: return SilentOutcome::Done;
    case JobOutcome::SucceededRestartNeeded: return SilentOutcome::DoneRestartNeeded;
    case JobOutcome::Refused: return SilentOutcome::Refused;
    case JobOutcome::Failed: break;
    }
    return SilentOutcome::Failed;
}

}  // namespace

InstallRequest SilentInstallRequest(const SetupRequest& start) {
    InstallRequest request;
    request.Road = InstallRoad::Silent;
    request.Mode = InstallMode::Install;
    request.SetupFolder = start.SetupFolder;
    request.TargetDir = start.TargetDir;
    request.Product = start.Medium.Product;
    request.Is64BitSystem = start.Is64BitSystem;
    request.Features = start.Medium.Features;
    request.Num = start.Num;
    request.Classic = start.Medium.Classic;
    return request;
}

SilentOutcome RunSilentInstall(const SetupRequest& start, JobSink& sink) {
    InstallRequest request = SilentInstallRequest(start);
    const FolderJudgement folder = JudgeInstallFolder(FolderAsker::SilentRoad, request.TargetDir,
                                                      ReadRegisteredInstallation(request.Product));
    if (folder.Refusal != FolderRefusal::None) {
        sink.Show(FolderJudgementMessage(folder, FolderAsker::SilentRoad));
        return SilentOutcome::Refused;
    }
    request.TargetDir = folder.Folder;
    const InstallPlan plan = PlanAndLog(request);
    if (start.PlanOnly) {
        if (!RunChecks(plan, sink)) return SilentOutcome::Refused;
        ShowPlan(DescribePlan(plan), sink);
        return SilentOutcome::PlanShown;
    }
    const JobOutcome outcome = ApplyPlan(plan, sink);
    // One transaction: from the first change on, every way out but success
    // is rolled back before the run ends, so that the machine is clean when
    // the exit code is read.
    if (outcome == JobOutcome::Failed) {
        try {
            RollBack(plan);
        } catch (...) {
        }
    }
    return OutcomeOf(outcome);
}

SilentOutcome RunSilentInstall(const SetupRequest& start) {
    LogSink sink;
    try {
        return RunSilentInstall(start, sink);
    } catch (...) {
        return SilentOutcome::Failed;
    }
}

RemovalRequest SilentRemovalRequest(const SetupRequest& start) {
    return RemovalRequest{start.Medium.Product, start.TargetDir, start.SetupFolder, RemovalWait::WhenOutsideTarget,
                          start.Unattended};
}

std::vector<std::wstring> DescribeRemoval(const RemovalRequest& request) {
    const std::wstring folder = TrimRight(request.TargetDir, L'\\');
    const bool waits = request.Wait == RemovalWait::WhenOutsideTarget && !RunsFromTarget(request.SetupFolder, folder);
    return {
        L"plan: silent removal of " + request.Product.ProductName + L" in " + folder + L": 1 check, 3 steps",
        L"plan: check: " + folder + L" is the registered installation's folder and holds install.log, PUninstall "
        L"and IntallerRes.dll",
        L"plan: step 1 of 3: run " + ProgramCommandLine(folder + L"\\pelm.exe", kUnregisterServerArguments),
        L"plan: step 2 of 3: run " + CompanionRemovalCommandLine(),
        L"plan: step 3 of 3: run PUninstall.exe " + UninstallerParameters(request.Quiet, folder) +
            L" from a new folder of its own in the temporary folder" +
            (waits ? L", and wait for it" : L", without waiting (the setup runs from the folder)"),
    };
}

SilentOutcome RunSilentRemoval(const SetupRequest& start, MessageSink& sink) {
    const RemovalRequest request = SilentRemovalRequest(start);
    if (!start.PlanOnly) return RemoveInstallation(request, sink) ? SilentOutcome::Done : SilentOutcome::Failed;
    const std::vector<std::wstring> lines = DescribeRemoval(request);
    for (const std::wstring& line : lines) LogEvent(line);
    std::wstring registered;
    if (auto refusal = RemovalRefusal(request, registered)) {
        sink.Show(*refusal);
        return SilentOutcome::Refused;
    }
    ShowPlan(lines, sink);
    return SilentOutcome::PlanShown;
}
