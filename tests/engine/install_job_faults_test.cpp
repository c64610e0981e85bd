// An allocation that fails anywhere inside the install job must still end
// the job with WM_INSTALL_FAILED, so the page is never left waiting. This
// program replaces the global allocator to make the n-th allocation of the
// job's thread fail, for a range of n.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>
#include <new>
#include <thread>

#include "app/uninstall_entry.h"
#include "engine/install_messages.h"
#include "engine/install_job.h"
#include "tests/engine/engine_test_support.h"

namespace {
// Allocations left on this thread before one fails; negative: never.
thread_local long t_allocationsBeforeFailure = -1;
thread_local bool t_failed = false;

void* Allocate(std::size_t size) {
    if (t_allocationsBeforeFailure >= 0 && t_allocationsBeforeFailure-- == 0) {
        t_failed = true;
        throw std::bad_alloc();
    }
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

class InstallJobFaultTest : public ::testing::Test {
protected:
    FixtureMedium m_medium;
    ScratchFolder m_target{L"faults"};
    RecorderLog m_log{m_medium.Folder() + L"\\recorder.log"};
    BoxWatcher m_boxes;
    ProductInfo m_product = TestProduct(L"EngineFaultTest", L"EngineFaultTests");
    InstallPlan m_plan;

    void SetUp() override {
        InstallRequest request =
            TestRequest(InstallRoad::Wizard, InstallMode::Modify, m_product, m_medium.Folder(), m_target.Path());
        request.Features = {FeatureRecord{L"", L"", L"pelm_help.exe", 1, 1}};
        // Windows Installer runs are slow and not what this test is about: the
        // missing msxml6.msi still takes the runner through its failure path.
        DeleteFileW(m_medium.Msi(L"msxml6.msi").c_str());
        m_plan = PlanAndLog(request);
    }
    void TearDown() override { RemoveRegistration(m_product); }

    // Runs one job on a thread of its own whose n-th allocation fails;
    // true when the failure was really injected.
    bool RunJobFailingAt(long allocation, NoticeCollector& page) {
        bool injected = false;
        HWND window = page.Window();
        std::thread job([&] {
            t_allocationsBeforeFailure = allocation;
            RunInstallJob(m_plan, window);
            injected = t_failed;
            t_allocationsBeforeFailure = -1;
        });
        job.join();
        page.Drain();
        return injected;
    }
};

TEST_F(InstallJobFaultTest, EveryFailedAllocationEndsTheJobWithFailedAsItsOnlyFinalNotice) {
    int injectedRuns = 0;
    bool completed = false;
    for (long allocation = 0; allocation < 100000 && !completed; allocation = allocation < 8 ? allocation + 1 : allocation * 3 / 2) {
        NoticeCollector page;
        bool injected = RunJobFailingAt(allocation, page);
        const std::vector<UINT>& notices = page.Notices();
        ASSERT_FALSE(notices.empty()) << "allocation " << allocation;
        int finals = page.Count(WM_INSTALL_FINISHED) + page.Count(WM_INSTALL_FAILED);
        EXPECT_EQ(finals, 1) << "allocation " << allocation << ": " << NoticeNames(notices).c_str();
        bool finalIsLast = notices.back() == WM_INSTALL_FINISHED || notices.back() == WM_INSTALL_FAILED;
        EXPECT_TRUE(finalIsLast) << "allocation " << allocation;
        if (injected) {
            ++injectedRuns;
            EXPECT_EQ(notices.back(), WM_INSTALL_FAILED) << "allocation " << allocation;
        } else {
            completed = true;
            EXPECT_EQ(notices.back(), WM_INSTALL_FINISHED);
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(injectedRuns, 10);
}

}  // namespace
