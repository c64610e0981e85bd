/*
 * Drives the install and maintenance flows through ScriptedRunner, which answers each step the
 * flow asks for with the next scripted result and checks that the step is the one expected. Each
 * FlowCase is one path through a flow's table. PlayInstall and PlayMaintenance build a
 * WizardSession from a request, hand the runner the session's choices so a scripted step can set
 * the mode mid-run, and then require the whole script to have been played. Further tests check how
 * a running copy is recognised as installed, and how the session's choices become the engine's
 * install and removal requests.
 */
#include "wizard/flows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "tests/common/test_paths.h"
#include "wizard/page_ids.h"
#include "wizard/wizard_session.h"

namespace {

using S = WizardStep;

// One scripted step: the step the flow must run next, the result it gets,
// and (for the maintenance page) the mode the page leaves behind.
struct Scripted {
    WizardStep Step;
    int Result;
    // Only maintenance steps set this. It is written into the shared choices before the result is
    // returned, so the flow reads the mode the page would have left.
    std::optional<InstallMode> SetsMode = std::nullopt;
};

// Plays a script against a flow and records every step the flow ran. A step
// that departs from the script, or a run past its end, is a failure; the
// runner then answers Cancel so the flow still ends.
class ScriptedRunner {
public:
    // choices is held by reference, so it must outlive the runner; in each Play function it
    // belongs to the session declared before the runner.
    ScriptedRunner(std::vector<Scripted> script, WizardChoices& choices)
        : m_script(std::move(script)), m_choices(choices) {}

    int operator()(WizardStep step) {
        m_trace.push_back(step);
        // Past the script's end the runner records a failure and answers Cancel, so the flow heads
        // for its ending instead of running on.
        if (m_next >= m_script.size()) {
            ADD_FAILURE() << "flow ran " << StepName(step) << " past the end of the script";
            return kResultCancel;
        }
        const Scripted& s = m_script[m_next++];
        // Steps are compared by name so that a mismatch prints readable names. m_next is already
        // advanced at this point, hence m_next - 1 for the position.
        EXPECT_EQ(StepName(step), std::wstring(StepName(s.Step))) << "at script position " << m_next - 1;
        if (s.SetsMode) m_choices.Mode = *s.SetsMode;
        return s.Result;
    }

