// Every page as a keyboard user and a screen-reader user meet it, the real
// page classes with the library of each language: real key presses (Tab,
// Shift+Tab, Enter, Esc, Alt+letters, arrows, Space) and what Active
// Accessibility reports of every control.
//
// A page runs on this thread (its own message loop, as in Setup.exe); the
// person works on a second thread. Commands that would end the page or open a
// window of their own are noted instead of carried out, so one page serves a
// whole script; choices and check boxes act as on the page.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/access_keys.h"
#include "framework/keyboard_cues.h"
#include "framework/win_app.h"
#include "tests/common/test_paths.h"
#include "tests/common/wait_until.h"
#include "tests/controls/keyboard_cues_setting.h"
#include "tests/wizard/keyboard_user.h"
#include "wizard/complete_error_dlg.h"
#include "wizard/feature_dlg.h"
#include "wizard/finish_dlg.h"
#include "wizard/license_dlg.h"
#include "wizard/page_ids.h"
#include "wizard/start_copy_dlg.h"
#include "wizard/welcome_dlg.h"
#include "wizard/welcome_maint_dlg.h"
#include "wizard/wizard_session.h"

namespace {
// The feature rows the page makes: the choices and the first description.
constexpr int kFeature1 = IDC_FEATURE_BUTTON_FIRST;
// The feature buttons take consecutive ids from IDC_FEATURE_BUTTON_FIRST, one per row of the page.
constexpr int kFeature2 = IDC_FEATURE_BUTTON_FIRST + 1;
constexpr int kFeature3 = IDC_FEATURE_BUTTON_FIRST + 2;
constexpr int kFeatureText1 = IDC_FEATURE_TEXT_FIRST;

using namespace keyboard_user;

// A private message the person's thread posts to end a page. Recorded turns it into EndDialog with
// wParam as the result, so a page still ends when its own buttons are only noted.
constexpr UINT kEndPage = WM_APP + 50;

// Key and mouse-button releases the page's thread has taken from its queue,
// and an event set at each.
std::atomic<int> g_releases{0};
// An auto-reset event, created during static initialisation. Each release wakes one wait, and
// WaitHandled checks the counter again after every wake.
HANDLE g_released = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);

// A WH_GETMESSAGE hook on the page's thread. Counting only PM_REMOVE calls makes each release
// count once, when the loop takes it from the queue, not whenever it is peeked at.
LRESULT CALLBACK CountReleases(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE &&
        (message->message == WM_KEYUP || message->message == WM_SYSKEYUP || message->message == WM_LBUTTONUP)) {
        ++g_releases;
        ::SetEvent(g_released);
    }
    // The message is passed on unchanged; the hook only counts.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The buttons whose click would end the page or open another window: navigation, Cancel, the
// browse buttons and the requirement link. Recorded notes their clicks and stops them there.
bool LeadsElsewhere(UINT id) {
    switch (id) {
    case IDC_BACK:
    case IDC_NEXT:
    case IDCANCEL:
    case IDC_WELCOME_NEXT:
    case IDC_WELCOME_FEATURES:
    case IDC_WELCOME_BROWSE:
    case IDC_FEATURE_BROWSE:
    case IDC_REQUIREMENT_LINK:
        return true;
    default:
        return false;
    }
}

template <class Page>
class Recorded : public Page {
public:
    using Page::Page;

    // Returns the commands noted so far and clears the list. The lock is needed because clicks are
    // noted on the page's thread and taken on the person's thread.
    std::vector<UINT> TakeCommands() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<UINT> taken;
        taken.swap(m_commands);
        return taken;
    }

protected:
    // Every click is noted. Clicks that lead elsewhere stop here; all others, such as choices and
    // check boxes, go on to the page so they take effect.
    BOOL OnCommand(UINT id, UINT code) override {
        if (code == BN_CLICKED) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(id);
        }
        if (code == BN_CLICKED && LeadsElsewhere(id)) return TRUE;
        return Page::OnCommand(id, code);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // kEndPage's wParam becomes the page's result.
        if (message == kEndPage) {
            this->EndDialog(static_cast<INT_PTR>(wParam));
            return 0;
        }
        return Page::WindowProc(message, wParam, lParam);
    }

private:
    std::mutex m_mutex;
    std::vector<UINT> m_commands;
};

// The person at the page.
class Person {
public:
    explicit Person(HWND page) : m_page(page) {}
    HWND Page() const { return m_page; }

