/*
 * Builds the ordered plan of one installation from the request and the machine facts, and renders
 * it as log lines. PlanInstallation trims the target folder, adds the checks, then for the silent
 * road the setup record step, then prerequisites, packages and registrations in that order; Steps
 * is the run order and its length is the progress total. For a new wizard installation the
 * configuration tool leaves Steps and goes to AfterFinish. DescribePlan and LogPlan read a built
 * plan and change nothing; each line states what a step does and how a rollback treats it.
 */
#include "engine/plan.h"

#include "app/setup_ini.h"
#include "app/setup_record.h"
#include "app/diagnostic_log.h"
#include "app/uninstall_entry.h"
#include "engine/runners.h"
#include "framework/strings.h"

namespace {

// Other fields (Undone, OnFailure, Notice) keep PlanStep's defaults until a caller sets them.
PlanStep Step(StepAction action, std::wstring name, std::wstring path) {
    return PlanStep{action, std::move(name), std::move(path)};
}

// The path is folder + name with nothing between, so `folder` must end with a backslash. Stays
// tells the rollback and HowUndone to leave the prerequisite installed.
PlanStep Prerequisite(StepAction action, const std::wstring& folder, const std::wstring& name) {
    PlanStep step = Step(action, name, folder + name);
    step.Undone = Undo::Stays;
    return step;
}

// A package run from the medium's files folder; `files` ends with a backslash.
PlanStep Package(const std::wstring& files, const std::wstring& name) {
    return Step(StepAction::RunPackage, name, files + name);
}

// The silent road gets both checks; the wizard gets only the uninstaller check, and only for a new
// installation, so a wizard Modify, Repair or Remove has no checks.
std::vector<PlanStep> PlanChecks(const InstallRequest& request) {
    std::vector<PlanStep> checks;
    const std::wstring& setup = request.SetupFolder;
    // A new installation needs the medium's uninstaller for its rollback and
    // its removal. (Modify and Repair run from the installed copy, whose
    // uninstaller is "PUninstall".)
    if (request.Road == InstallRoad::Silent || request.Mode == InstallMode::Install) {
        checks.push_back(Step(StepAction::CheckMediumUninstaller, L"PUninstall.exe", setup + L"\\PUninstall.exe"));
    }
    if (request.Road == InstallRoad::Silent) {
        checks.push_back(Step(StepAction::CheckMediumLibrary, L"IntallerRes.dll", setup + L"\\IntallerRes.dll"));
    }
    // Checks only look at the medium, so a rollback has nothing of theirs to undo.
    for (PlanStep& check : checks) check.Undone = Undo::NothingToUndo;
    return checks;
}

// Only Is64BitPackage values 0 and 1 select packages. A 32-bit package on a 64-bit system gets
// both runtimes: vcredist_x86_10.exe for the package and vcredist_x64_10.exe for the system.
void AddPrerequisites(InstallPlan& plan, const MachineFacts& facts) {
    const InstallRequest& request = plan.Request;
    const std::wstring msi = request.SetupFolder + L"\\Msi\\";
    const int package64 = request.Product.Is64BitPackage;
    std::vector<PlanStep>& steps = plan.Steps;
    // The Windows Installer update is planned only on the wizard road and only when the facts say
    // it is not registered.
    if (request.Road == InstallRoad::Wizard && !facts.WindowsInstallerRegistered) {
        steps.push_back(Prerequisite(StepAction::RunPrerequisite, msi, L"WindowsInstaller-KB893803-v2-x86.exe"));
    }
    if (package64 == 0) steps.push_back(Prerequisite(StepAction::RunPrerequisite, msi, L"vcredist_x86_10.exe"));
    if (request.Is64BitSystem) steps.push_back(Prerequisite(StepAction::RunPrerequisite, msi, L"vcredist_x64_10.exe"));
    if (package64 == 1) steps.push_back(Prerequisite(StepAction::InstallMsiPackage, msi, L"msxml6_x64.msi"));
    if (package64 == 0) {
        steps.push_back(Prerequisite(StepAction::InstallMsiPackage, msi, L"msxml6.msi"));
        // On the wizard road a failed msxml6.msi is passed over; on the silent road it stops the
        // run like any other step.
        if (request.Road == InstallRoad::Wizard) steps.back().OnFailure = WhenFailed::GoOn;
    }
}

// Order is fixed: pelm_global, pelm_local, the packages of each feature with Check 1 in feature
// order and list order, then pelm_help and pelm_encryption.
void AddPackages(InstallPlan& plan) {
    const InstallRequest& request = plan.Request;
    const std::wstring files = request.SetupFolder + L"\\files\\";
    const std::wstring msi = request.SetupFolder + L"\\Msi\\";
    std::vector<PlanStep>& steps = plan.Steps;
    steps.push_back(Package(files, L"pelm_global.exe"));
    steps.push_back(Package(files, L"pelm_local.exe"));
    for (const FeatureRecord& feature : request.Features) {
        if (feature.Check != 1) continue;
        for (const std::wstring& entry : SplitFeaturePackages(feature.Package)) {
            // A feature package that Windows Installer did not install fails
            // its step like any other package (1627, 1619, 1603...).
            steps.push_back(IsExecutableEntry(entry) ? Package(files, entry)
                                                     : Step(StepAction::InstallMsiPackage, entry, msi + entry));
        }
    }
    steps.push_back(Package(files, L"pelm_help.exe"));
    steps.push_back(Package(files, L"pelm_encryption.exe"));
}

// Chosen by the package's bitness, not the system's.
std::wstring ConfigurationToolName(const InstallRequest& request) {
    return request.Product.Is64BitPackage == 1 ? L"WriteRegister_x64.exe" : L"WriteRegister.exe";
}

// Appended after the packages: copy of the setup files, then the registrations, then the Uninstall
// entry as the last step.
void AddRegistrations(InstallPlan& plan, const MachineFacts& facts) {
    const InstallRequest& request = plan.Request;
    const bool wizard = request.Road == InstallRoad::Wizard;
    std::vector<PlanStep>& steps = plan.Steps;
    // The path here is the source folder; the target comes from the request when the step runs.
    steps.push_back(Step(StepAction::CopySetupFiles, L"Setup.exe", request.SetupFolder));
    // Only the wizard records its choices in the installed Setup.ini.
    if (wizard) steps.push_back(Step(StepAction::RecordChoices, kSetupIniName, SetupIniPath(request.TargetDir)));
    // Without a common program files folder the thumbnail step is left out entirely.
    if (!facts.CommonFilesFolder.empty()) {
        steps.push_back(Step(StepAction::RegisterThumbnail, L"dwgthumb.dll",
                             facts.CommonFilesFolder + L"\\Orvanti\\dwgthumb.dll"));
        steps.back().Notice = Text::RegisterFailed;
    }
    // The silent road registers the product server only for Num 1 or 44; the wizard always does.
    if (wizard || request.Num == 1 || request.Num == 44) {
        steps.push_back(Step(StepAction::RegisterProductServer, L"pelm.exe", request.TargetDir + L"\\pelm.exe"));
        steps.back().Notice = Text::RegisterFailed;
    }
    const std::wstring tool = ConfigurationToolName(request);
    const PlanStep configuration{StepAction::RunConfigurationTool, tool, request.SetupFolder + L"\\files\\" + tool};
    // A new wizard installation runs the tool after the finish page as ApplyWorkspaceChoice, so it
    // is not counted in Steps or in the progress bar; every other case runs it as a normal step.
    if (wizard && request.Mode == InstallMode::Install) {
        PlanStep workspace = configuration;
        workspace.Action = StepAction::ApplyWorkspaceChoice;
        plan.AfterFinish.push_back(workspace);
    } else {
        steps.push_back(configuration);
    }
    // The silent form registers too: without the Uninstall entry the next
    // start does not see the product, and without the log records the
    // uninstaller leaves the entry and the shortcuts behind.
    steps.push_back(Step(StepAction::RegisterInstallation, L"Uninstall", UninstallKeyPath(request.Product)));
}

}  // namespace

