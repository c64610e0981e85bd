// An interactive installation whose Windows Installer package schedules a
// restart: the installation completes, and the finish page says that the
// computer must be restarted.
#include <gtest/gtest.h>

#include "app/local_text.h"
#include "tests/e2e/wizard_e2e.h"

namespace {

using namespace wizard_e2e;

BOOL CALLBACK CollectText(HWND child, LPARAM texts) {
    reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(driver::WindowText(child));
    return TRUE;
}

std::vector<std::wstring> ChildTexts(HWND page) {
    std::vector<std::wstring> texts;
    EnumChildWindows(page, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(WizardRestart, TheFinishPageSaysARestartIsNeeded) {
    WizardMedium medium;
    medium.SetFeatures({L"Restart Tools|A package that needs a restart.|reboot.msi|1|1"});
    ASSERT_TRUE(CopyFileW((BuildDir() + L"\\tests\\fixtures\\fixture_reboot.msi").c_str(),
                          medium.File(L"Msi\\reboot.msi").c_str(), FALSE));
    WizardRun run(medium.SetupCommand(), medium.Folder());
    ASSERT_TRUE(StartNewInstallation(run, medium.Target()));

    HWND finish = run.WaitPage(kFinish, 120000);
    ASSERT_TRUE(finish) << "the installation did not complete";
    std::vector<std::wstring> texts = ChildTexts(finish);
    EXPECT_TRUE(Contains(texts, Text::RestartNeeded.DefaultText));
    run.Shot(finish, L"wizard_08b_finish_restart_needed");
    driver::ClickButton(finish, IDC_NEXT);
    DWORD code = 1;
    ASSERT_TRUE(run.Process().WaitForExit(60000, &code));
    EXPECT_EQ(code, 0u);  // the interactive road ends with 0; the page told the user
}

}  // namespace
