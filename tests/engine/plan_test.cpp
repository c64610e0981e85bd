// The plan of an installation, made from the request and the machine's facts
// without touching anything: which checks and steps, in which order, with
// what they need, what stops the run and how each is undone; and the plan as
// the log prints it.
#include "engine/plan.h"

#include <gtest/gtest.h>

#include "framework/strings.h"

namespace {

// Gives each step action a short label so that whole plans compare as readable lines. The switch
// has no default, so a value outside the listed enumerators falls through to "?".
const wchar_t* ActionName(StepAction action) {
    switch (action) {
    case StepAction::CheckMediumUninstaller: return L"check uninstaller";
    case StepAction::CheckMediumLibrary: return L"check library";
    case StepAction::WriteSetupRecord: return L"setup record";
    case StepAction::RunPrerequisite: return L"prerequisite";
    case StepAction::RunPackage: return L"package";
    case StepAction::InstallMsiPackage: return L"msi";
    case StepAction::CopySetupFiles: return L"copy";
    case StepAction::RecordChoices: return L"record choices";
    case StepAction::RegisterThumbnail: return L"thumbnail";
    case StepAction::RegisterProductServer: return L"product server";
    case StepAction::RunConfigurationTool: return L"tool";
    case StepAction::RegisterInstallation: return L"registration";
    case StepAction::ApplyWorkspaceChoice: return L"workspace";
    }
    return L"?";
}

// "<action> <path below the medium or target>", "!" for a failure that goes on.
std::vector<std::wstring> Shown(const std::vector<PlanStep>& steps) {
    std::vector<std::wstring> shown;
    for (const PlanStep& step : steps) {
        // Strips the medium prefix "C:\m\" and turns the target prefix "D:\P\" into "<T>\":
        // "C:\m\Msi\msxml6.msi" shows as "Msi\msxml6.msi". The medium folder itself has no
        // trailing backslash, so the copy step shows "C:\m" whole.
        std::wstring path = ReplaceAll(ReplaceAll(step.Path, L"C:\\m\\", L""), L"D:\\P\\", L"<T>\\");
        shown.push_back(std::wstring(ActionName(step.Action)) + L" " + path +
                        (step.OnFailure == WhenFailed::GoOn ? L" !" : L""));
    }
    return shown;
}

InstallRequest Request(InstallRoad road, InstallMode mode) {
    InstallRequest request;
    request.Road = road;
    request.Mode = mode;
    request.SetupFolder = L"C:\\m";
    // The two trailing backslashes are there to check that the plan trims them, as the silent-road
    // test asserts.
    request.TargetDir = L"D:\\P\\\\";
    request.Product.ProductName = L"Pelmora2016";
    request.Product.LanguageLower = L"en_us";
    request.Is64BitSystem = true;
    return request;
}

// The machine's Common Files folder is given here, so plans made against it include the thumbnail
// registration below "C:\Common".
const MachineFacts kMachine{true, L"C:\\Common"};

using Lines = std::vector<std::wstring>;
// The four main packages in planned order; chosen features are placed between the second and the
// third.
const Lines kPackages = {L"package files\\pelm_global.exe", L"package files\\pelm_local.exe",
                         L"package files\\pelm_help.exe", L"package files\\pelm_encryption.exe"};

// Joins groups of lines in order, so each expected plan reads as its prefix, the main packages and
// its suffix.
Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(PlanInstallation, TheSilentRoadChecksTheMediumThenWritesTheRecordFirst) {
    InstallPlan plan = PlanInstallation(Request(InstallRoad::Silent, InstallMode::Install), kMachine);
    EXPECT_EQ(Shown(plan.Checks), (Lines{L"check uninstaller PUninstall.exe", L"check library IntallerRes.dll"}));
    // Thirteen steps: the setup record, two redistributables and msxml6, the four packages, then
    // copy, thumbnail, product server, configuration tool and registration.
    EXPECT_EQ(Shown(plan.Steps),
              Concat({{L"setup record SOFTWARE\\Orvanti\\Pelmora\\Pelmora_Setup\\", L"prerequisite Msi\\vcredist_x86_10.exe",
                       L"prerequisite Msi\\vcredist_x64_10.exe", L"msi Msi\\msxml6.msi"},
                      kPackages,
                      {L"copy C:\\m", L"thumbnail C:\\Common\\Orvanti\\dwgthumb.dll", L"product server <T>\\pelm.exe",
                       L"tool files\\WriteRegister.exe",
                       L"registration Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora2016_en_us"}}));
    EXPECT_TRUE(plan.AfterFinish.empty());
    EXPECT_FALSE(plan.ChangedBeforeJob) << "a refused check changes nothing";
    EXPECT_EQ(plan.Request.TargetDir, L"D:\\P") << "the folder without trailing backslashes";
}

// What the wizard's road plans otherwise, each case against the silent plan's shape.
TEST(PlanInstallation, TheWizardsRoadDiffersOnlyWhereItSays) {
    InstallRequest request = Request(InstallRoad::Wizard, InstallMode::Install);
    request.Num = 7;  // the wizard registers the COM server whatever the number
    // Compared with the silent plan: only the uninstaller check, no setup-record step, the Windows
    // Installer prerequisite added first, msxml6 marked to go on when it fails, a choices record
    // after the copy, and the tool moved after finishing as the workspace action.
    InstallPlan plan = PlanInstallation(request, MachineFacts{false, L"C:\\Common"});
    EXPECT_EQ(Shown(plan.Checks), Lines{L"check uninstaller PUninstall.exe"});
    EXPECT_EQ(Shown(plan.Steps),
              Concat({{L"prerequisite Msi\\WindowsInstaller-KB893803-v2-x86.exe", L"prerequisite Msi\\vcredist_x86_10.exe",
                       L"prerequisite Msi\\vcredist_x64_10.exe", L"msi Msi\\msxml6.msi !"},
                      kPackages,
                      {L"copy C:\\m", L"record choices <T>\\Setup.ini", L"thumbnail C:\\Common\\Orvanti\\dwgthumb.dll",
                       L"product server <T>\\pelm.exe",
                       L"registration Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora2016_en_us"}}));
    EXPECT_EQ(Shown(plan.AfterFinish), Lines{L"workspace files\\WriteRegister.exe"});
    EXPECT_TRUE(plan.ChangedBeforeJob) << "the folder page wrote the setup record";
}

TEST(PlanInstallation, ModifyAndRepairRunTheToolInTheJobAndNeedNoMediumUninstaller) {
    for (InstallMode mode : {InstallMode::Modify, InstallMode::Repair}) {
        InstallRequest request = Request(InstallRoad::Wizard, mode);
        request.Product.Is64BitPackage = 1;
        // An empty Common Files path leaves out the thumbnail step; the 64-bit package takes only
        // the x64 redistributable, the x64 msxml6 and the x64 tool.
        InstallPlan plan = PlanInstallation(request, MachineFacts{true, L""});
        EXPECT_TRUE(plan.Checks.empty());
        EXPECT_EQ(Shown(plan.Steps),
                  Concat({{L"prerequisite Msi\\vcredist_x64_10.exe", L"msi Msi\\msxml6_x64.msi"},
                          kPackages,
                          {L"copy C:\\m", L"record choices <T>\\Setup.ini", L"product server <T>\\pelm.exe",
                           L"tool files\\WriteRegister_x64.exe",
                           L"registration Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora2016_en_us"}}))
            << "no Common Files folder: no thumbnail step";
        EXPECT_TRUE(plan.AfterFinish.empty());
    }
}

TEST(PlanInstallation, ChosenFeaturesAddTheirEntriesBetweenTheMainPackages) {
    InstallRequest request = Request(InstallRoad::Silent, InstallMode::Install);
    request.Num = 44;
    // On a 32-bit system the x64 redistributable is dropped, so the main packages start at index
    // 3, after the setup record, the x86 redistributable and msxml6.
    request.Is64BitSystem = false;
    // Feature B's check value is 2 and adds nothing. From A, "a.exe" becomes a package below files
    // while "b.msi" and "c.EXE" become MSI installs below Msi.
    request.Features = {{L"A", L"", L"a.exe;b.msi;c.EXE", 1, 1}, {L"B", L"", L"d.exe", 2, 1}, {L"C", L"", L";e.exe", 1, 1}};
    InstallPlan plan = PlanInstallation(request, kMachine);
    Lines steps = Shown(plan.Steps);
    ASSERT_GE(steps.size(), 9u);
    EXPECT_EQ(Lines(steps.begin() + 3, steps.begin() + 9),
              (Lines{L"package files\\pelm_global.exe", L"package files\\pelm_local.exe", L"package files\\a.exe",
                     L"msi Msi\\b.msi", L"msi Msi\\c.EXE", L"package files\\;e.exe"}));
    // The remaining main packages resume at index 9, after the six entries checked above.
    EXPECT_EQ(steps[9], L"package files\\pelm_help.exe");
}

TEST(PlanInstallation, EachStepSaysHowItFailsAndIsUndone) {
    InstallPlan plan = PlanInstallation(Request(InstallRoad::Silent, InstallMode::Install), kMachine);
    for (const PlanStep& step : plan.Steps) {
        const bool registers =
            step.Action == StepAction::RegisterThumbnail || step.Action == StepAction::RegisterProductServer;
        // Only the two registration steps report RegisterFailed; every other step reports
        // InstallFailed.
        EXPECT_EQ(step.Notice.Id, registers ? Text::RegisterFailed.Id : Text::InstallFailed.Id) << NarrowUtf8(step.Name);
        // rfind with position 0 tests for a prefix: steps named from "vcredist" or "msxml6" stay
        // installed, and all others are removed by the uninstaller.
        const bool prerequisite = step.Name.rfind(L"vcredist", 0) == 0 || step.Name.rfind(L"msxml6", 0) == 0;
        EXPECT_EQ(step.Undone, prerequisite ? Undo::Stays : Undo::ByUninstaller) << NarrowUtf8(step.Name);
    }
    for (const PlanStep& check : plan.Checks) EXPECT_EQ(check.Undone, Undo::NothingToUndo);
}

TEST(DescribePlan, ShowsEveryCheckAndStepWithWhatItRunsAndHowItIsUndone) {
    InstallRequest request = Request(InstallRoad::Silent, InstallMode::Install);
    request.Num = 44;
    request.Product.Version = L"16.0";
    const Lines lines = DescribePlan(PlanInstallation(request, kMachine));
    // One header line, one line per check (2) and one per step (13): 16 lines.
    ASSERT_EQ(lines.size(), 1u + 2u + 13u);
    EXPECT_EQ(lines[0], L"plan: silent installation of Pelmora2016 into D:\\P: 2 checks, 13 steps; a failure from the "
                        L"first change on is rolled back by the medium's uninstaller");
    EXPECT_EQ(lines[1], L"plan: check: the medium holds its uninstaller C:\\m\\PUninstall.exe | undo: changes nothing");
    EXPECT_EQ(lines[3], L"plan: step 1 of 13: write the setup record HKLM\\SOFTWARE\\Orvanti\\Pelmora\\Pelmora_Setup "
                        L"(path=D:\\P, NUM=44) | undo: the uninstaller removes the setup record");
    EXPECT_EQ(lines[4], L"plan: step 2 of 13: run \"C:\\m\\Msi\\vcredist_x86_10.exe\" -q -norestart | undo: stays "
                        L"installed: a prerequisite that other programs may use");
    EXPECT_EQ(lines[7], L"plan: step 5 of 13: run \"C:\\m\\files\\pelm_global.exe\" -passive -norestart | undo: the "
                        L"uninstaller removes what the package lists in packages.manifest");
    // A 32-bit package on a 64-bit system still runs the x86 tool, with the trimmed target folder
    // and the request's NUM on its command line.
    EXPECT_EQ(lines[14], L"plan: step 12 of 13: run \"C:\\m\\files\\WriteRegister.exe\" lang=en-us TARGETDIR=\"D:\\P\" "
                         L"PRODUCTNAME=\"Pelmora2016\" VERSION=16.0 PLATFROM=x86 NUM=44 WorkspaceName=1 -q | undo: the "
                         L"uninstaller removes the product's values below Software\\Orvanti");
}

}  // namespace