    // Catches a flow that ends before its script does; running past the end is caught in
    // operator() instead.
    void ExpectAllPlayed() const { EXPECT_EQ(m_next, m_script.size()) << "the flow ended early"; }

private:
    std::vector<Scripted> m_script;
    WizardChoices& m_choices;
    std::vector<WizardStep> m_trace;
    size_t m_next = 0;
};

struct FlowCase {
    const char* Name;
    std::vector<Scripted> Script;
};

// A product not installed: the install flow; installed: the maintenance flow.
const SetupRequest kNotInstalled{};
// With an installed product in the request, the session opens on Remove, as PlayMaintenance
// checks, instead of Install.
const SetupRequest kInstalled{.Installed = InstalledProduct{true, false, L"C:\\P"}};

void PlayInstall(const FlowCase& c) {
    SCOPED_TRACE(c.Name);
    WizardSession session(kNotInstalled);
    EXPECT_EQ(session.Choices.Mode, InstallMode::Install);
    ScriptedRunner runner(c.Script, session.Choices);
    // The lambda adapts the runner to the callable RunInstallFlowWith takes. Every page the flow
    // would show becomes one call carrying its step.
    RunInstallFlowWith([&](WizardStep step) { return runner(step); });
    runner.ExpectAllPlayed();
}

// Each case lists the whole path the flow must take. For example, Cancel on Welcome leads to the
// Error step, and whatever Error returns ends the flow.
TEST(InstallFlow, FollowsEveryRowOfItsTable) {
    const FlowCase cases[] = {
        {"straight through",
         {{S::Welcome, kResultWelcomeNext}, {S::License, kResultNext}, {S::StartCopy, kResultNext}, {S::CopyFiles, kResultSucceeded}, {S::Finish, kResultNext}}},
        {"feature side trip, Back and Next both return to Welcome",
         {{S::Welcome, kResultWelcomeFeatures}, {S::Features, kResultBack}, {S::Welcome, kResultWelcomeFeatures}, {S::Features, kResultNext},
          {S::Welcome, kResultWelcomeNext}, {S::License, kResultNext}, {S::StartCopy, kResultNext}, {S::CopyFiles, kResultSucceeded}, {S::Finish, kResultCancel}}},
        {"licence Back returns to Welcome, start-copy Back to the licence",
         {{S::Welcome, kResultWelcomeNext}, {S::License, kResultBack}, {S::Welcome, kResultWelcomeNext}, {S::License, kResultNext},
          {S::StartCopy, kResultBack}, {S::License, kResultNext}, {S::StartCopy, kResultNext}, {S::CopyFiles, kResultSucceeded}, {S::Finish, kResultNext}}},
        {"Cancel on Welcome", {{S::Welcome, kResultCancel}, {S::Error, kResultNext}}},
        {"Cancel on Features", {{S::Welcome, kResultWelcomeFeatures}, {S::Features, kResultCancel}, {S::Error, kResultCancel}}},
        {"Cancel on the licence", {{S::Welcome, kResultWelcomeNext}, {S::License, kResultCancel}, {S::Error, kResultNext}}},
        {"Cancel on start copy", {{S::Welcome, kResultWelcomeNext}, {S::License, kResultNext}, {S::StartCopy, kResultCancel}, {S::Error, kResultNext}}},
        {"failed installation",
         {{S::Welcome, kResultWelcomeNext}, {S::License, kResultNext}, {S::StartCopy, kResultNext}, {S::CopyFiles, kResultCancel}, {S::Error, kResultNext}}},
    };
    for (const auto& c : cases) PlayInstall(c);
}

// A result outside a page's row leads to the Error step just as Cancel does. Error is answered 0
// there, and the flow must still end after it.
TEST(InstallFlow, TreatsUnexpectedResultsLikeCancel) {
    // Enter (1) and the results of other pages are not in the pages' rows.
    const FlowCase cases[] = {
        {"Welcome 1", {{S::Welcome, kResultSucceeded}, {S::Error, 0}}},
        {"Welcome Next", {{S::Welcome, kResultNext}, {S::Error, 0}}},
        {"Welcome Back", {{S::Welcome, kResultBack}, {S::Error, 0}}},
        {"Features Welcome Next", {{S::Welcome, kResultWelcomeFeatures}, {S::Features, kResultWelcomeNext}, {S::Error, 0}}},
        {"Licence 1", {{S::Welcome, kResultWelcomeNext}, {S::License, kResultSucceeded}, {S::Error, 0}}},
        {"Start copy -1", {{S::Welcome, kResultWelcomeNext}, {S::License, kResultNext}, {S::StartCopy, -1}, {S::Error, 0}}},
        {"Copy files Next",
         {{S::Welcome, kResultWelcomeNext}, {S::License, kResultNext}, {S::StartCopy, kResultNext}, {S::CopyFiles, kResultNext}, {S::Error, 0}}},
    };
    for (const auto& c : cases) PlayInstall(c);
}

// fromInstalledCopy selects the path that asks only the removal question and skips the maintenance
// page.
void PlayMaintenance(const FlowCase& c, bool fromInstalledCopy = false) {
    SCOPED_TRACE(c.Name);
    WizardSession session(kInstalled);
    EXPECT_EQ(session.Choices.Mode, InstallMode::Remove) << "the maintenance page opens on Remove";
    ScriptedRunner runner(c.Script, session.Choices);
    RunMaintenanceFlowWith([&](WizardStep step) { return runner(step); }, session, fromInstalledCopy);
    runner.ExpectAllPlayed();
}

// Remove ends after RemoveProduct when that succeeds, while a result of 0 adds
// UninstallFailedNotice. In the Back paths case, StartCopy Back returns to Features and Features
// Back returns to the maintenance page, where a new mode is chosen.
TEST(MaintenanceFlow, FollowsEveryRowOfItsTable) {
    const FlowCase cases[] = {
        {"Repair goes straight to the progress page",
         {{S::Maintenance, kResultNext, InstallMode::Repair}, {S::CopyFiles, kResultSucceeded}, {S::Finish, kResultNext}}},
        {"Remove starts the removal and shows no further page",
         {{S::Maintenance, kResultNext, InstallMode::Remove}, {S::RemoveProduct, kResultSucceeded}}},
        {"a failed removal shows its notice and no page",
         {{S::Maintenance, kResultNext, InstallMode::Remove}, {S::RemoveProduct, 0}, {S::UninstallFailedNotice, 0}}},
        {"No to the removal question is the maintenance page's Cancel",
         {{S::Maintenance, kResultCancel, InstallMode::Remove}, {S::Error, kResultNext}}},
        {"Modify through features and start copy",
         {{S::Maintenance, kResultNext, InstallMode::Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultNext}, {S::CopyFiles, kResultSucceeded},
          {S::Finish, kResultNext}}},
        {"Back paths of Modify",
         {{S::Maintenance, kResultNext, InstallMode::Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultBack}, {S::Features, kResultBack},
          {S::Maintenance, kResultNext, InstallMode::Repair}, {S::CopyFiles, kResultCancel}, {S::Error, kResultNext}}},
        {"Install, which the page never sets, goes to the features like Modify",
         {{S::Maintenance, kResultNext, InstallMode::Install}, {S::Features, kResultCancel}, {S::Error, 0}}},
        {"Cancel on start copy", {{S::Maintenance, kResultNext, InstallMode::Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultCancel}, {S::Error, 0}}},
        {"unexpected results", {{S::Maintenance, kResultBack, InstallMode::Modify}, {S::Error, 0}}},
        {"unexpected feature result", {{S::Maintenance, kResultNext, InstallMode::Modify}, {S::Features, kResultWelcomeFeatures}, {S::Error, 0}}},
        {"failed modification", {{S::Maintenance, kResultNext, InstallMode::Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultNext},
                                 {S::CopyFiles, kResultSucceeded}, {S::Finish, kResultCancel}}},
    };
    for (const auto& c : cases) PlayMaintenance(c);
}

TEST(MaintenanceFlow, FromAnInstalledCopyOnlyAsksTheRemovalQuestion) {
    // IDYES leads straight to the removal; IDNO leads to the Error step.
    PlayMaintenance({"Yes", {{S::QuickRemovalQuestion, IDYES}, {S::RemoveProduct, kResultSucceeded}}}, true);
    PlayMaintenance({"Yes, removal fails",
                     {{S::QuickRemovalQuestion, IDYES}, {S::RemoveProduct, 0}, {S::UninstallFailedNotice, 0}}},
                    true);
    PlayMaintenance({"No", {{S::QuickRemovalQuestion, IDNO}, {S::Error, kResultNext}}}, true);

    // Even when another mode was chosen beforehand, the quick path leaves the mode at Remove,
    // whatever the answer.
    WizardSession session(kInstalled);
    session.Choices.Mode = InstallMode::Repair;
    ScriptedRunner runner({{S::QuickRemovalQuestion, IDNO}, {S::Error, kResultNext}}, session.Choices);
    RunMaintenanceFlowWith([&](WizardStep step) { return runner(step); }, session, true);
    EXPECT_EQ(session.Choices.Mode, InstallMode::Remove);
}

TEST(IsRunningFromInstalledCopy, NeedsTheLogAndNoMsiFolder) {
    struct Case {
        bool HasLog;
        bool HasMsi;
        bool InstalledCopy;
    };
    // Of the four combinations, only a folder that has install.log and has no Msi folder counts as
    // an installed copy.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        // The folder object is constructed inside the loop, so each case starts from its own
        // folder.
        ScratchFolder folder(L"copy");
        if (c.HasLog) {
            ASSERT_TRUE(WriteFileBytes(folder / L"install.log", "x\r\n"));
        }
        if (c.HasMsi) {
            ASSERT_TRUE(CreateDirectoryW((folder / L"Msi").c_str(), nullptr));
        }
        EXPECT_EQ(IsRunningFromInstalledCopy(folder.Path()), c.InstalledCopy)
            << "log " << c.HasLog << " msi " << c.HasMsi;
    }
}

