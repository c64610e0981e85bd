// A person with only a keyboard, and a screen reader, installs, repairs and
// removes Pelmora 2016 through the real Setup.exe: every step a key press
// (SendInput), every page checked for where the focus starts and what Enter,
// Esc and the arrows do, and a screen reader's view of the controls read
// from this process, as a screen reader reads them.
//
// The language is the medium's resource library: English unless
// SETUP_KEYBOARD_LANGUAGE says zh_cn (tests/gallery/run_page_scale_tests.sh
// runs the Chinese medium at 144 dpi in the prefix of its tahoma set-up).
#include <gtest/gtest.h>

#include <oleacc.h>

#include <cstdlib>

#include "medium/common/standin.h"
#include "tests/e2e/wizard_e2e.h"
#include "tests/wizard/keyboard_user.h"

namespace {

using namespace wizard_e2e;
using namespace keyboard_user;

struct Titles {
    const wchar_t* Welcome;
    const wchar_t* Features;
    const wchar_t* License;
    const wchar_t* StartCopy;
    const wchar_t* CopyFiles;
    const wchar_t* Finish;
    const wchar_t* Maintenance;
    const wchar_t* Error;
};
const Titles kEnglish{kWelcome, kFeatures, kLicense, kStartCopy, kCopyFiles, kFinish, kMaintenance, kError};
const Titles kChinese{L"Pelmora 2016 安装程序 - 欢迎",     L"Pelmora 2016 安装程序 - 功能",
                      L"Pelmora 2016 安装程序 - 许可协议",
                      L"Pelmora 2016 安装程序 - 准备安装", L"Pelmora 2016 安装程序 - 正在安装",
                      L"Pelmora 2016 安装程序 - 完成",     L"Pelmora 2016 安装程序 - 维护",
                      L"Pelmora 2016 安装程序 - 未完成"};

bool Chinese() {
    const char* language = std::getenv("SETUP_KEYBOARD_LANGUAGE");
    return language && std::string(language) == "zh_cn";
}

class KeyboardOnly : public testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (Chinese()) {
            // The Chinese pages: the library of that language on the medium.
            ASSERT_TRUE(CopyFileW((BinDir() + L"\\zh_cn\\IntallerRes.dll").c_str(),
                                  m_medium.File(L"IntallerRes.dll").c_str(), FALSE));
        }
        m_titles = Chinese() ? kChinese : kEnglish;
        m_shots = std::wstring(L"keyboard_") + (Chinese() ? L"zh_cn_" : L"en_");
    }
    void TearDown() override { CoUninitialize(); }

    // Waits until the focus is on control `id` of `page`.
    static bool FocusOn(HWND page, int id) { return WaitUntil([&] { return FocusIdOf(page) == id; }, 5000); }
    // Presses keys and waits for the focus to land on `id`.
    static bool KeysTo(HWND page, std::initializer_list<WORD> keys, int id) {
        Press(page, keys);
        return FocusOn(page, id);
    }
    static AccessibleReading Heard(HWND page, int id) { return ReadAccessible(GetDlgItem(page, id)); }

    WizardMedium m_medium;
    Titles m_titles{};
    std::wstring m_shots;
};

