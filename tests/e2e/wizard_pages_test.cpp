// The pages of a new installation one by one through the real Setup.exe:
// the Welcome page's folder checks, the feature rows, Cancel and Back on
// every page, Enter, and the requirement window.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/wizard_e2e.h"

namespace {

using namespace wizard_e2e;

constexpr wchar_t kPathInputError[] = L"Path input error, please input again.";
constexpr wchar_t kRootRefused[] = L"The software is not installed on the disk root directory, please input again.";

// Ends a run that reached the error page: the page closes with its Finish button.
void FinishOnErrorPage(WizardRun& run) {
    HWND error = run.WaitPage(kError);
    ASSERT_TRUE(error) << "no error page";
    driver::ClickButton(error, IDC_NEXT);
    EXPECT_TRUE(run.WaitExit(20000));
}

TEST(WizardWelcome, RefusesBadFoldersAndAUsedOne) {
    WizardMedium medium;
    WizardRun run(medium.SetupCommand(), medium.Folder());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome);
    const std::wstring typeLibraryText = L"Invalid characters in path name.";

    struct Case {
        std::wstring Typed;
        std::wstring Message;   // the start of the message shown
        std::wstring ShownAfter;
    };
    const Case cases[] = {
        {L"Pelmora", kPathInputError, L"Pelmora"},
        {L"C:\\", kRootRefused, L"C:\\"},
        {L"C:\\\\", kRootRefused, L"C:\\"},   // reduced to one trailing backslash
        {L"D:", kPathInputError, L"D:"},
        {L"C:\\Apps?", typeLibraryText, L"C:\\Apps?"},
        {L"C:\\Ap|ps\\\\\\", typeLibraryText, L"C:\\Ap|ps\\"},   // three trailing backslashes shown as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << testing::PrintToString(c.Typed));
        driver::SetControlText(welcome, IDC_WELCOME_FOLDER, c.Typed);
        driver::ClickButton(welcome, IDC_WELCOME_NEXT);
        driver::MessageBoxInfo box = run.AnswerBox(IDOK);
        ASSERT_TRUE(box.Window) << "no message";
        EXPECT_EQ(box.Text.substr(0, c.Message.size()), c.Message) << box.Text;
        EXPECT_EQ(driver::ControlText(welcome, IDC_WELCOME_FOLDER), c.ShownAfter);
        EXPECT_TRUE(IsWindowVisible(welcome));
    }
    // Text::InvalidPathCharsWelcome: no blank after "names:".
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, L"C:\\a*b");
    driver::ClickButton(welcome, IDC_WELCOME_NEXT);
    driver::MessageBoxInfo chars = run.AnswerBox(IDOK);
    EXPECT_EQ(chars.Text,
              L"Invalid characters in path name.\nThe following characters are not valid in path names:/ : * ? \" < > |");

    // A folder that holds a file is refused, named; the page stays. A new folder goes on.
    const std::wstring busy = medium.Root() + L"\\Busy";
    CreateDirectoryW(busy.c_str(), nullptr);
    WriteFileBytes(busy + L"\\file.txt", "x");
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, busy);
    driver::ClickButton(welcome, IDC_WELCOME_NEXT);
    driver::MessageBoxInfo refusal = run.AnswerBox(IDOK);
    EXPECT_EQ(refusal.Text, busy + L" is not empty and holds no installation of this product. Setup installs only "
                                   L"into an empty folder or into the product's own folder.");
    EXPECT_FALSE(run.WaitGone(welcome, 500)) << "the refusal left the Welcome page";
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, medium.Target());
    driver::ClickButton(welcome, IDC_WELCOME_NEXT);
    HWND license = run.WaitPage(kLicense);
    ASSERT_TRUE(license) << "a new folder did not go on";
    driver::ClickButton(license, 2);
    FinishOnErrorPage(run);
}

TEST(WizardWelcome, EnterEndsNoPage) {
    WizardMedium medium;
    WizardRun run(medium.SetupCommand(), medium.Folder());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome);
    PostMessageW(welcome, WM_COMMAND, IDOK, 0);
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, medium.Target());
    driver::ClickButton(welcome, IDC_WELCOME_NEXT);
    HWND license = run.WaitPage(kLicense);
    ASSERT_TRUE(license) << "Enter ended the Welcome page";
    PostMessageW(license, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(run.WaitGone(license, 800)) << "Enter ended the licence page";
    driver::CloseWindowLikeUser(license);
    FinishOnErrorPage(run);
}