// What the pages settle travels in the flow's session, and only from there
// into the engine's requests.
TEST(WizardSession, StartsFromTheRequestAndHandsTheChoicesToTheEngine) {
    SetupRequest start;
    start.SetupFolder = L"D:\\medium";
    start.TargetDir = L"C:\\From\\Ini";
    start.Num = 44;
    start.Is64BitSystem = true;
    start.Unattended = false;
    start.Medium.Product.ProductName = L"Pelmora2016";
    start.Medium.Classic = 1;
    start.Medium.Features = {{L"A", L"", L"a.exe", 1, 1}, {L"B", L"", L"b.msi", 0, 1}};
    WizardSession session(start);
    // The session copies the start request's target folder, classic flag and features into
    // Choices. The mode starts at Install and the agreement starts unaccepted.
    EXPECT_EQ(session.Choices.TargetDir, L"C:\\From\\Ini");
    EXPECT_EQ(session.Choices.Mode, InstallMode::Install);
    EXPECT_FALSE(session.Choices.AgreementAccepted);
    EXPECT_EQ(session.Choices.Classic, 1);
    ASSERT_EQ(session.Choices.Features.size(), 2u);

    // These writes to Choices play the part of what the pages would settle. The requests must take
    // these values from the session, not from the start request.
    session.Choices.TargetDir = L"E:\\Chosen\\";
    session.Choices.Features[1].Check = 1;
    session.Choices.Classic = 0;
    const InstallRequest request = InstallRequestOf(session);
    EXPECT_EQ(request.Road, InstallRoad::Wizard);
    EXPECT_EQ(request.Mode, InstallMode::Install);
    EXPECT_EQ(request.SetupFolder, L"D:\\medium");
    EXPECT_EQ(request.TargetDir, L"E:\\Chosen\\");
    EXPECT_EQ(request.Product.ProductName, L"Pelmora2016");
    EXPECT_TRUE(request.Is64BitSystem);
    EXPECT_EQ(request.Num, 44);
    EXPECT_EQ(request.Classic, 0);
    EXPECT_EQ(request.Features[1].Check, 1);
    // The features were copied into the session, so checking the second one there leaves the start
    // request's own feature unchecked.
    EXPECT_EQ(start.Medium.Features[1].Check, 0) << "the start-up request stays as it was";

    const RemovalRequest removal = RemovalRequestOf(session);
    EXPECT_EQ(removal.TargetDir, L"E:\\Chosen\\");
    EXPECT_EQ(removal.SetupFolder, L"D:\\medium");
    // A removal started from the wizard neither waits nor runs quietly.
    EXPECT_EQ(removal.Wait, RemovalWait::No);
    EXPECT_FALSE(removal.Quiet);
}

}  // namespace
