// The maintenance flow through the real Setup.exe, over an installed
// product made by hand: Remove with its question, Repair, Modify with the
// installed features locked, and the quick removal from the installed copy.
#include <gtest/gtest.h>

#include "medium/common/standin.h"
#include "tests/e2e/wizard_e2e.h"

namespace {

using namespace wizard_e2e;

// Compared whole with EXPECT_EQ, including the leading and trailing newline, so any change in the
// box's spacing fails every removal test.
constexpr wchar_t kRemoveQuestion[] = L"\nAre you sure you want to uninstall this product?\n";

// Three features of fixture packages; the installed product has the first
// two, the medium's Setup.ini chooses only the first.
class Maintenance : public testing::Test {
protected:
    // Each entry is split on '|'. Only Core has 1 in the fourth field, matching the note that
    // Setup.ini chooses only the first feature.
    void SetUp() override {
        m_medium.SetFeatures({L"Core|Always there.|pkg_a.exe|1|1", L"Extras|Installed before.|pkg_b.exe|0|1",
                              L"Samples|Not installed.|pkg_c.exe|0|1"});
        // Every package is a fixture program, so RunsOf can later count how often each one was
        // started.
        for (const wchar_t* package : {L"pkg_a.exe", L"pkg_b.exe", L"pkg_c.exe"}) {
            m_medium.PlaceFixture(std::wstring(L"files\\") + package);
        }
        // The installed state per feature, in order: Core and Extras installed, Samples not. The
        // Repair test relies on exactly this split.
        m_medium.FakeInstalledProduct({L"1", L"1", L"0"});
        // The removal log sits under the medium's root and is shared by every run in a test. It is
        // read only after the runs that should or should not write it.
        m_removalLog = m_medium.Root() + L"\\removal.runs";
    }

    std::vector<std::wstring> Environment() const { return {L"WIZARD_FIXTURE_LOG=" + m_removalLog}; }
    // The tests take an empty result to mean that no uninstaller ran.
    std::string RemovalRuns() const { return ReadFileBytes(m_removalLog); }

    // Returns null, without clicking, when the maintenance page never appears, so callers must
    // assert on the result before using it.
    HWND Choose(WizardRun& run, int choice) {
        HWND page = run.WaitPage(kMaintenance);
        if (page) driver::ClickButton(page, choice);
        return page;
    }