// Example: a silent run of a 32-bit package on a 64-bit system, no feature checked, Num 1, common
// folder known gives 2 checks and 13 steps: setup record, vcredist_x86, vcredist_x64, msxml6.msi,
// global, local, help, encryption, copy, thumbnail, pelm.exe, configuration tool, Uninstall entry.
InstallPlan PlanInstallation(const InstallRequest& request, const MachineFacts& facts) {
    InstallPlan plan;
    plan.Request = request;
    // "C:\Pelm\" becomes "C:\Pelm", so appending "\pelm.exe" gives one separator. Every later part
    // reads plan.Request, not the untrimmed `request`.
    plan.Request.TargetDir = TrimRight(request.TargetDir, L'\\');
    plan.Checks = PlanChecks(plan.Request);
    // True for the wizard road, false for the silent one.
    plan.ChangedBeforeJob = request.Road == InstallRoad::Wizard;
    if (request.Road == InstallRoad::Silent) {
        // The setup record is the silent run's first step, so everything that follows it falls
        // under the rollback the head line announces.
        plan.Steps.push_back(Step(StepAction::WriteSetupRecord, L"Pelmora_Setup", kSetupRecordKey));
    }
    AddPrerequisites(plan, facts);
    AddPackages(plan);
    AddRegistrations(plan, facts);
    return plan;
}

// --- The plan as the log shows it ------------------------------------------------

