// The plan of one installation: from the request and what the machine says,
// the ordered list of what will be done, each step with what it needs and
// how a rollback undoes it. The plan is data: it is written to the log before
// anything changes (PLAN=1 prints it and stops there), its length is the
// progress page's total, and engine/apply runs it the same way on both roads.
//
// The roads differ in the plan only, each difference decided here:
// - the wizard's folder page has written the setup record already; the
//   silent road checks its medium and then writes it as its first change;
// - the wizard runs the Windows Installer update when Windows lacks it; a
//   failing msxml6.msi of the 32-bit product does not stop it;
// - the wizard records the chosen features (and, in Modify and Repair, the
//   workspace) in the installed Setup.ini; the silent road leaves the
//   medium's copy as it is;
// - the wizard always registers the product's COM server, the silent road
//   only for the configuration numbers 1 and 44;
// - a new installation of the wizard runs the configuration tool after the
//   finish page, with the workspace chosen there, and then records it; every
//   other run runs it in the job.
#pragma once
#include <string>
#include <vector>

#include "app/local_text.h"
#include "engine/detect.h"
#include "engine/install_request.h"

enum class StepAction {
    CheckMediumUninstaller,  // a check: the medium holds PUninstall.exe
    CheckMediumLibrary,      // a check: the medium's IntallerRes.dll is usable
    WriteSetupRecord,        // the folder, language and numbers for the packages
    RunPrerequisite,         // "<path>" -q -norestart
    RunPackage,              // "<path>" -passive -norestart
    InstallMsiPackage,       // a Windows Installer package, without an interface of its own
    CopySetupFiles,          // Setup.exe, IntallerRes.dll, PUninstall, Setup.ini into the folder
    RecordChoices,           // the chosen features (and workspace) into the installed Setup.ini
    RegisterThumbnail,       // dwgthumb.dll into Common Files\Orvanti, registered with regsvr32
    RegisterProductServer,   // pelm.exe -Regserver -nologo
    RunConfigurationTool,    // WriteRegister(_x64).exe with the workspace choice
    RegisterInstallation,    // the "Uninstall" entry, the shortcuts, their install.log records
    ApplyWorkspaceChoice,    // the configuration tool with the choice, then CLASSIC into Setup.ini
};

enum class WhenFailed { Stop, GoOn };

// How a rollback (and a removal) undoes a step: every change goes with the
// medium's uninstaller, which works from install.log, packages.manifest and
// the registry records; the prerequisites stay, as other programs may use them.
enum class Undo { NothingToUndo, Stays, ByUninstaller };

struct PlanStep {
    StepAction Action;
    std::wstring Name;   // what its messages and the failure notice name
    std::wstring Path;   // what it needs: the program, package or file
    WhenFailed OnFailure = WhenFailed::Stop;
    TextDef Notice = Text::InstallFailed;  // the failure notice "<Name>,<text>" (Text::RegisterFailed for registrations)
    Undo Undone = Undo::ByUninstaller;
};

struct InstallPlan {
    InstallRequest Request;            // as planned: the folder is the one judged
    std::vector<PlanStep> Checks;      // before any step; they change nothing
    std::vector<PlanStep> Steps;       // the job, in order: the progress page's total
    std::vector<PlanStep> AfterFinish; // a new installation of the wizard: once the workspace is chosen
    // The wizard's folder page wrote the setup record before the job: a
    // failure anywhere in the job is rolled back.
    bool ChangedBeforeJob = false;
};

InstallPlan PlanInstallation(const InstallRequest& request, const MachineFacts& facts);

// The plan as the log shows it: a head line, then one line per check and step
// with what it runs or needs and how it is undone.
std::vector<std::wstring> DescribePlan(const InstallPlan& plan);

// Writes DescribePlan's lines to the diagnostic log.
void LogPlan(const InstallPlan& plan);
