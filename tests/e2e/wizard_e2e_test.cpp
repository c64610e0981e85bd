// The wizard tests' own harness: a wait for a page that cannot come ends at
// once when the setup shows a box, and says so.
#include <gtest/gtest.h>

#include "tests/e2e/wizard_e2e.h"

namespace {

using namespace wizard_e2e;

TEST(WizardRun, AWaitForAPageEndsWhenAMessageBoxStandsInTheWay) {
    WizardMedium medium;
    medium.SetFeatures({L"Express Tools|Additional commands.|pelm_express.exe|1|1"});
    DeleteFileW(medium.File(L"files\\pelm_express.exe").c_str());
    medium.PlaceFixture(L"PUninstall.exe");
    WizardRun run(medium.SetupCommand(), medium.Folder());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome);
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, medium.Target());
    driver::ClickButton(welcome, IDC_WELCOME_NEXT);
    HWND license = run.WaitPage(kLicense);
    ASSERT_TRUE(license);
    driver::ClickButton(license, IDC_ACCEPT);
    ASSERT_TRUE(WaitUntil([&] { return driver::IsControlEnabled(license, IDC_NEXT); }, 5000));
    driver::ClickButton(license, IDC_NEXT);
    HWND start = run.WaitPage(kStartCopy);
    ASSERT_TRUE(start);
    driver::ClickButton(start, IDC_NEXT);

    // The missing package's box comes instead of the finish page.
    const DWORD begin = GetTickCount();
    EXPECT_FALSE(run.WaitPage(kFinish, 120000));
    EXPECT_LT(GetTickCount() - begin, 60000u) << "the wait did not end at the box";
    const std::wstring test = BuildDir() + L"\\diagnostics\\WizardRun.AWaitForAPageEndsWhenAMessageBoxStandsInTheWay";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((test + L"\\01-*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "no diagnostics";
    FindClose(find);
    const std::string wait = ReadFileBytes(test + L"\\" + data.cFileName + L"\\wait.txt");
    EXPECT_NE(wait.find("a message box stands in the way"), std::string::npos) << wait;
    EXPECT_NE(wait.find("pelm_express.exe"), std::string::npos) << wait;
    // The setup's log came along.
    EXPECT_NE(ReadFileBytes(test + L"\\" + data.cFileName + L"\\setup.log").find("road: interactive installation"),
              std::string::npos);

    // Answered, the run ends on the error page.
    EXPECT_TRUE(run.AnswerBox(IDOK).Window);
    EXPECT_TRUE(run.AnswerBox(IDOK).Window);
    HWND error = run.WaitPage(kError, 30000);
    ASSERT_TRUE(error);
    driver::ClickButton(error, IDC_NEXT);
    EXPECT_TRUE(run.WaitExit(20000));
}

}  // namespace