namespace {

// One sentence per action, built from the step's path and the request; an action not listed falls
// back to the step's name.
std::wstring WhatItDoes(const PlanStep& step, const InstallRequest& request) {
    switch (step.Action) {
    case StepAction::CheckMediumUninstaller: return L"the medium holds its uninstaller " + step.Path;
    case StepAction::CheckMediumLibrary: return L"the medium's resource library is usable: " + step.Path;
    case StepAction::WriteSetupRecord:
        // Trailing backslashes are trimmed so the key shows as HKLM\...\key without a doubled
        // separator.
        return L"write the setup record HKLM\\" + TrimRight(step.Path, L'\\') + L" (path=" + request.TargetDir +
               L", NUM=" + DecimalText(request.Num) + L")";
    case StepAction::RunPrerequisite: return L"run " + PackageCommandLine(step.Path, ProgramKind::Prerequisite);
    case StepAction::RunPackage: return L"run " + PackageCommandLine(step.Path, ProgramKind::Package);
    case StepAction::InstallMsiPackage: return L"install the Windows Installer package " + step.Path;
    case StepAction::CopySetupFiles:
        return L"copy Setup.exe, IntallerRes.dll, Setup.ini and PUninstall.exe (as PUninstall) from " + step.Path +
               L" into " + request.TargetDir;
    case StepAction::RecordChoices:
        return L"record the chosen features" +
               std::wstring(request.Mode == InstallMode::Install ? L"" : L" and the workspace") + L" in " + step.Path;
    case StepAction::RegisterThumbnail:
        return L"copy dwgthumb.dll to " + step.Path + L" and run " + Regsvr32CommandLine(step.Path);
    case StepAction::RegisterProductServer: return L"run " + ProgramCommandLine(step.Path, kRegisterServerArguments);
    case StepAction::RunConfigurationTool: return L"run " + ConfigurationToolCommandLine(step.Path, request);
    case StepAction::RegisterInstallation:
        return L"write the Uninstall entry HKLM\\" + step.Path + L", the shortcuts and their install.log records";
    case StepAction::ApplyWorkspaceChoice:
        return L"run " + ConfigurationToolCommandLine(step.Path, request) +
               L" (WorkspaceName as chosen there), then record the workspace in " + SetupIniPath(request.TargetDir);
    }
    return step.Name;
}

// Undone decides first; only ByUninstaller steps are described by their action, with the
// install.log wording for the rest.
const wchar_t* HowUndone(const PlanStep& step) {
    switch (step.Undone) {
    case Undo::NothingToUndo: return L"changes nothing";
    case Undo::Stays: return L"stays installed: a prerequisite that other programs may use";
    case Undo::ByUninstaller: break;
    }
    switch (step.Action) {
    case StepAction::WriteSetupRecord: return L"the uninstaller removes the setup record";
    case StepAction::RunPackage: return L"the uninstaller removes what the package lists in packages.manifest";
    case StepAction::InstallMsiPackage: return L"the uninstaller removes the Windows Installer package";
    case StepAction::RegisterInstallation: return L"the uninstaller removes the entry and the shortcuts by install.log";
    case StepAction::RunConfigurationTool:
    case StepAction::ApplyWorkspaceChoice: return L"the uninstaller removes the product's values below Software\\Orvanti";
    default: return L"the uninstaller removes the product's files by install.log";
    }
}

// Gives for example "plan: step 4 of 13: install the Windows Installer package ...\msxml6.msi |
// undo: stays installed: ...".
std::wstring Line(const std::wstring& where, const PlanStep& step, const InstallRequest& request) {
    std::wstring line = L"plan: " + where + WhatItDoes(step, request);
    if (step.OnFailure == WhenFailed::GoOn) line += L" (a failure does not stop the installation)";
    return line + L" | undo: " + HowUndone(step);
}

std::wstring HeadLine(const InstallPlan& plan) {
    // Indexed by InstallMode's value, so this order must follow the enum: Install, Modify, Repair,
    // Remove.
    static const wchar_t* const kModes[] = {L"installation", L"modification", L"repair", L"removal"};
    const InstallRequest& request = plan.Request;
    return std::wstring(L"plan: ") + (request.Road == InstallRoad::Wizard ? L"the wizard's " : L"silent ") +
           kModes[static_cast<int>(request.Mode)] + L" of " + request.Product.ProductName + L" into " +
           request.TargetDir + L": " + DecimalText(static_cast<long long>(plan.Checks.size())) + L" checks, " +
           DecimalText(static_cast<long long>(plan.Steps.size())) + L" steps" +
           (plan.AfterFinish.empty() ? L"" : L", 1 after the finish page") +
           L"; a failure from the first change on is rolled back by the medium's uninstaller";
}

}  // namespace

// Head line first, then the checks, the steps numbered from 1 to Steps.size(), and last the
// after-finish steps.
std::vector<std::wstring> DescribePlan(const InstallPlan& plan) {
    std::vector<std::wstring> lines{HeadLine(plan)};
    for (const PlanStep& check : plan.Checks) lines.push_back(Line(L"check: ", check, plan.Request));
    const long long total = static_cast<long long>(plan.Steps.size());
    for (size_t i = 0; i < plan.Steps.size(); ++i) {
        const std::wstring where = L"step " + DecimalText(static_cast<long long>(i + 1)) + L" of " +
                                   DecimalText(total) + L": ";
        lines.push_back(Line(where, plan.Steps[i], plan.Request));
    }
    for (const PlanStep& step : plan.AfterFinish) lines.push_back(Line(L"after the finish page: ", step, plan.Request));
    return lines;
}

// One diagnostic log event per line, in DescribePlan's order.
void LogPlan(const InstallPlan& plan) {
    for (const std::wstring& line : DescribePlan(plan)) LogEvent(line);
}
