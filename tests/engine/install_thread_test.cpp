// The install thread as the copy-files page uses it: started with its plan,
// WM_INSTALL_RUN posted with the page, the notices collected, WM_QUIT posted;
// the thread ends and deletes itself. The page's progress total is the plan's
// length: every notice the job posts is tied to it here.
#include <gtest/gtest.h>

#include "engine/detect.h"
#include "engine/install_job.h"
#include "engine/install_messages.h"
#include "engine/install_thread.h"
#include "tests/engine/engine_test_support.h"

namespace {

std::atomic<int> g_destroyed{0};

// Counts its own destruction, so the test sees the self-deletion.
class CountedInstallThread : public CInstallThread {
public:
    using CInstallThread::CInstallThread;
    ~CountedInstallThread() override { ++g_destroyed; }
};

class RefusingThread : public CWinThread {
public:
    BOOL InitInstance() override { return FALSE; }
    ~RefusingThread() override { ++g_destroyed; }
};

HANDLE DuplicateOf(HANDLE handle) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
    return copy;
}

class InstallThreadTest : public ::testing::Test {
protected:
    FixtureMedium m_medium;
    ScratchFolder m_target{L"thread"};
    RecorderLog m_log{m_medium.Folder() + L"\\recorder.log"};
    BoxWatcher m_boxes;
    NoticeCollector m_page;
    ProductInfo m_product = TestProduct(L"EngineThreadTest", L"EngineTests");
    InstallRequest m_request =
        TestRequest(InstallRoad::Wizard, InstallMode::Install, m_product, m_medium.Folder(), m_target.Path());

    void SetUp() override { g_destroyed = 0; }
    void TearDown() override { RemoveRegistration(m_product); }

    // The page's side of one job, as the copy-files page does it, on `thread`.
    std::vector<UINT> RunOn(CInstallThread* thread) {
        EXPECT_NE(thread, nullptr);
        if (!thread) return {};
        HANDLE ended = DuplicateOf(thread->m_hThread.get());
        DWORD id = thread->m_nThreadID;
        EXPECT_TRUE(PostThreadMessageW(id, WM_INSTALL_RUN, 0, reinterpret_cast<LPARAM>(m_page.Window())));
        for (int waited = 0; waited < 600 && !Final(); ++waited) m_page.PumpUntil(0, 100);
        PostThreadMessageW(id, WM_QUIT, 0, 0);
        EXPECT_EQ(WaitForSingleObject(ended, 10000), WAIT_OBJECT_0);
        CloseHandle(ended);
        m_page.Drain();
        return m_page.Notices();
    }
    // A counted thread with its plan, started as StartInstallThread starts one.
    static CInstallThread* StartCounted(InstallPlan plan) {
        auto* thread = new CountedInstallThread(std::move(plan));
        if (thread->CreateThread()) return thread;
        delete thread;
        return nullptr;
    }
    bool Final() const { return m_page.Count(WM_INSTALL_FINISHED) + m_page.Count(WM_INSTALL_FAILED) > 0; }
};

// The order guaranteed to the page for one job: STARTED first; each step's
// STARTED before its FINISHED; exactly one final notice, last.
void ExpectOrder(const std::vector<UINT>& notices) {
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), WM_INSTALL_STARTED);
    int finals = 0, open = 0;
    for (size_t i = 1; i < notices.size(); ++i) {
        const bool final = notices[i] == WM_INSTALL_FINISHED || notices[i] == WM_INSTALL_FAILED;
        finals += final;
        if (final) {
            EXPECT_EQ(i, notices.size() - 1) << "a notice after the final one";
        } else if (notices[i] == WM_PACKAGE_STARTED) {
            EXPECT_EQ(open++, 0) << "a step started before the last one was over";
        } else {
            EXPECT_EQ(notices[i], WM_PACKAGE_FINISHED);
            EXPECT_EQ(open--, 1) << "a step over that did not start";
        }
    }
    EXPECT_EQ(finals, 1);
}

struct ContractCase {
    const char* Name;
    int Is64BitPackage;
    bool Is64BitSystem;
    InstallMode Mode;
    std::vector<std::pair<std::wstring, int>> Features;  // package text, check
    bool FailingMsxml6 = false;
};

class ProgressContractTest : public InstallThreadTest, public ::testing::WithParamInterface<ContractCase> {};

