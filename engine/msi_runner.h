// The Windows Installer runner: installs .msi packages through msi.dll without
// user interface of its own and answers Windows Installer's messages. Its
// state (the library, its entry points, what the messages have told so far)
// is this one object; msi.dll stays loaded as long as the object lives.
// Windows Installer's errors and warnings are shown through the sink the
// runner is given (a run's sink), or on the screen.
#pragma once
#include <windows.h>
#include <msi.h>

#include <string>

#include "app/message.h"
#include "engine/exit_code_policy.h"

class MsiRunner {
public:
    explicit MsiRunner(MessageSink* sink = nullptr) : m_sink(sink) {}
    ~MsiRunner();
    MsiRunner(const MsiRunner&) = delete;
    MsiRunner& operator=(const MsiRunner&) = delete;

    struct Result {
        bool Answered = false;  // Windows Installer ran (msi.dll and the package were there)
        ExitOutcome Outcome = ExitOutcome::Failure;
    };
    // The package's Windows Installer result, classified (0, 3010 and 1641
    // succeed; the last two need a restart). With a diagnostic log open, the
    // package writes its verbose log beside it.
    Result Install(const std::wstring& path);

    // The external UI handler installed for every run; `context` is the
    // runner (null: a handler without one, which keeps no state).
    static int WINAPI UiHandler(LPVOID context, UINT messageType, LPCWSTR message);

private:
    using SetInternalUIFn = INSTALLUILEVEL(WINAPI*)(INSTALLUILEVEL, HWND*);
    using SetExternalUIWFn = INSTALLUI_HANDLERW(WINAPI*)(INSTALLUI_HANDLERW, DWORD, LPVOID);
    using InstallProductWFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR);
    using EnableLogWFn = UINT(WINAPI*)(DWORD, LPCWSTR, DWORD);

    bool Load();
    int OnUiMessage(UINT messageType, LPCWSTR message);
    int Ask(LPCWSTR text, const wchar_t* caption, UINT flags, WORD language = 0);

    MessageSink* m_sink = nullptr;
    HMODULE m_module = nullptr;
    SetInternalUIFn m_setInternalUI = nullptr;
    SetExternalUIWFn m_setExternalUI = nullptr;
    InstallProductWFn m_installProduct = nullptr;
    EnableLogWFn m_enableLog = nullptr;
    // Until Windows Installer's first message, it shows no interface at all.
    bool m_firstUiMessage = true;
    // The language of Windows Installer's error boxes, as its common data says.
    WORD m_errorLanguage = 0;
};