    // Presses a chord and waits until the page has handled it.
    void Keys(std::initializer_list<WORD> chord) {
        // The count is read before sending, and the wait is then for one release per key of the
        // chord.
        const int before = g_releases;
        Press(m_page, chord);
        WaitHandled(before + static_cast<int>(chord.size()));
    }
    // Clicks the page near its top left corner, where no control is.
    void Click() {
        RECT rect{};
        ::GetWindowRect(m_page, &rect);
        ::SetCursorPos(rect.left + 5, rect.top + 5);
        INPUT click[2]{};
        click[0].type = click[1].type = INPUT_MOUSE;
        click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        // The left-button release is the one release to wait for after the click.
        const int before = g_releases;
        ::SendInput(2, click, sizeof(INPUT));
        WaitHandled(before + 1);
    }
    int Focus() const { return FocusIdOf(m_page); }
    HWND Control(int id) const { return ::GetDlgItem(m_page, id); }

private:
    // The page's thread has taken the releases from its queue; once it
    // answers a message sent now, it has also handled them.
    void WaitHandled(int releases) {
        // The wait ends when enough releases are counted, when the page's window is gone, or after
        // 5 seconds. The event is waited on for at most 100 ms at a time, so the condition is
        // checked again even without a signal.
        const DWORD start = ::GetTickCount();
        // (A key that ends the page is never taken from the queue: the page's
        // loop is over once its window is gone.)
        while (g_releases < releases && ::IsWindow(m_page) && ::GetTickCount() - start < 5000)
            ::WaitForSingleObject(g_released, 100);
        // SMTO_NORMAL with a 5-second limit keeps a page that does not answer from blocking the
        // person's thread for good.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(m_page, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    }

    HWND m_page;
};

// Runs `page` on this thread and `script` for it on a thread of its own;
// returns the page's result.
template <class Page>
INT_PTR RunPage(Page& page, const std::function<void(Person&)>& script) {
    // The hook is on the current thread, which is the one that will run DoModal, so it sees the
    // page's messages.
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, CountReleases, nullptr, ::GetCurrentThreadId());
    std::thread user([&] {
        ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // Waits up to 10 s for the window to exist and be visible, so the script starts only on a
        // page that is shown.
        if (WaitUntil([&] { return page.m_hWnd && ::IsWindowVisible(page.m_hWnd); }, 10000)) {
            HWND window = page.m_hWnd;
            Person person(window);
            // After the script, kEndPage ends the page with kResultCancel, unless a key in the
            // script has already ended it.
            script(person);
            ::PostMessageW(window, kEndPage, kResultCancel, 0);
        } else {
            ADD_FAILURE() << "the page did not show";
        }
        ::CoUninitialize();
    });
    // DoModal runs the page's own loop on this thread while the script runs on the other. The join
    // that follows keeps the thread from outliving page, which it uses by reference.
    const INT_PTR result = page.DoModal();
    user.join();
    // The hook is removed only after the person's thread has been joined, when no more input
    // remains to count.
    if (hook) ::UnhookWindowsHookEx(hook);
    return result;
}

struct Language {
    const char* Name;
    const wchar_t* Folder;
    bool Chinese;
};