TEST(WizardRequirementPage, OpensOverThePageWithItsSizeAndTitleAndClosesWithItsWindowControls) {
    WizardMedium medium;
    WizardRun run(medium.SetupCommand(), medium.Folder());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome);
    RECT client{};
    GetClientRect(welcome, &client);
    // The window is titled with the link's own text.
    const std::wstring title = driver::ControlText(welcome, IDC_REQUIREMENT_LINK);
    ASSERT_FALSE(title.empty());

    for (int round = 0; round < 2; ++round) {
        driver::ClickButton(welcome, IDC_REQUIREMENT_LINK);
        HWND html = run.WaitPage(title.c_str(), 15000);
        ASSERT_TRUE(html) << "no requirement window (round " << round << ")";
        if (round == 0) run.Shot(html, L"wizard_11_requirements");
        RECT window{};
        GetWindowRect(html, &window);
        EXPECT_EQ(window.right - window.left, std::max<LONG>(client.right, 710));
        EXPECT_EQ(window.bottom - window.top, std::max<LONG>(client.bottom, 446));
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        EXPECT_NEAR((window.left + window.right) / 2, (area.left + area.right) / 2, 2);
        EXPECT_NEAR((window.top + window.bottom) / 2, (area.top + area.bottom) / 2, 2);
        // The window can be made larger but not smaller than its minimum.
        SetWindowPos(html, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(html, &window);
        EXPECT_GE(window.right - window.left, 710);
        EXPECT_GE(window.bottom - window.top, 446);
        if (round == 0) {
            driver::CloseWindowLikeUser(html);
        } else {
            PostMessageW(html, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        EXPECT_TRUE(run.WaitGone(html, 10000)) << "the requirement window did not close (round " << round << ")";
        EXPECT_TRUE(IsWindowVisible(welcome));
    }
    driver::ClickButton(welcome, 2);
    FinishOnErrorPage(run);
}

// The pages before the installation, each left with Cancel or its close box.
TEST(WizardCancel, EveryPageBeforeTheInstallationEndsOnTheErrorPage) {
    WizardMedium medium;
    struct Case {
        const char* Page;
        bool CloseBox;
    };
    const Case cases[] = {{"welcome", false}, {"features", true}, {"licence", false}, {"start copy", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Page);
        WizardRun run(medium.SetupCommand(), medium.Folder());
        HWND page = run.WaitPage(kWelcome);
        ASSERT_TRUE(page);
        const std::string name = c.Page;
        if (name == "features") {
            driver::ClickButton(page, IDC_WELCOME_FEATURES);
            page = run.WaitPage(kFeatures);
        } else if (name != "welcome") {
            driver::SetControlText(page, IDC_WELCOME_FOLDER, medium.Target());
            driver::ClickButton(page, IDC_WELCOME_NEXT);
            page = run.WaitPage(kLicense);
            if (name == "start copy" && page) {
                driver::ClickButton(page, IDC_ACCEPT);
                driver::ClickButton(page, IDC_NEXT);
                page = run.WaitPage(kStartCopy);
            }
        }
        ASSERT_TRUE(page);
        if (c.CloseBox) {
            driver::CloseWindowLikeUser(page);
        } else {
            driver::ClickButton(page, 2);
        }
        HWND error = run.WaitPage(kError);
        ASSERT_TRUE(error);
        if (name == "welcome") run.Shot(error, L"wizard_09_error");
        // The error page closes with either of its controls.
        if (c.CloseBox) {
            driver::CloseWindowLikeUser(error);
        } else {
            driver::ClickButton(error, IDC_NEXT);
        }
        EXPECT_TRUE(run.WaitExit(20000));
        EXPECT_FALSE(FileExists(medium.Target())) << "something was installed";
    }
}

TEST(WizardBack, EachPageReturnsWhereTheFlowSaysAndKeepsWhatWasChosen) {
    WizardMedium medium;
    WizardRun run(medium.SetupCommand(), medium.Folder());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome);

    // Features and back: the folder typed on either page comes back unvalidated.
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, L"C:\\typed\\on welcome");
    driver::ClickButton(welcome, IDC_WELCOME_FEATURES);
    HWND features = run.WaitPage(kFeatures);
    ASSERT_TRUE(features);
    EXPECT_EQ(driver::ControlText(features, IDC_FEATURE_FOLDER), L"C:\\typed\\on welcome");
    driver::SetControlText(features, IDC_FEATURE_FOLDER, L"not?valid");
    driver::ClickButton(features, IDC_BACK);
    HWND welcome2 = run.WaitPage(kWelcome, 20000, welcome);
    ASSERT_TRUE(welcome2);
    EXPECT_EQ(driver::ControlText(welcome2, IDC_WELCOME_FOLDER), L"not?valid");

    // Licence: accept, Back, Next again: still accepted.
    driver::SetControlText(welcome2, IDC_WELCOME_FOLDER, medium.Target());
    driver::ClickButton(welcome2, IDC_WELCOME_NEXT);
    HWND license = run.WaitPage(kLicense);
    ASSERT_TRUE(license);
    driver::ClickButton(license, IDC_ACCEPT);
    ASSERT_TRUE(WaitUntil([&] { return driver::IsControlEnabled(license, IDC_NEXT); }, 5000));
    driver::ClickButton(license, IDC_BACK);
    HWND welcome3 = run.WaitPage(kWelcome, 20000, welcome2);
    ASSERT_TRUE(welcome3);
    EXPECT_EQ(driver::ControlText(welcome3, IDC_WELCOME_FOLDER), medium.Target());
    driver::ClickButton(welcome3, IDC_WELCOME_NEXT);
    HWND license2 = run.WaitPage(kLicense, 20000, license);
    ASSERT_TRUE(license2);
    EXPECT_TRUE(driver::IsControlEnabled(license2, IDC_NEXT));

    // Start copy, Back: the licence page again; declining disables Next again.
    driver::ClickButton(license2, IDC_NEXT);
    HWND start = run.WaitPage(kStartCopy);
    ASSERT_TRUE(start);
    driver::ClickButton(start, IDC_BACK);
    HWND license3 = run.WaitPage(kLicense, 20000, license2);
    ASSERT_TRUE(license3);
    EXPECT_TRUE(driver::IsControlEnabled(license3, IDC_NEXT));
    driver::ClickButton(license3, IDC_DECLINE);
    EXPECT_TRUE(WaitUntil([&] { return !driver::IsControlEnabled(license3, IDC_NEXT); }, 5000));
    // A Next command that reaches the disabled button ends nothing.
    driver::ClickButton(license3, IDC_NEXT);
    EXPECT_FALSE(run.WaitGone(license3, 800)) << "a disabled Next ended the licence page";
    driver::ClickButton(license3, 2);
    FinishOnErrorPage(run);
}

