#include "wizard/flows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app/setup_state.h"
#include "tests/common/test_paths.h"
#include "wizard/page_ids.h"

namespace {

using S = WizardStep;

// One scripted step: the step the flow must run next, the result it gets,
// and (for the maintenance page) the InstallMode the page leaves behind.
struct Scripted {
    WizardStep Step;
    int Result;
    int SetsMode = -1;
};

// Plays a script against a flow and records every step the flow ran. A step
// that departs from the script, or a run past its end, is a failure; the
// runner then answers Cancel so the flow still ends.
class ScriptedRunner {
public:
    explicit ScriptedRunner(std::vector<Scripted> script) : m_script(std::move(script)) {}

    int operator()(WizardStep step) {
        m_trace.push_back(step);
        if (m_next >= m_script.size()) {
            ADD_FAILURE() << "flow ran " << StepName(step) << " past the end of the script";
            return kResultCancel;
        }
        const Scripted& s = m_script[m_next++];
        EXPECT_EQ(StepName(step), std::wstring(StepName(s.Step))) << "at script position " << m_next - 1;
        if (s.SetsMode >= 0) State().InstallMode = s.SetsMode;
        return s.Result;
    }

    void ExpectAllPlayed() const { EXPECT_EQ(m_next, m_script.size()) << "the flow ended early"; }

private:
    std::vector<Scripted> m_script;
    std::vector<WizardStep> m_trace;
    size_t m_next = 0;
};

struct FlowCase {
    const char* Name;
    std::vector<Scripted> Script;
};

void PlayInstall(const FlowCase& c) {
    SCOPED_TRACE(c.Name);
    State().InstallMode = Install;
    ScriptedRunner runner(c.Script);
    RunInstallFlowWith([&](WizardStep step) { return runner(step); });
    runner.ExpectAllPlayed();
}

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

void PlayMaintenance(const FlowCase& c, bool fromInstalledCopy = false) {
    SCOPED_TRACE(c.Name);
    State().InstallMode = Remove;
    ScriptedRunner runner(c.Script);
    RunMaintenanceFlowWith([&](WizardStep step) { return runner(step); }, fromInstalledCopy);
    runner.ExpectAllPlayed();
}

TEST(MaintenanceFlow, FollowsEveryRowOfItsTable) {
    const FlowCase cases[] = {
        {"Repair goes straight to the progress page",
         {{S::Maintenance, kResultNext, Repair}, {S::CopyFiles, kResultSucceeded}, {S::Finish, kResultNext}}},
        {"Remove starts the removal and shows no further page",
         {{S::Maintenance, kResultNext, Remove}, {S::RemoveProduct, kResultSucceeded}}},
        {"a failed removal shows its notice and no page",
         {{S::Maintenance, kResultNext, Remove}, {S::RemoveProduct, 0}, {S::UninstallFailedNotice, 0}}},
        {"No to the removal question is the maintenance page's Cancel",
         {{S::Maintenance, kResultCancel, Remove}, {S::Error, kResultNext}}},
        {"Modify through features and start copy",
         {{S::Maintenance, kResultNext, Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultNext}, {S::CopyFiles, kResultSucceeded},
          {S::Finish, kResultNext}}},
        {"Back paths of Modify",
         {{S::Maintenance, kResultNext, Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultBack}, {S::Features, kResultBack},
          {S::Maintenance, kResultNext, Repair}, {S::CopyFiles, kResultCancel}, {S::Error, kResultNext}}},
        {"an unknown mode goes to the features like Modify",
         {{S::Maintenance, kResultNext, 7}, {S::Features, kResultCancel}, {S::Error, 0}}},
        {"Cancel on start copy", {{S::Maintenance, kResultNext, Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultCancel}, {S::Error, 0}}},
        {"unexpected results", {{S::Maintenance, kResultBack, Modify}, {S::Error, 0}}},
        {"unexpected feature result", {{S::Maintenance, kResultNext, Modify}, {S::Features, kResultWelcomeFeatures}, {S::Error, 0}}},
        {"failed modification", {{S::Maintenance, kResultNext, Modify}, {S::Features, kResultNext}, {S::StartCopy, kResultNext},
                                 {S::CopyFiles, kResultSucceeded}, {S::Finish, kResultCancel}}},
    };
    for (const auto& c : cases) PlayMaintenance(c);
}

TEST(MaintenanceFlow, FromAnInstalledCopyOnlyAsksTheRemovalQuestion) {
    State().InstallMode = Modify;
    PlayMaintenance({"Yes", {{S::QuickRemovalQuestion, IDYES}, {S::RemoveProduct, kResultSucceeded}}}, true);
    PlayMaintenance({"Yes, removal fails",
                     {{S::QuickRemovalQuestion, IDYES}, {S::RemoveProduct, 0}, {S::UninstallFailedNotice, 0}}},
                    true);
    PlayMaintenance({"No", {{S::QuickRemovalQuestion, IDNO}, {S::Error, kResultNext}}}, true);

    State().InstallMode = Repair;
    ScriptedRunner runner({{S::QuickRemovalQuestion, IDNO}, {S::Error, kResultNext}});
    RunMaintenanceFlowWith([&](WizardStep step) { return runner(step); }, true);
    EXPECT_EQ(State().InstallMode, Remove);
}

TEST(IsRunningFromInstalledCopy, NeedsTheLogAndNoMsiFolder) {
    struct Case {
        bool HasLog;
        bool HasMsi;
        bool InstalledCopy;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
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

}  // namespace
