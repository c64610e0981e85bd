/*
 * Holds the process-wide state: the one CWinApp its constructor registers, the resource module,
 * the unattended flag and the box observer. RunApplication drives the object through InitInstance
 * and Run. Every box goes through ShowMessageBox, which asks the user or answers by itself, then
 * tells the observer.
 */
#include "framework/win_app.h"

#include "framework/startup_trace.h"
#include "framework/strings.h"

#include <atomic>

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_resourceModule = nullptr;
// Read from the install thread too; set once at start-up.
std::atomic<bool> g_unattended{false};
std::atomic<MessageBoxObserver> g_boxObserver{nullptr};
}  // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    // Cleared only while still registered, so destroying an object that a later one replaced
    // leaves the later one in place.
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_exitCode; }

int CWinApp::Run() {
    MSG msg;
    // Ends on WM_QUIT (0) or on an error (-1).
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return ExitInstance();
}

CWinApp* TheApp() { return g_app; }

HINSTANCE ResourceModule() {
    // Until a module is set, resources come from the program's own module.
    return g_resourceModule ? g_resourceModule : GetModuleHandleW(nullptr);
}

void SetResourceModule(HINSTANCE module) {
    g_resourceModule = module;
    TraceMark("resource module set");
}

std::wstring AppTitle() {
    if (g_app && !g_app->m_appName.empty()) return g_app->m_appName;
    std::wstring path = ModulePath(nullptr);
    size_t slash = path.rfind(L'\\');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Searched in the file name only, so a dot in a folder is ignored: C:\a.b\Setup.exe gives
    // Setup.
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

int FrameworkMessageBox(const std::wstring& text, UINT type) {
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: type |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: type |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    return ShowMessageBox(GetActiveWindow(), text, AppTitle(), type);
}

int UnattendedAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_CANCELTRYCONTINUE: return IDCANCEL;
    default: return IDOK;
    }
}

void SetUnattended(bool unattended) { g_unattended = unattended; }

bool IsUnattended() { return g_unattended; }

void SetMessageBoxObserver(MessageBoxObserver observer) { g_boxObserver = observer; }

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type, WORD language) {
    // Read once, so the answer and the flag given to the observer agree even when another thread
    // changes it.
    const bool unattended = g_unattended;
    int answer = unattended ? UnattendedAnswer(type)
                            : MessageBoxExW(owner, text.c_str(), caption.c_str(), type, language);
    // Loaded into a local first, so a concurrent SetMessageBoxObserver cannot empty it between the
    // test and the call.
    if (MessageBoxObserver observer = g_boxObserver) observer(caption, text, answer, unattended);
    return answer;
}

int RunApplication(HINSTANCE instance) {
    CWinApp* app = TheApp();
    if (!app) return 1;
    app->m_hInstance = instance;
    if (app->m_appName.empty()) app->m_appName = AppTitle();
    // A refused InitInstance skips the loop but still reaches ExitInstance for the exit code.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