    WizardMedium m_medium;
    std::wstring m_removalLog;
};

// The two runs are kept in separate scopes, so the first Setup ends before the second starts. The
// first block's empty-log check must come before the second run writes the log.
TEST_F(Maintenance, RemoveAsksFirstNoEndsOnTheErrorPageYesStartsTheRemovalAndShowsNothingMore) {
    {
        WizardRun run(m_medium.SetupCommand(), m_medium.Folder(), Environment());
        HWND page = run.WaitPage(kMaintenance);
        ASSERT_TRUE(page);
        run.Shot(page, L"wizard_07_maintenance");
        // Back does nothing on the first page; Remove is chosen from the start.
        driver::ClickButton(page, IDC_BACK);
        // A false result from WaitGone after 500 ms means the page is still there after Back.
        ASSERT_FALSE(run.WaitGone(page, 500));
        driver::ClickButton(page, IDC_NEXT);
        driver::MessageBoxInfo question = run.AnswerBox(IDNO);
        EXPECT_EQ(question.Caption, kProductName);
        EXPECT_EQ(question.Text, kRemoveQuestion);
        // Answering No leads to the error page, not back to the maintenance page.
        HWND error = run.WaitPage(kError);
        ASSERT_TRUE(error);
        driver::ClickButton(error, IDC_NEXT);
        EXPECT_TRUE(run.WaitExit(20000));
        EXPECT_TRUE(RemovalRuns().empty());
    }
    {
        WizardRun run(m_medium.SetupCommand(), m_medium.Folder(), Environment());
        // Choosing Repair and then Remove checks that the last choice made is the one acted on.
        HWND page = Choose(run, IDC_REPAIR);   // change of mind: Repair, then Remove again
        ASSERT_TRUE(page);
        driver::ClickButton(page, IDC_REMOVE);
        driver::ClickButton(page, IDC_NEXT);
        EXPECT_EQ(run.AnswerBox(IDYES).Text, kRemoveQuestion);
        EXPECT_TRUE(run.WaitExit(30000)) << "a page followed the removal";
        // The uninstaller may write its log after Setup has exited, so the log is polled for up to
        // 15 s.
        ASSERT_TRUE(WaitUntil([&] { return !RemovalRuns().empty(); }, 15000)) << "the uninstaller did not start";
        EXPECT_NE(RemovalRuns().find("/norestart"), std::string::npos) << RemovalRuns();
    }
}

TEST_F(Maintenance, RepairGoesStraightToTheProgressPageAndFinishesWithoutTheWorkspaceChoice) {
    WizardRun run(m_medium.SetupCommand(), m_medium.Folder(), Environment());
    HWND page = Choose(run, IDC_REPAIR);
    ASSERT_TRUE(page);
    driver::ClickButton(page, IDC_NEXT);
    HWND progress = run.WaitPage(kCopyFiles);
    ASSERT_TRUE(progress) << "Repair did not go straight to the progress page";
    HWND finish = run.WaitPage(kFinish, 120000);
    ASSERT_TRUE(finish);
    // Neither classic-mode control may appear on the finish page after a Repair.
    EXPECT_FALSE(driver::IsControlVisible(finish, IDC_CLASSIC_OFF));
    EXPECT_FALSE(driver::IsControlVisible(finish, IDC_CLASSIC_ON));
    run.Shot(finish, L"wizard_08_finish_after_repair");
    driver::ClickButton(finish, IDC_NEXT);
    EXPECT_TRUE(run.WaitExit(30000));
    // The installed choices were reloaded: both installed features ran again.
    EXPECT_EQ(m_medium.RunsOf(L"files\\pkg_a.exe").size(), 1u);
    EXPECT_EQ(m_medium.RunsOf(L"files\\pkg_b.exe").size(), 1u);
    // Samples was marked not installed, so Repair must not run its package.
    EXPECT_EQ(m_medium.RunsOf(L"files\\pkg_c.exe").size(), 0u);
    // The job ran the configuration tool; the finish page ran nothing more.
    std::string toolRuns = ReadFileBytes(m_medium.Target() + L"\\" + standin::kConfigurationRunsName);
    size_t runs = 0;
    // Counts occurrences by resuming the search one character past each match; two tool runs would
    // give 2, and only 1 passes.
    for (size_t at = toolRuns.find("WorkspaceName="); at != std::string::npos; at = toolRuns.find("WorkspaceName=", at + 1)) ++runs;
    EXPECT_EQ(runs, 1u) << toolRuns;
}

TEST_F(Maintenance, ModifyLocksInstalledFeaturesHidesTheFolderAndInstallsTheNewChoice) {
    WizardRun run(m_medium.SetupCommand(), m_medium.Folder(), Environment());
    HWND page = Choose(run, IDC_MODIFY);
    ASSERT_TRUE(page);
    driver::ClickButton(page, IDC_NEXT);
    HWND features = run.WaitPage(kFeatures);
    ASSERT_TRUE(features);
    // Each control is checked separately, and its id is printed so a failure names the one still
    // visible.
    for (int id : {IDC_FEATURE_FOLDER, IDC_FEATURE_BROWSE, IDC_FEATURE_FOLDER_LABEL}) EXPECT_FALSE(driver::IsControlVisible(features, id)) << id;
    run.Shot(features, L"wizard_03b_features_modify");
    // Row buttons are numbered in feature order: 3002 is Extras and 3003 is Samples.
    driver::ClickButton(features, 3002);   // installed: stays chosen
    // Three clicks, an odd number, so Samples ends up chosen.
    driver::ClickButton(features, 3003);   // not installed: chosen, deselected, chosen
    driver::ClickButton(features, 3003);
    driver::ClickButton(features, 3003);
    driver::ClickButton(features, IDC_NEXT);
    HWND start = run.WaitPage(kStartCopy);
    ASSERT_TRUE(start);
    // Back from start copy leads to the feature page in this flow.
    driver::ClickButton(start, IDC_BACK);
    // The earlier handle is passed, as on every return to a page already seen in these tests.
    HWND features2 = run.WaitPage(kFeatures, 20000, features);
    ASSERT_TRUE(features2);
    driver::ClickButton(features2, IDC_NEXT);
    HWND start2 = run.WaitPage(kStartCopy, 20000, start);
    ASSERT_TRUE(start2);
    driver::ClickButton(start2, IDC_NEXT);
    HWND finish = run.WaitPage(kFinish, 120000);
    ASSERT_TRUE(finish);
    EXPECT_FALSE(driver::IsControlVisible(finish, IDC_CLASSIC_OFF));
    EXPECT_FALSE(driver::IsControlVisible(finish, IDC_CLASSIC_ON));
    // Uses the window's close rather than Next, to cover the other way off the finish page.
    driver::CloseWindowLikeUser(finish);
    EXPECT_TRUE(run.WaitExit(30000));
    EXPECT_EQ(m_medium.RunsOf(L"files\\pkg_b.exe").size(), 1u) << "the installed feature was deselected";
    EXPECT_EQ(m_medium.RunsOf(L"files\\pkg_c.exe").size(), 1u) << "the new feature was not installed";
}

TEST_F(Maintenance, FromTheInstalledCopyOnlyTheRemovalQuestionIsAsked) {
    // Quoted because the target folder path may contain spaces.
    const std::wstring installedSetup = L"\"" + m_medium.Target() + L"\\Setup.exe\"";
    {
        // With no Msi folder beside the installed copy, the first thing shown is the removal
        // question, with no page before it.
        WizardRun run(installedSetup, m_medium.Target(), Environment());
        driver::MessageBoxInfo question = run.AnswerBox(IDNO);
        EXPECT_EQ(question.Caption, kProductName);
        EXPECT_EQ(question.Text, kRemoveQuestion);
        HWND error = run.WaitPage(kError);
        ASSERT_TRUE(error) << "No did not lead to the error page";
        // The maintenance page must not appear at any point after No.
        EXPECT_FALSE(run.Process().WaitForWindow(kMaintenance, 500));
        driver::CloseWindowLikeUser(error);
        EXPECT_TRUE(run.WaitExit(20000));
        EXPECT_TRUE(RemovalRuns().empty());
    }
    {
        WizardRun run(installedSetup, m_medium.Target(), Environment());
        EXPECT_EQ(run.AnswerBox(IDYES).Text, kRemoveQuestion);
        EXPECT_TRUE(run.WaitExit(30000)) << "a page followed the removal";
        ASSERT_TRUE(WaitUntil([&] { return !RemovalRuns().empty(); }, 15000)) << "the uninstaller did not start";
    }
    // With an Msi folder beside it, the same copy shows the maintenance page.
    CreateDirectoryW((m_medium.Target() + L"\\Msi").c_str(), nullptr);
    WizardRun run(installedSetup, m_medium.Target(), Environment());
    HWND page = run.WaitPage(kMaintenance);
    ASSERT_TRUE(page);
    // Control id 2 is IDCANCEL, which leads to the error page.
    driver::ClickButton(page, 2);
    HWND error = run.WaitPage(kError);
    ASSERT_TRUE(error);
    driver::ClickButton(error, IDC_NEXT);
    EXPECT_TRUE(run.WaitExit(20000));
}

}  // namespace
