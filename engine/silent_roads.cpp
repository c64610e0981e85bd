/*
 * Runs the silent installation and removal from the start-up request. Installation judges the
 * target folder against the registered installation, builds and logs a plan, then either prints
 * and checks it (PLAN=1) or applies it through the sink. Removal builds a RemovalRequest and
 * either calls RemoveInstallation, or for PLAN=1 logs and prints DescribeRemoval's lines and runs
 * only RemovalRefusal's checks. The overload without a sink supplies a LogSink and turns any
 * exception into Failed.
 */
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

// PLAN=1: the plan went to the log line by line before anything else
// happened; it also goes to the setup's standard output when the caller gave
// it one (a redirection, a distribution system's capture). A program without
// a console has none otherwise, and no window appears for it.
void PrintPlan(const std::vector<std::wstring>& lines) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // With no standard output handle the plan stays in the log only, and nothing fails.
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return;
    std::string text;
    // Each line is converted to UTF-8 and ended with CRLF, then the whole text goes out in one
    // write.
    for (const std::wstring& line : lines) text += NarrowUtf8(line) + "\r\n";
    DWORD written = 0;
    WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

SilentOutcome OutcomeOf(JobOutcome outcome) {
    switch (outcome) {
    case JobOutcome::Succeeded: return SilentOutcome::Done;
    case JobOutcome::SucceededRestartNeeded: return SilentOutcome::DoneRestartNeeded;
    case JobOutcome::Refused: return SilentOutcome::Refused;
    case JobOutcome::Failed: break;
    }
    // Failed, and any value the switch does not list, map to Failed.
    return SilentOutcome::Failed;
}

}  // namespace

InstallRequest SilentInstallRequest(const SetupRequest& start, const std::wstring& judgedFolder) {
    InstallRequest request;
    request.Road = InstallRoad::Silent;
    request.Mode = InstallMode::Install;
    request.SetupFolder = start.SetupFolder;
    // The folder as judged, not the raw start.TargetDir, so a folder taken from Setup.ini is used
    // when the command line gave none.
    request.TargetDir = judgedFolder;
    request.Product = start.Medium.Product;
    request.Is64BitSystem = start.Is64BitSystem;
    request.Features = start.Medium.Features;
    request.Num = start.Num;
    request.Classic = start.Medium.Classic;
    return request;
}

SilentOutcome RunSilentInstall(const SetupRequest& start, JobSink& sink) {
    const FolderJudgement folder = JudgeInstallFolder(FolderAsker::SilentRoad, start.TargetDir,
                                                      ReadRegisteredInstallation(start.Medium.Product));
    // A refused folder stops the road before any plan is made, so nothing is logged as planned.
    if (folder.Refusal != FolderRefusal::None) {
        sink.Show(FolderJudgementMessage(folder, FolderAsker::SilentRoad));
        return SilentOutcome::Refused;
    }
    const InstallPlan plan = PlanAndLog(SilentInstallRequest(start, folder.Folder));
    if (start.PlanOnly) {
        PrintPlan(DescribePlan(plan));
        // ApplyPlan is never reached here: RunChecks alone decides between PlanShown and Refused.
        return RunChecks(plan, sink) ? SilentOutcome::PlanShown : SilentOutcome::Refused;
    }
    return OutcomeOf(ApplyPlan(plan, sink));
}

SilentOutcome RunSilentInstall(const SetupRequest& start) {
    LogSink sink;
    try {
        return RunSilentInstall(start, sink);
    } catch (...) {
        // Any exception, from judging through rollback, ends as Failed instead of leaving the
        // process.
        return SilentOutcome::Failed;
    }
}

RemovalRequest SilentRemovalRequest(const SetupRequest& start) {
    // Wait is always WhenOutsideTarget, and Quiet follows Unattended, so an attended removal still
    // shows the uninstaller's window.
    return RemovalRequest{start.Medium.Product, start.TargetDir, start.SetupFolder, RemovalWait::WhenOutsideTarget,
                          start.Unattended};
}

std::vector<std::wstring> DescribeRemoval(const RemovalRequest& request) {
    // The trimmed folder is used in every line, so step 1 names "<folder>\pelm.exe" with exactly
    // one backslash.
    const std::wstring folder = TrimRight(request.TargetDir, L'\\');
    // If the setup runs from the target itself, waits is false and step 3 ends "without waiting".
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
    // A real removal returns only Done or Failed, because RemoveInstallation's own refusals count
    // as Failed.
    if (!start.PlanOnly) return RemoveInstallation(request, sink) ? SilentOutcome::Done : SilentOutcome::Failed;
    const std::vector<std::wstring> lines = DescribeRemoval(request);
    for (const std::wstring& line : lines) LogEvent(line);
    PrintPlan(lines);
    std::wstring registered;
    // The checks change nothing. A refusal is shown through the sink and turns the plan into
    // Refused.
    if (auto refusal = RemovalRefusal(request, registered)) {
        sink.Show(*refusal);
        return SilentOutcome::Refused;
    }
    return SilentOutcome::PlanShown;
}