TEST_F(KeyboardOnly, InstallsWithKeysAlone) {
    WizardRun run(m_medium.SetupCommand(), m_medium.Folder());

    // Welcome: the folder box first; typed over, Enter is Next.
    HWND welcome = run.WaitPage(m_titles.Welcome);
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(FocusOn(welcome, IDC_WELCOME_FOLDER));
    EXPECT_EQ(Heard(welcome, IDC_WELCOME_FOLDER).Role, ROLE_SYSTEM_TEXT);
    Press(welcome, {VK_HOME});
    Press(welcome, {VK_SHIFT, VK_END});
    Type(welcome, m_medium.Target());
    ASSERT_TRUE(WaitUntil([&] { return driver::ControlText(welcome, IDC_WELCOME_FOLDER) == m_medium.Target(); }, 5000))
        << "typed: " << testing::PrintToString(driver::ControlText(welcome, IDC_WELCOME_FOLDER));
    ASSERT_TRUE(KeysTo(welcome, {VK_TAB}, IDC_WELCOME_BROWSE));
    run.Shot(welcome, m_shots + L"01_welcome_browse_focused");

    // Alt+O: the features, a check box to Space, Alt+B back (the folder stays).
    Press(welcome, {VK_MENU, 'O'});
    HWND features = run.WaitPage(m_titles.Features);
    ASSERT_TRUE(features) << "Alt+O did not open the features";
    ASSERT_TRUE(FocusOn(features, IDC_FEATURE_BUTTON_FIRST)) << "the first feature is the first stop";
    const AccessibleReading first = Heard(features, IDC_FEATURE_BUTTON_FIRST);
    EXPECT_EQ(first.Role, ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_FALSE(first.Description.empty()) << "the feature's description";
    Press(features, {VK_MENU, 'B'});
    welcome = run.WaitPage(m_titles.Welcome, 20000, welcome);
    ASSERT_TRUE(welcome) << "Alt+B did not return to the Welcome page";
    ASSERT_TRUE(FocusOn(welcome, IDC_WELCOME_FOLDER));
    EXPECT_EQ(driver::ControlText(welcome, IDC_WELCOME_FOLDER), m_medium.Target());
    Press(welcome, {VK_RETURN});

    // Licence: the text first, then the declined choice; the arrow accepts.
    HWND license = run.WaitPage(m_titles.License);
    ASSERT_TRUE(license) << "Enter on the Welcome page did not go on";
    ASSERT_TRUE(FocusOn(license, IDC_LICENSE_TEXT));
    ASSERT_TRUE(KeysTo(license, {VK_TAB}, IDC_DECLINE));
    AccessibleReading decline = Heard(license, IDC_DECLINE);
    EXPECT_EQ(decline.Role, ROLE_SYSTEM_RADIOBUTTON);
    EXPECT_TRUE(decline.State & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(Heard(license, IDC_NEXT).State & STATE_SYSTEM_UNAVAILABLE);
    Press(license, {VK_RETURN});   // Next is disabled: nothing
    EXPECT_FALSE(run.WaitGone(license, 800)) << "Enter left the licence page while declined";
    ASSERT_TRUE(KeysTo(license, {VK_UP}, IDC_ACCEPT));
    ASSERT_TRUE(WaitUntil([&] { return driver::IsControlEnabled(license, IDC_NEXT); }, 5000));
    EXPECT_TRUE(Heard(license, IDC_ACCEPT).State & STATE_SYSTEM_CHECKED);
    EXPECT_FALSE(Heard(license, IDC_DECLINE).State & STATE_SYSTEM_CHECKED);
    run.Shot(license, m_shots + L"02_license_accept_focused");
    Press(license, {VK_RETURN});

    // Start copy: Install first; Enter installs.
    HWND start = run.WaitPage(m_titles.StartCopy);
    ASSERT_TRUE(start) << "Enter on the licence page did not go on";
    ASSERT_TRUE(FocusOn(start, IDC_NEXT));
    EXPECT_TRUE(Heard(start, IDC_NEXT).State & STATE_SYSTEM_DEFAULT);
    Press(start, {VK_RETURN});

    // Progress: Esc cancels nothing, the bar tells its value.
    HWND progress = run.WaitPage(m_titles.CopyFiles);
    ASSERT_TRUE(progress);
    if (FocusOn(progress, IDCANCEL)) {
        const AccessibleReading bar = Heard(progress, IDC_PROGRESS);
        EXPECT_EQ(bar.Role, ROLE_SYSTEM_PROGRESSBAR);
        EXPECT_EQ(bar.Value.empty() ? L'?' : bar.Value.back(), L'%') << testing::PrintToString(bar.Value);
        EXPECT_EQ(Heard(progress, IDC_REQUIREMENT_LINK).Role, ROLE_SYSTEM_LINK);
        // Neither Enter (on Cancel) nor Esc stops the installation.
        Press(progress, {VK_RETURN});
        Press(progress, {VK_ESCAPE});
    }

    // Finish: the workspace choice first; the arrow chooses classic, Enter finishes.
    HWND finish = run.WaitPage(m_titles.Finish, 180000);
    ASSERT_TRUE(finish) << "the installation did not finish";
    ASSERT_TRUE(FocusOn(finish, IDC_CLASSIC_OFF));
    ASSERT_TRUE(KeysTo(finish, {VK_DOWN}, IDC_CLASSIC_ON));
    EXPECT_TRUE(Heard(finish, IDC_CLASSIC_ON).State & STATE_SYSTEM_CHECKED);
    run.Shot(finish, m_shots + L"06_finish_classic_focused");
    Press(finish, {VK_RETURN});
    DWORD code = 1;
    ASSERT_TRUE(run.Process().WaitForExit(60000, &code));
    EXPECT_EQ(code, 0u);

    const std::wstring target = m_medium.Target();
    EXPECT_TRUE(FileExists(target + L"\\install.log"));
    std::wstring location;
    EXPECT_TRUE(standin::ReadMachineString(kUninstallKey, L"InstallLocation", location));
    EXPECT_EQ(location, target);
    EXPECT_EQ(GetPrivateProfileIntW(L"SETUP", L"CLASSIC", -1, (target + L"\\Setup.ini").c_str()), 1);
}

class KeyboardMaintenance : public KeyboardOnly {
protected:
    void SetUp() override {
        KeyboardOnly::SetUp();
        m_medium.SetFeatures({L"Core|Always there.|pkg_a.exe|1|1", L"Extras|Installed before.|pkg_b.exe|0|1"});
        for (const wchar_t* package : {L"pkg_a.exe", L"pkg_b.exe"}) m_medium.PlaceFixture(std::wstring(L"files\\") + package);
        m_medium.FakeInstalledProduct({L"1", L"1"});
        m_removalLog = m_medium.Root() + L"\\removal.runs";
    }
    std::vector<std::wstring> Environment() const { return {L"WIZARD_FIXTURE_LOG=" + m_removalLog}; }

    std::wstring m_removalLog;
};

TEST_F(KeyboardMaintenance, RepairsWithKeysAlone) {
    WizardRun run(m_medium.SetupCommand(), m_medium.Folder(), Environment());
    HWND page = run.WaitPage(m_titles.Maintenance);
    ASSERT_TRUE(page);
    ASSERT_TRUE(FocusOn(page, IDC_REMOVE)) << "the chosen choice is the first stop";
    const AccessibleReading remove = Heard(page, IDC_REMOVE);
    EXPECT_EQ(remove.Role, ROLE_SYSTEM_RADIOBUTTON);
    EXPECT_TRUE(remove.State & STATE_SYSTEM_CHECKED);
    EXPECT_FALSE(remove.Description.empty()) << "the explanation is the description";
    ASSERT_TRUE(KeysTo(page, {VK_UP}, IDC_REPAIR));
    ASSERT_TRUE(WaitUntil([&] { return Heard(page, IDC_REPAIR).State & STATE_SYSTEM_CHECKED; }, 5000));
    run.Shot(page, m_shots + L"07_maintenance_repair_focused");
    Press(page, {VK_RETURN});

    HWND finish = run.WaitPage(m_titles.Finish, 180000);
    ASSERT_TRUE(finish) << "the repair did not finish";
    ASSERT_TRUE(FocusOn(finish, IDC_NEXT)) << "no choices after a repair: Finish is the first stop";
    Press(finish, {VK_RETURN});
    EXPECT_TRUE(run.WaitExit(60000));
    EXPECT_EQ(m_medium.RunsOf(L"files\\pkg_a.exe").size(), 1u);
    EXPECT_EQ(m_medium.RunsOf(L"files\\pkg_b.exe").size(), 1u);
}

TEST_F(KeyboardMaintenance, RemovesWithKeysAloneAfterANoToTheQuestion) {
    {
        // No (its access key): the error page, whose Finish takes Enter.
        WizardRun run(m_medium.SetupCommand(), m_medium.Folder(), Environment());
        HWND page = run.WaitPage(m_titles.Maintenance);
        ASSERT_TRUE(page);
        ASSERT_TRUE(FocusOn(page, IDC_REMOVE));
        Press(page, {VK_RETURN});
        HWND box = run.Process().WaitForMessageBox(20000);
        ASSERT_TRUE(box) << "no removal question";
        Press(box, {'N'});
        // The answered box goes first; a page wait would take it for one that blocks the wizard.
        ASSERT_TRUE(run.WaitGone(box, 10000)) << "N did not answer the removal question";
        HWND error = run.WaitPage(m_titles.Error);
        ASSERT_TRUE(error) << "No did not lead to the error page";
        ASSERT_TRUE(FocusOn(error, IDC_NEXT));
        Press(error, {VK_RETURN});
        EXPECT_TRUE(run.WaitExit(20000));
        EXPECT_TRUE(ReadFileBytes(m_removalLog).empty());
    }
    // Enter, and Enter on the question (Yes is its default): removed.
    WizardRun run(m_medium.SetupCommand(), m_medium.Folder(), Environment());
    HWND page = run.WaitPage(m_titles.Maintenance);
    ASSERT_TRUE(page);
    ASSERT_TRUE(FocusOn(page, IDC_REMOVE));
    Press(page, {VK_RETURN});
    HWND box = run.Process().WaitForMessageBox(20000);
    ASSERT_TRUE(box);
    Press(box, {VK_RETURN});
    EXPECT_TRUE(run.WaitExit(30000)) << "a page followed the removal";
    EXPECT_TRUE(WaitUntil([&] { return !ReadFileBytes(m_removalLog).empty(); }, 15000)) << "the uninstaller did not start";
}

}  // namespace
