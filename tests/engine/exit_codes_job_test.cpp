// The interactive install job when a started program reports through its
// exit code: a failing code ends the job as a missing package does (the
// runner's box names the program and the code, then the failure notice, then
// WM_INSTALL_FAILED, so the page rolls back); a restart code completes it and
// leaves the restart to be asked for.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "app/uninstall_entry.h"
#include "engine/install_messages.h"
#include "engine/install_job.h"
#include "framework/handles.h"
#include "framework/strings.h"
#include "tests/engine/engine_test_support.h"

namespace {

class ExitCodesJobTest : public ::testing::Test {
protected:
    FixtureMedium m_medium;
    ScratchFolder m_target{L"exitjob"};
    RecorderLog m_log{m_medium.Folder() + L"\\recorder.log"};
    BoxWatcher m_boxes;
    NoticeCollector m_page;
    ProductInfo m_product = TestProduct(L"EngineExitCodesTest", L"EngineTests");
    // Repair runs the configuration tool in the job, as the finish page does not.
    InstallRequest m_request =
        TestRequest(InstallRoad::Wizard, InstallMode::Repair, m_product, m_medium.Folder(), m_target.Path());

    void SetUp() override {
        m_product.LanguageLower = L"en_exit";
        m_request.Product = m_product;
        FixtureMedium::Place(L"recorder.exe", m_target / L"pelm.exe");
    }
    void TearDown() override { RemoveRegistration(m_product); }
    std::vector<UINT> RunJob() {
        RunInstallJob(PlanAndLog(m_request), m_page.Window());
        m_page.Drain();
        return m_page.Notices();
    }
    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const SeenBox& box : m_boxes.Boxes()) texts.push_back(box.Text);
        return texts;
    }
};

struct FailingStep {
    const char* Name;
    std::wstring (*Program)(const FixtureMedium&, const std::wstring& target);
    int Code;
    const wchar_t* RunnerBoxFormat;  // null: the runner shows no box of its own
    const wchar_t* Notice;
};

class FailingStepTest : public ExitCodesJobTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingStepTest, EndsTheJobWithTheFailureNoticeAndNoUninstallEntry) {
    const FailingStep& c = GetParam();
    const std::wstring program = c.Program(m_medium, m_target.Path());
    FixtureMedium::SetExitCode(program, c.Code);
    std::vector<UINT> notices = RunJob();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), WM_INSTALL_FAILED) << NarrowUtf8(NoticeNames(notices));
    EXPECT_EQ(std::count(notices.begin(), notices.end(), WM_INSTALL_FINISHED), 0);
    std::vector<std::wstring> expected;
    if (c.RunnerBoxFormat) {
        expected.push_back(L"'" + program + L"' ended with exit code " + std::to_wstring(c.Code) + L".");
    }
    expected.push_back(c.Notice);
    EXPECT_EQ(BoxTexts(), expected);
    // Nothing after the failed step ran but the engine's rollback.
    const std::vector<std::wstring> runs = m_log.CommandLines();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_NE(runs[runs.size() - 2].find(program), std::wstring::npos);
    EXPECT_NE(runs.back().find(L"\\PUninstall.exe\" /quiet /norestart TARGETDIR="), std::wstring::npos);
    unique_hkey key;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(m_product).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.put()),
              ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(
    Job, FailingStepTest,
    ::testing::Values(
        FailingStep{"Prerequisite", [](const FixtureMedium& m, const std::wstring&) { return m.Msi(L"vcredist_x64_10.exe"); },
                    1603, L"%", L"vcredist_x64_10.exe,Failed to install,Please reinstall!"},
        FailingStep{"Package", [](const FixtureMedium& m, const std::wstring&) { return m.Files(L"pelm_local.exe"); },
                    1638, L"%", L"pelm_local.exe,Failed to install,Please reinstall!"},
        FailingStep{"ProductRegistration",
                    [](const FixtureMedium&, const std::wstring& t) { return t + L"\\pelm.exe"; }, 1, nullptr,
                    L"pelm.exe,Failed to Register,Please reinstall!"},
        FailingStep{"ConfigurationTool",
                    [](const FixtureMedium& m, const std::wstring&) { return m.Files(L"WriteRegister.exe"); }, 87, L"%",
                    L"WriteRegister.exe,Failed to install,Please reinstall!"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExitCodesJobTest, ARestartCodeCompletesTheJobAndAsksForTheRestart) {
    FixtureMedium::SetExitCode(m_medium.Files(L"pelm_help.exe"), 3010);
    std::vector<UINT> notices = RunJob();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), WM_INSTALL_FINISHED) << NarrowUtf8(NoticeNames(notices));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(m_page.FinishedWParam(), 1u) << "the last notice asks for the restart";
}

}  // namespace