class PageKeyboard : public testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        ::OleInitialize(nullptr);
        std::wstring folder = BinDir();
        // An empty Folder reads the library from the bin folder itself; other languages read it
        // from the subfolder named by Folder.
        if (*GetParam().Folder) folder += std::wstring(L"\\") + GetParam().Folder;
        // Loaded as a data and image resource file, so only its resources are used and none of its
        // code runs.
        m_library = ::LoadLibraryExW((folder + L"\\IntallerRes.dll").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(m_library);
        SetResourceModule(m_library);
        ::LoadLibraryW(L"riched20.dll");
        m_start.Medium.Product.ProductName = L"Pelmora2016";
        m_start.TargetDir = L"C:\\Program Files (x86)\\Orvanti\\Pelmora2016";
        // Nothing these pages do shows a box; should one, it is answered
        // without showing.
        SetUnattended(true);
    }
    void TearDown() override {
        SetUnattended(false);
        SetResourceModule(nullptr);
        if (m_library) ::FreeLibrary(m_library);
        ::OleUninitialize();
    }

    // One round of Tab from the first stop, and Shift+Tab back.
    static void CheckTabOrder(Person& person, const std::vector<int>& cycle) {
        // An empty cycle would make cycle[0] invalid, so the check stops there.
        ASSERT_FALSE(cycle.empty());
        EXPECT_EQ(person.Focus(), cycle[0]) << "first stop";
        std::vector<int> seen{person.Focus()};
        // cycle.size() presses of Tab, so the last press must wrap back to the first stop.
        for (size_t i = 0; i < cycle.size(); ++i) {
            person.Keys({VK_TAB});
            seen.push_back(person.Focus());
        }
        std::vector<int> expected = cycle;
        expected.push_back(cycle[0]);   // and round again
        EXPECT_EQ(seen, expected) << "Tab order";
        // From the first stop, Shift+Tab must reach the last one. The Tab that follows puts the
        // focus back on the first stop for the rest of the script.
        person.Keys({VK_SHIFT, VK_TAB});
        EXPECT_EQ(person.Focus(), cycle.back()) << "Shift+Tab from the first stop";
        person.Keys({VK_TAB});
    }

    template <class Page>
    static void CheckCommand(Person& person, Recorded<Page>& page, std::initializer_list<WORD> keys,
                             std::vector<UINT> expected, const char* what) {
        // Drops the commands of earlier keys, so only those of this chord are compared.
        page.TakeCommands();
        person.Keys(keys);
        EXPECT_EQ(page.TakeCommands(), expected) << what;
    }

    // What a screen reader hears of a control: its role, its name (the window
    // text as shown, or `name`), the state bits it must have and must not
    // have, and its description when given.
    struct Heard {
        int Id;
        long Role;
        // State bits that must all be set.
        long With = 0;
        // State bits that must all be clear.
        long Without = 0;
        const wchar_t* Description = nullptr;
    };
    static void CheckHeard(Person& person, const std::vector<Heard>& controls) {
        for (const Heard& control : controls) {
            SCOPED_TRACE("control " + std::to_string(control.Id));
            HWND window = person.Control(control.Id);
            ASSERT_TRUE(window);
            const AccessibleReading heard = ReadAccessible(window);
            ASSERT_EQ(heard.Result, S_OK);
            wchar_t text[512] = L"";
            ::GetWindowTextW(window, text, 512);
            EXPECT_EQ(heard.Role, control.Role);
            // (An edit is named by its label, not by what it holds.)
            if (*text && control.Role != ROLE_SYSTEM_TEXT) {
                // The name must be the caption without its & marks.
                EXPECT_EQ(heard.Name, WithoutAccessKeyMarks(text));
            }
            EXPECT_EQ(heard.State & control.With, control.With) << std::hex << heard.State;
            EXPECT_EQ(heard.State & control.Without, 0) << std::hex << heard.State;
            if (control.Description) {
                EXPECT_EQ(heard.Description, control.Description);
            }
            // The shortcut names the key as the caption writes it ("Alt+r" for "B&rowse").
            const std::wstring caption = text;
            const size_t mark = caption.find(L'&');
            // The shortcut is compared only when the caption has an access key.
            if (AccessKeyOf(caption)) {
                EXPECT_EQ(heard.Shortcut, L"Alt+" + caption.substr(mark + 1, 1));
            }
        }
    }

    // Every control of the page, heard as it is: its true role (never the
    // plain client area the system's proxy would say), its name, and hidden
    // ones (placeholders, decoration) invisible.
    static void CheckEveryControl(Person& person) {
        // Walks every child window in z-order, whether visible or not.
        for (HWND child = ::GetWindow(person.Page(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            SCOPED_TRACE("control " + std::to_string(::GetDlgCtrlID(child)));
            const AccessibleReading heard = ReadAccessible(child);
            ASSERT_EQ(heard.Result, S_OK);
            wchar_t className[64] = L"";
            ::GetClassNameW(child, className, 64);
            const std::wstring kind = className;
            // Hidden controls and the shade must report the invisible state; nothing else is
            // checked for them.
            if (!::IsWindowVisible(child) || ::GetDlgCtrlID(child) == IDC_SHADE) {
                EXPECT_TRUE(heard.State & STATE_SYSTEM_INVISIBLE);
                continue;
            }
            wchar_t text[1024] = L"";
            ::GetWindowTextW(child, text, 1024);
            if (kind == L"Static") {
                EXPECT_TRUE(heard.Role == ROLE_SYSTEM_STATICTEXT || heard.Role == ROLE_SYSTEM_LINK) << heard.Role;
                EXPECT_EQ(heard.Name, WithoutAccessKeyMarks(text));
            } else if (kind == L"Button") {
                EXPECT_TRUE(heard.Role == ROLE_SYSTEM_PUSHBUTTON || heard.Role == ROLE_SYSTEM_RADIOBUTTON ||
                            heard.Role == ROLE_SYSTEM_CHECKBUTTON)
                    << heard.Role;
                EXPECT_EQ(heard.Name, WithoutAccessKeyMarks(text));
                // A disabled button must be reported as unavailable, and an enabled one must not
                // be.
                EXPECT_EQ(heard.State & STATE_SYSTEM_UNAVAILABLE, ::IsWindowEnabled(child) ? 0 : STATE_SYSTEM_UNAVAILABLE);
            } else {
                // Any other class, such as edits and the licence text, must report the text role.
                EXPECT_EQ(heard.Role, ROLE_SYSTEM_TEXT) << "edit and licence text";
            }
        }
    }

    HMODULE m_library = nullptr;
    SetupRequest m_start;
    // Declared after m_start so that it is built from it, since members are initialised in
    // declaration order.
    WizardSession m_session{m_start};
};

// The focus ring and the access keys: hidden until the keyboard is used,
// unless the system says always; a keyboard user's next page shows them at
// once, a mouse user's does not.
TEST_P(PageKeyboard, KeyboardCuesShowOnKeyboardUseAndCarryToTheNextPage) {
    // The system setting hides cues for the pages that follow, until the next setting takes over.
    KeyboardCuesSetting hidden(false);
    {
        // This page only supplies a mouse click as the last input before the next page opens.
        Recorded<CPelmCompleteErrorDlg> page;
        // A click on the page: the last input is the mouse's.
        RunPage(page, [&](Person& person) { person.Click(); });
    }
    {
        Recorded<CPelmStartCopyDlg> page;
        RunPage(page, [&](Person& person) {
            // After the mouse user's page, neither cue is shown when the page opens.
            EXPECT_FALSE(CuesOf(person.Page()).Focus);
            EXPECT_FALSE(CuesOf(person.Page()).AccessKeys);
            person.Keys({VK_TAB});
            EXPECT_TRUE(CuesOf(person.Page()).Focus) << "Tab shows the focus";
            EXPECT_FALSE(CuesOf(person.Page()).AccessKeys) << "Tab alone shows no access keys";
            // Alt+B presses Back, which Recorded only notes, so the page stays open for the check
            // after it.
            person.Keys({VK_MENU, 'B'});
            EXPECT_TRUE(CuesOf(person.Page()).AccessKeys) << "Alt shows the access keys";
        });
    }
    {
        Recorded<CPelmCompleteErrorDlg> page;
        RunPage(page, [&](Person& person) {
            // A new page opened after keyboard use shows both cues at once.
            EXPECT_TRUE(CuesOf(person.Page()).Focus) << "the keyboard user's next page";
            EXPECT_TRUE(CuesOf(person.Page()).AccessKeys);
        });
    }
    // From here on the system always shows cues. Both setting objects live until the test ends.
    KeyboardCuesSetting always(true);
    {
        Recorded<CPelmStartCopyDlg> page;
        RunPage(page, [&](Person& person) {
            EXPECT_TRUE(CuesOf(person.Page()).Focus) << "the system says always";
            EXPECT_TRUE(CuesOf(person.Page()).AccessKeys);
        });
    }
}

TEST_P(PageKeyboard, Welcome) {
    Recorded<CPelmWelcomeDlg> page(m_session);
    RunPage(page, [&](Person& person) {
        // The first stop is the folder box. The order then runs through Browse, the link and
        // Options to Next and Cancel.
        CheckTabOrder(person, {IDC_WELCOME_FOLDER, IDC_WELCOME_BROWSE, IDC_REQUIREMENT_LINK, IDC_WELCOME_FEATURES,
                               IDC_WELCOME_NEXT, IDCANCEL});
        CheckEveryControl(person);
        // Enter in the folder box presses the default button, Next.
        CheckCommand(person, page, {VK_RETURN}, {IDC_WELCOME_NEXT}, "Enter in the folder box");
        CheckCommand(person, page, {VK_MENU, 'O'}, {IDC_WELCOME_FEATURES}, "Alt+O");
        // After Alt+O the focus rests on Options, so Enter and Space press it instead of the
        // default button.
        CheckCommand(person, page, {VK_RETURN}, {IDC_WELCOME_FEATURES}, "Enter on the focused Options button");
        CheckCommand(person, page, {VK_SPACE}, {IDC_WELCOME_FEATURES}, "Space on the focused Options button");
        CheckCommand(person, page, {VK_MENU, 'R'}, {IDC_WELCOME_BROWSE}, "Alt+R");
        CheckCommand(person, page, {VK_MENU, 'N'}, {IDC_WELCOME_NEXT}, "Alt+N");
        // Alt+F moves the focus to the folder box and presses nothing, so no command is noted.
        CheckCommand(person, page, {VK_MENU, 'F'}, {}, "Alt+F");
        EXPECT_EQ(person.Focus(), IDC_WELCOME_FOLDER) << "Alt+F goes to the folder box";
        // Four Shift+Tabs from the folder box go back through Cancel, Next and Options to the
        // link.
        person.Keys({VK_SHIFT, VK_TAB});
        person.Keys({VK_SHIFT, VK_TAB});
        person.Keys({VK_SHIFT, VK_TAB});
        person.Keys({VK_SHIFT, VK_TAB});
        ASSERT_EQ(person.Focus(), IDC_REQUIREMENT_LINK);
        CheckCommand(person, page, {VK_RETURN}, {IDC_REQUIREMENT_LINK}, "Enter on the link");
        CheckCommand(person, page, {VK_SPACE}, {IDC_REQUIREMENT_LINK}, "Space on the link");
        CheckCommand(person, page, {VK_ESCAPE}, {IDCANCEL}, "Esc");

        // Next must be the default button and Cancel must not. The shade must read as invisible
        // and not focusable.
        CheckHeard(person, {
            {IDC_WELCOME_FOLDER, ROLE_SYSTEM_TEXT},
            {IDC_WELCOME_BROWSE, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE},
            {IDC_WELCOME_FEATURES, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE},
            {IDC_WELCOME_NEXT, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_DEFAULT},
            {IDCANCEL, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_DEFAULT},
            {IDC_REQUIREMENT_LINK, ROLE_SYSTEM_LINK, STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE},
            {IDC_HEADING, ROLE_SYSTEM_STATICTEXT},
            {IDC_WELCOME_FOLDER_LABEL, ROLE_SYSTEM_STATICTEXT},
            {IDC_SHADE, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_FOCUSABLE},
        });
        // The folder box is named by its label.
        wchar_t label[256] = L"";
        ::GetWindowTextW(person.Control(IDC_WELCOME_FOLDER_LABEL), label, 256);
        // The folder box must be named by its label's caption, stripped of marks.
        EXPECT_EQ(ReadAccessible(person.Control(IDC_WELCOME_FOLDER)).Name, WithoutAccessKeyMarks(label));
        wchar_t caption[256] = L"";
        ::GetWindowTextW(person.Page(), caption, 256);
        // The page's own accessible name must be its title bar caption.
        EXPECT_EQ(ReadAccessible(person.Page()).Name, caption) << "the page is named";
    });
}

TEST_P(PageKeyboard, LicenceChoicesAreARadioGroupAndNextWaitsForAccept) {
    Recorded<CPelmLicenseDlg> page(m_session);
    RunPage(page, [&](Person& person) {
        // Declined: the group's tab stop is its chosen choice, Next is skipped.
        CheckTabOrder(person, {IDC_LICENSE_TEXT, IDC_DECLINE, IDC_REQUIREMENT_LINK, IDC_BACK, IDCANCEL});
        CheckEveryControl(person);
        // Next is disabled while the licence is declined, so Enter presses nothing.
        CheckCommand(person, page, {VK_RETURN}, {}, "Enter while declined presses nothing");
        // From the licence text, one Tab reaches the chosen Decline choice.
        person.Keys({VK_TAB});
        ASSERT_EQ(person.Focus(), IDC_DECLINE);
        // Next must be unavailable and out of the tab order, and the licence text must be
        // read-only.
        CheckHeard(person, {{IDC_DECLINE, ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED},
                            {IDC_ACCEPT, ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED},
                            {IDC_NEXT, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_FOCUSABLE},
                            {IDC_LICENSE_TEXT, ROLE_SYSTEM_TEXT, STATE_SYSTEM_READONLY}});

        // Arrows move within the group and choose.
        const struct {
            WORD Key;
            int Chosen;
        } arrows[] = {{VK_UP, IDC_ACCEPT}, {VK_DOWN, IDC_DECLINE}, {VK_RIGHT, IDC_ACCEPT}, {VK_LEFT, IDC_DECLINE},
                      {VK_DOWN, IDC_ACCEPT}};
        // Each arrow moves to the other choice of the two and picks it at once, as a click would.
        for (const auto& arrow : arrows) {
            person.Keys({arrow.Key});
            EXPECT_EQ(person.Focus(), arrow.Chosen) << "arrow " << arrow.Key;
            // Choosing updates the session and enables Next only while Accept is chosen.
            EXPECT_EQ(m_session.Choices.AgreementAccepted, arrow.Chosen == IDC_ACCEPT) << "arrow " << arrow.Key;
            EXPECT_EQ(::IsWindowEnabled(person.Control(IDC_NEXT)) != FALSE, arrow.Chosen == IDC_ACCEPT);
        }
        CheckHeard(person, {{IDC_ACCEPT, ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED},
                            {IDC_DECLINE, ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED}});
        // Accepted: the tab stop moved with the choice, and Next is in the order.
        person.Keys({VK_SHIFT, VK_TAB});
        // Shift+Tab from Accept leaves the group for the licence text.
        EXPECT_EQ(person.Focus(), IDC_LICENSE_TEXT);
        person.Keys({VK_TAB});
        EXPECT_EQ(person.Focus(), IDC_ACCEPT) << "Tab enters the group at its chosen choice";
        // Enter on a radio choice presses the default button, Next, which is now enabled.
        CheckCommand(person, page, {VK_RETURN}, {IDC_NEXT}, "Enter on a choice presses Next");
        CheckCommand(person, page, {VK_MENU, 'D'}, {IDC_DECLINE}, "Alt+D");
        EXPECT_FALSE(m_session.Choices.AgreementAccepted);
        // Space on the already chosen Decline still counts as a click, and the licence stays
        // declined.
        CheckCommand(person, page, {VK_SPACE}, {IDC_DECLINE}, "Space on the chosen choice");
        EXPECT_FALSE(m_session.Choices.AgreementAccepted);
        CheckCommand(person, page, {VK_MENU, 'A'}, {IDC_ACCEPT}, "Alt+A");
        EXPECT_TRUE(m_session.Choices.AgreementAccepted);
        CheckCommand(person, page, {VK_MENU, 'B'}, {IDC_BACK}, "Alt+B");
        CheckCommand(person, page, {VK_MENU, 'N'}, {IDC_NEXT}, "Alt+N");
        CheckCommand(person, page, {VK_ESCAPE}, {IDCANCEL}, "Esc");
    });
}

TEST_P(PageKeyboard, FeaturesAreCheckBoxesWithAccessKeysAndDescriptions) {
    const bool chinese = GetParam().Chinese;
    WizardChoices& state = m_session.Choices;
    // The fourth feature has 0 in both last fields and is expected to be shown disabled; the third
    // starts unchecked.
    state.Features = {
        {L"Pelmora 2016", L"The program files (required)", L"a.exe", 1, 1},
        {chinese ? L"示例图纸" : L"Sample drawings", L"Drawings to learn from", L"b.exe", 1, 1},
        {chinese ? L"渲染插件" : L"Rendering add-on", L"Images of your models", L"c.exe", 0, 1},
        {chinese ? L"旧版转换器" : L"Legacy converter", L"Not in this edition", L"d.exe", 0, 0},
    };
    Recorded<CPelmFeatureDlg> page(m_session);
    RunPage(page, [&](Person& person) {
        // The disabled fourth feature has no tab stop, so the order goes from the third feature to
        // the folder box.
        CheckTabOrder(person, {kFeature1, kFeature2, kFeature3, IDC_FEATURE_FOLDER, IDC_FEATURE_BROWSE, IDC_REQUIREMENT_LINK,
                               IDC_BACK, IDC_NEXT, IDCANCEL});
        CheckEveryControl(person);
        // The names' access keys avoid the page's own (B, N, R, F).
        const wchar_t* captions[] = {L"&Pelmora 2016", chinese ? L"示例图纸(&A)" : L"&Sample drawings",
                                     chinese ? L"渲染插件(&C)" : L"Rendering &add-on",
                                     chinese ? L"旧版转换器(&D)" : L"&Legacy converter"};
        // Chinese names have no Latin initial, so they get a bracketed letter. Legacy converter
        // takes L because the earlier features already took P, S and A.
        for (int i = 0; i < 4; ++i) {
            wchar_t text[128] = L"";
            ::GetWindowTextW(person.Control(IDC_FEATURE_BUTTON_FIRST + i), text, 128);
            EXPECT_EQ(std::wstring(text), captions[i]);
        }
        CheckHeard(person, {
            {kFeature1, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED, 0, L"The program files (required)"},
            {kFeature2, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED, 0, L"Drawings to learn from"},
            {kFeature3, ROLE_SYSTEM_CHECKBUTTON, 0, STATE_SYSTEM_CHECKED, L"Images of your models"},
            {3004, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_FOCUSABLE},
            {kFeatureText1, ROLE_SYSTEM_STATICTEXT},
            {IDC_FEATURE_FOLDER, ROLE_SYSTEM_TEXT},
        });

        // Space toggles the focused feature as a click does; the first one,
        // chosen, stays chosen.
        person.Keys({VK_TAB});
        person.Keys({VK_TAB});
        // The two Tabs move from the first feature to the third, which starts unchecked.
        ASSERT_EQ(person.Focus(), kFeature3);
        person.Keys({VK_SPACE});
        // Space checks the third feature in the session as well as on screen.
        EXPECT_EQ(state.Features[2].Check, 1);
        CheckHeard(person, {{kFeature3, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED}});
        person.Keys({VK_SPACE});
        EXPECT_EQ(state.Features[2].Check, 0);
        // Alt+P clicks the first feature, and the click is noted.
        CheckCommand(person, page, {VK_MENU, 'P'}, {kFeature1}, "Alt+P on the first feature");
        EXPECT_EQ(state.Features[0].Check, 1) << "the first feature stays chosen";
        // The second feature's key follows its caption in the current language; pressing it
        // unchecks that feature.
        CheckCommand(person, page, {VK_MENU, chinese ? WORD('A') : WORD('S')}, {kFeature2}, "the second feature's key");
        EXPECT_EQ(state.Features[1].Check, 0);
        // A disabled control's access key is ignored: no click is noted and Check stays 0.
        CheckCommand(person, page, {VK_MENU, 'L'}, {}, "a disabled feature's key");
        EXPECT_EQ(state.Features[3].Check, 0);
        // Enter on a check box presses the default button, Next.
        CheckCommand(person, page, {VK_RETURN}, {IDC_NEXT}, "Enter on a feature presses Next");
        CheckCommand(person, page, {VK_MENU, 'B'}, {IDC_BACK}, "Alt+B");
        CheckCommand(person, page, {VK_MENU, 'R'}, {IDC_FEATURE_BROWSE}, "Alt+R");
        CheckCommand(person, page, {VK_MENU, 'F'}, {}, "Alt+F");
        // Alt+F moves the focus to the folder box and notes nothing.
        EXPECT_EQ(person.Focus(), IDC_FEATURE_FOLDER);
        CheckCommand(person, page, {VK_ESCAPE}, {IDCANCEL}, "Esc");
    });
}

TEST_P(PageKeyboard, StartCopyOpensOnInstall) {
    Recorded<CPelmStartCopyDlg> page;
    RunPage(page, [&](Person& person) {
        // Next is the first stop. The order then runs on through Cancel and the link to Back.
        CheckTabOrder(person, {IDC_NEXT, IDCANCEL, IDC_REQUIREMENT_LINK, IDC_BACK});
        CheckEveryControl(person);
        ASSERT_EQ(person.Focus(), IDC_NEXT);
        CheckHeard(person, {{IDC_NEXT, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_DEFAULT | STATE_SYSTEM_FOCUSED},
                            {IDC_BACK, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_DEFAULT}});
        CheckCommand(person, page, {VK_RETURN}, {IDC_NEXT}, "Enter");
        // Two Shift+Tabs from Next reach the link by way of Back.
        person.Keys({VK_SHIFT, VK_TAB});
        person.Keys({VK_SHIFT, VK_TAB});
        ASSERT_EQ(person.Focus(), IDC_REQUIREMENT_LINK);
        CheckCommand(person, page, {VK_RETURN}, {IDC_REQUIREMENT_LINK}, "Enter on the link");
        person.Keys({VK_TAB});
        // One Tab from the link brings the focus to Back.
        ASSERT_EQ(person.Focus(), IDC_BACK);
        // The focused push button is the one Enter presses, and says so.
        CheckHeard(person, {{IDC_BACK, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_DEFAULT},
                            {IDC_NEXT, ROLE_SYSTEM_PUSHBUTTON, 0, STATE_SYSTEM_DEFAULT}});
        // With the focus on Back, Enter presses Back rather than Next.
        CheckCommand(person, page, {VK_RETURN}, {IDC_BACK}, "Enter on the focused Back button");
        CheckCommand(person, page, {VK_MENU, 'I'}, {IDC_NEXT}, "Alt+I");
        CheckCommand(person, page, {VK_MENU, 'B'}, {IDC_BACK}, "Alt+B");
        CheckCommand(person, page, {VK_ESCAPE}, {IDCANCEL}, "Esc");
    });
}

TEST_P(PageKeyboard, MaintenanceChoicesAreARadioGroupWithTheirExplanations) {
    // The page starts on Remove, so Remove is the group's tab stop and the first stop of the
    // order.
    m_session.Choices.Mode = InstallMode::Remove;
    Recorded<CPelmWelcomeMaintDlg> page(m_session);
    RunPage(page, [&](Person& person) {
        CheckTabOrder(person, {IDC_REMOVE, IDC_BACK, IDC_NEXT, IDCANCEL});
        CheckEveryControl(person);
        // Each choice is described by the explanation below it.
        auto explanation = [&](int id) {
            wchar_t text[512] = L"";
            ::GetWindowTextW(::GetWindow(person.Control(id), GW_HWNDNEXT), text, 512);
            return std::wstring(text);
        };
        const std::wstring modify = explanation(IDC_MODIFY), repair = explanation(IDC_REPAIR),
                           remove = explanation(IDC_REMOVE);
        CheckHeard(person, {
            {IDC_MODIFY, ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED, modify.c_str()},
            {IDC_REPAIR, ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED, repair.c_str()},
            {IDC_REMOVE, ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED, 0, remove.c_str()},
            {IDC_NEXT, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_DEFAULT},
        });
        const struct {
            WORD Key;
            int Chosen;
            InstallMode Mode;
        } arrows[] = {{VK_UP, IDC_REPAIR, InstallMode::Repair},  {VK_UP, IDC_MODIFY, InstallMode::Modify},
                      {VK_UP, IDC_REMOVE, InstallMode::Remove},  {VK_DOWN, IDC_MODIFY, InstallMode::Modify},
                      {VK_RIGHT, IDC_REPAIR, InstallMode::Repair}, {VK_LEFT, IDC_MODIFY, InstallMode::Modify}};
        for (const auto& arrow : arrows) {
            person.Keys({arrow.Key});
            EXPECT_EQ(person.Focus(), arrow.Chosen) << "arrow " << arrow.Key;
            EXPECT_EQ(m_session.Choices.Mode, arrow.Mode) << "arrow " << arrow.Key;
        }
        person.Keys({VK_TAB});
        // Tab leaves the group; it does not move to another choice.
        EXPECT_EQ(person.Focus(), IDC_BACK) << "Tab leaves the group";
        person.Keys({VK_SHIFT, VK_TAB});
        EXPECT_EQ(person.Focus(), IDC_MODIFY) << "Shift+Tab enters it at the chosen choice";
        CheckCommand(person, page, {VK_MENU, 'P'}, {IDC_REPAIR}, "Alt+P");
        EXPECT_EQ(m_session.Choices.Mode, InstallMode::Repair);
        CheckCommand(person, page, {VK_MENU, 'R'}, {IDC_REMOVE}, "Alt+R");
        EXPECT_EQ(m_session.Choices.Mode, InstallMode::Remove);
        CheckCommand(person, page, {VK_MENU, 'M'}, {IDC_MODIFY}, "Alt+M");
        // Space on the chosen Modify clicks it again, and the mode stays Modify.
        CheckCommand(person, page, {VK_SPACE}, {IDC_MODIFY}, "Space");
        EXPECT_EQ(m_session.Choices.Mode, InstallMode::Modify);
        CheckHeard(person, {{IDC_MODIFY, ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED},
                            {IDC_REMOVE, ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED}});
        // Enter on a choice presses the default button, Next.
        CheckCommand(person, page, {VK_RETURN}, {IDC_NEXT}, "Enter");
        CheckCommand(person, page, {VK_MENU, 'N'}, {IDC_NEXT}, "Alt+N");
        CheckCommand(person, page, {VK_MENU, 'B'}, {IDC_BACK}, "Alt+B");
        CheckCommand(person, page, {VK_ESCAPE}, {IDCANCEL}, "Esc");
    });
}

TEST_P(PageKeyboard, FinishWorkspaceChoice) {
    m_session.Choices.Mode = InstallMode::Install;
    // Classic 0 makes the off choice the chosen one and the group's tab stop.
    m_session.Choices.Classic = 0;
    Recorded<CPelmFinishDlg> page(m_session);
    RunPage(page, [&](Person& person) {
        // Next is the only other stop on this page.
        CheckTabOrder(person, {IDC_CLASSIC_OFF, IDC_NEXT});
        CheckEveryControl(person);
        // Down moves to the on choice and sets Classic to 1.
        person.Keys({VK_DOWN});
        EXPECT_EQ(person.Focus(), IDC_CLASSIC_ON);
        EXPECT_EQ(m_session.Choices.Classic, 1);
        CheckHeard(person, {{IDC_CLASSIC_ON, ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED},
                            {IDC_CLASSIC_OFF, ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED},
                            {IDC_NEXT, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_DEFAULT}});
        CheckCommand(person, page, {VK_MENU, 'M'}, {IDC_CLASSIC_OFF}, "Alt+M");
        EXPECT_EQ(m_session.Choices.Classic, 0);
        CheckCommand(person, page, {VK_RETURN}, {IDC_NEXT}, "Enter");
        // On this page Alt+F presses Next.
        CheckCommand(person, page, {VK_MENU, 'F'}, {IDC_NEXT}, "Alt+F");
        CheckCommand(person, page, {VK_ESCAPE}, {IDCANCEL}, "Esc");
    });
}

TEST_P(PageKeyboard, ErrorPageFinishes) {
    Recorded<CPelmCompleteErrorDlg> page;
    RunPage(page, [&](Person& person) {
        // The error page opens with the focus on Next, its only stop.
        EXPECT_EQ(person.Focus(), IDC_NEXT);
        CheckEveryControl(person);
        person.Keys({VK_TAB});
        EXPECT_EQ(person.Focus(), IDC_NEXT) << "the only stop";
        CheckCommand(person, page, {VK_RETURN}, {IDC_NEXT}, "Enter");
        CheckCommand(person, page, {VK_MENU, 'F'}, {IDC_NEXT}, "Alt+F");
        CheckCommand(person, page, {VK_ESCAPE}, {IDCANCEL}, "Esc");
        CheckHeard(person, {{IDC_NEXT, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_DEFAULT | STATE_SYSTEM_FOCUSED}});
    });
}

// Without the noting wrapper: Enter and Esc end the pages as the flows expect.
TEST_P(PageKeyboard, EnterAndEscEndThePages) {
    {
        // These are plain pages, not Recorded: Enter presses Next, Esc presses Cancel and Alt+B
        // presses Back, each ending the page with its result. The kEndPage posted after the script
        // then goes to a window that is already gone.
        CPelmStartCopyDlg page;
        EXPECT_EQ(RunPage(page, [](Person& person) { person.Keys({VK_RETURN}); }), kResultNext);
    }
    {
        CPelmStartCopyDlg page;
        EXPECT_EQ(RunPage(page, [](Person& person) { person.Keys({VK_ESCAPE}); }), kResultCancel);
    }
    {
        CPelmStartCopyDlg page;
        EXPECT_EQ(RunPage(page, [](Person& person) { person.Keys({VK_MENU, 'B'}); }), kResultBack);
    }
}

// English reads the library from the bin folder itself (empty Folder). Chinese reads it from zh_cn
// and switches the feature captions.
const Language kLanguages[] = {{"en", L"", false}, {"zh_cn", L"zh_cn", true}};
// Each test name takes the language's Name as its suffix.
INSTANTIATE_TEST_SUITE_P(Languages, PageKeyboard, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