// The one contract between the job and the progress page: one STARTED and one
// FINISHED per step of the plan, so the bar's total (the plan's length) is
// reached exactly by a job that completes.
TEST_P(ProgressContractTest, EveryStepOfThePlanPostsOneNoticeAndTheThreadDeletesItself) {
    const ContractCase& c = GetParam();
    m_request.Product.Is64BitPackage = c.Is64BitPackage;
    m_request.Is64BitSystem = c.Is64BitSystem;
    m_request.Mode = c.Mode;
    FixtureMedium::Place(L"recorder.exe", m_medium.Files(L"a.exe"));
    FixtureMedium::Place(L"fixture_ok.msi", m_medium.Msi(L"b.msi"));
    if (c.FailingMsxml6) FixtureMedium::Place(L"fixture_fail.msi", m_medium.Msi(L"msxml6.msi"));
    for (const auto& [package, check] : c.Features) m_request.Features.push_back({L"f", L"", package, check, 1});
    FixtureMedium::Place(L"recorder.exe", m_target / L"pelm.exe");

    const InstallPlan plan = PlanAndLog(m_request);
    std::vector<UINT> notices = RunOn(StartCounted(plan));

    ExpectOrder(notices);
    EXPECT_EQ(notices.back(), WM_INSTALL_FINISHED) << NoticeNames(notices);
    EXPECT_EQ(static_cast<size_t>(m_page.Count(WM_PACKAGE_STARTED)), plan.Steps.size()) << NoticeNames(notices);
    EXPECT_EQ(static_cast<size_t>(m_page.Count(WM_PACKAGE_FINISHED)), plan.Steps.size()) << NoticeNames(notices);
    EXPECT_EQ(g_destroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Thread, ProgressContractTest,
    ::testing::Values(ContractCase{"Product32OnSystem64", 0, true, InstallMode::Install, {}},
                      ContractCase{"Product64OnSystem64", 1, true, InstallMode::Install, {}},
                      ContractCase{"Product32OnSystem32", 0, false, InstallMode::Install, {}},
                      ContractCase{"SelectedFeatures", 0, true, InstallMode::Install, {{L"a.exe;b.msi", 1}, {L"a.exe", 2}}},
                      ContractCase{"Repair", 0, true, InstallMode::Repair, {{L"a.exe", 1}}},
                      // The one package whose failure does not stop the wizard's job: its step is over all the same.
                      ContractCase{"FailedMsxml6", 0, true, InstallMode::Install, {{L"a.exe", 1}}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InstallThreadTest, AFailedJobEndsWithFailedAfterTheNoticeAndTheThreadStillEnds) {
    DeleteFileW(m_medium.Msi(L"vcredist_x86_10.exe").c_str());
    m_request.Product.Is64BitPackage = 0;
    std::vector<UINT> notices = RunOn(StartCounted(PlanAndLog(m_request)));
    ExpectOrder(notices);
    EXPECT_EQ(notices.back(), WM_INSTALL_FAILED);
    EXPECT_EQ(m_page.Count(WM_PACKAGE_FINISHED), 0);
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(InstallThreadTest, StartInstallThreadRunsThePlanItWasGiven) {
    // A medium without packages: the first one is missing, so the job fails
    // at once, but it ran the plan given when the thread started.
    ScratchFolder empty{L"nomedium"};
    FixtureMedium::Place(L"recorder.exe", empty / L"PUninstall.exe");
    m_request.SetupFolder = empty.Path();
    std::vector<UINT> notices = RunOn(StartInstallThread(PlanAndLog(m_request)));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), WM_INSTALL_FAILED);
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_NE(m_boxes.Boxes()[0].Text.find(empty.Path() + L"\\Msi\\"), std::wstring::npos);
}

TEST(WinThreadTest, AThreadWhoseInitInstanceRefusesIsNotReturnedAndIsDeletedOnce) {
    g_destroyed = 0;
    EXPECT_EQ(BeginUiThread<RefusingThread>(), nullptr);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(WinThreadTest, AMessagePostedRightAfterBeginIsNotLostAndQuitEndsTheThread) {
    struct Echo : CWinThread {
        HWND Target = nullptr;
        BOOL OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message != WM_APP + 1) return FALSE;
            PostMessageW(reinterpret_cast<HWND>(lParam), WM_PACKAGE_FINISHED, wParam, 0);
            return TRUE;
        }
    };
    NoticeCollector page;
    for (int round = 0; round < 20; ++round) {
        Echo* thread = BeginUiThread<Echo>(THREAD_PRIORITY_BELOW_NORMAL);
        ASSERT_NE(thread, nullptr);
        HANDLE ended = DuplicateOf(thread->m_hThread.get());
        ASSERT_TRUE(PostThreadMessageW(thread->m_nThreadID, WM_APP + 1, 0, reinterpret_cast<LPARAM>(page.Window())));
        ASSERT_TRUE(PostThreadMessageW(thread->m_nThreadID, WM_QUIT, 0, 0));
        EXPECT_EQ(WaitForSingleObject(ended, 5000), WAIT_OBJECT_0);
        CloseHandle(ended);
    }
    page.Drain();
    EXPECT_EQ(page.Count(WM_PACKAGE_FINISHED), 20);
}

}  // namespace