// Features of Setup.ini with a gap (empty name) and a disabled one; the
// packages are fixture programs, so what was chosen shows in what ran.
TEST(WizardFeatures, RowsFollowSetupIniAndTheChoicesReachTheInstallation) {
    WizardMedium medium;
    medium.SetFeatures({L"First|Always there.|pkg_a.exe|1|1", L"|Nameless.|pkg_b.exe|1|1",
                        L"Locked|Cannot be changed.|pkg_c.exe|0|0", L"Last|Chosen on the page.|pkg_d.exe|0|1"});
    for (const wchar_t* package : {L"pkg_a.exe", L"pkg_b.exe", L"pkg_c.exe", L"pkg_d.exe"}) {
        medium.PlaceFixture(std::wstring(L"files\\") + package);
    }
    WizardRun run(medium.SetupCommand(), medium.Folder());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome);
    driver::ClickButton(welcome, IDC_WELCOME_FEATURES);
    HWND features = run.WaitPage(kFeatures);
    ASSERT_TRUE(features);
    run.Shot(features, L"wizard_03_features");

    EXPECT_TRUE(driver::FindControl(features, IDC_FEATURE_BUTTON_FIRST));
    EXPECT_FALSE(driver::FindControl(features, 3002)) << "an empty name makes no button";
    EXPECT_FALSE(driver::FindControl(features, 4002)) << "an empty name makes no description";
    ASSERT_TRUE(driver::FindControl(features, 3003));
    EXPECT_FALSE(driver::IsControlEnabled(features, 3003));
    ASSERT_TRUE(driver::FindControl(features, 3004));
    // The name as shown: its window text also marks an access key ("L&ast").
    std::wstring caption = driver::ControlText(features, 3004);
    caption.erase(std::remove(caption.begin(), caption.end(), L'&'), caption.end());
    EXPECT_EQ(caption, L"Last");
    EXPECT_EQ(driver::ControlText(features, 4004), L"Chosen on the page.");
    // The first row lies on the placeholders, in the page's own coordinates
    // (the page is centred, not at the screen origin); the gap keeps its row.
    RECT first = ControlRect(features, IDC_FEATURE_BUTTON_FIRST), place = ControlRect(features, IDC_FEATURE_BUTTON_PLACE);
    EXPECT_EQ(first.left, place.left);
    EXPECT_EQ(first.top, place.top);
    EXPECT_EQ(first.right, place.right);
    RECT text = ControlRect(features, IDC_FEATURE_TEXT_FIRST), textPlace = ControlRect(features, IDC_FEATURE_TEXT_PLACE);
    EXPECT_EQ(text.top, textPlace.top);
    EXPECT_EQ(text.left, textPlace.left);
    const LONG step = ControlRect(features, IDC_FEATURE_SECOND_PLACE).top - place.top;
    EXPECT_EQ(ControlRect(features, 3003).top, place.top + 2 * step);
    EXPECT_EQ(ControlRect(features, 3004).top, place.top + 3 * step);
    EXPECT_EQ(ControlRect(features, 4004).top, textPlace.top + 3 * step);

    // The first feature stays chosen; the disabled one cannot change; the last toggles.
    driver::ClickButton(features, IDC_FEATURE_BUTTON_FIRST);
    driver::ClickButton(features, 3003);
    driver::ClickButton(features, 3004);
    driver::ClickButton(features, 3004);
    driver::ClickButton(features, 3004);
    // A used folder is refused here too (a drive root always is one); a new
    // folder passes and Next returns to Welcome with it.
    driver::SetControlText(features, IDC_FEATURE_FOLDER, L"C:\\");
    driver::ClickButton(features, IDC_NEXT);
    EXPECT_EQ(run.AnswerBox(IDOK).Text, L"C:\\ is not empty and holds no installation of this product. Setup installs "
                                        L"only into an empty folder or into the product's own folder.");
    driver::SetControlText(features, IDC_FEATURE_FOLDER, medium.Target());
    driver::ClickButton(features, IDC_NEXT);
    HWND welcome2 = run.WaitPage(kWelcome, 20000, welcome);
    ASSERT_TRUE(welcome2) << "Next on the feature page did not return to Welcome";
    EXPECT_EQ(driver::ControlText(welcome2, IDC_WELCOME_FOLDER), medium.Target());
    driver::ClickButton(welcome2, IDC_WELCOME_NEXT);
    HWND license = run.WaitPage(kLicense);
    ASSERT_TRUE(license);
    driver::ClickButton(license, IDC_ACCEPT);
    driver::ClickButton(license, IDC_NEXT);
    HWND start = run.WaitPage(kStartCopy);
    ASSERT_TRUE(start);
    driver::ClickButton(start, IDC_NEXT);
    HWND finish = run.WaitPage(kFinish, 120000);
    ASSERT_TRUE(finish);
    driver::ClickButton(finish, IDC_NEXT);
    EXPECT_TRUE(run.WaitExit(60000));

    EXPECT_EQ(medium.RunsOf(L"files\\pkg_a.exe").size(), 1u);
    EXPECT_EQ(medium.RunsOf(L"files\\pkg_b.exe").size(), 1u) << "a nameless feature still installs";
    EXPECT_EQ(medium.RunsOf(L"files\\pkg_c.exe").size(), 0u);
    EXPECT_EQ(medium.RunsOf(L"files\\pkg_d.exe").size(), 1u);
}

// The folder dialog starts at the folder of the edit box; OK appends the
// product name unless the folder already ends in 2016; Cancel changes nothing.
TEST(WizardWelcome, BrowseChoosesAFolderForTheProduct) {
    WizardMedium medium;
    const std::wstring apps = medium.Root() + L"\\Apps";
    const std::wstring tools = medium.Root() + L"\\Tools2016";
    CreateDirectoryW(apps.c_str(), nullptr);
    CreateDirectoryW(tools.c_str(), nullptr);
    WizardRun run(medium.SetupCommand(), medium.Folder());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome);

    auto browse = [&](const std::wstring& start, int answer) {
        driver::SetControlText(welcome, IDC_WELCOME_FOLDER, start);
        driver::ClickButton(welcome, IDC_WELCOME_BROWSE);
        HWND dialog = run.Process().WaitForWindowMatching(
            [&](HWND window) {
                return window != welcome && driver::ClassName(window) == L"#32770" && !driver::IsMessageBox(window);
            },
            15000);
        if (!dialog) return false;
        Sleep(500);
        driver::AnswerDialog(dialog, answer);
        return run.WaitGone(dialog, 10000);
    };
    ASSERT_TRUE(browse(apps, IDCANCEL)) << "no folder dialog";
    EXPECT_EQ(driver::ControlText(welcome, IDC_WELCOME_FOLDER), apps);
    ASSERT_TRUE(browse(apps, IDOK));
    EXPECT_EQ(driver::ControlText(welcome, IDC_WELCOME_FOLDER), apps + L"\\" + kProductName);
    ASSERT_TRUE(browse(tools, IDOK));
    EXPECT_EQ(driver::ControlText(welcome, IDC_WELCOME_FOLDER), tools);
    driver::ClickButton(welcome, 2);
    HWND error = run.WaitPage(kError);
    ASSERT_TRUE(error);
    driver::ClickButton(error, IDC_NEXT);
    EXPECT_TRUE(run.WaitExit(20000));
}

}  // namespace
