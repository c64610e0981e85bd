/*
 * Runs one .msi package through msi.dll, loaded at run time, and answers Windows Installer's
 * messages itself. Load resolves the entry points once and keeps them; Install sets the UI level,
 * installs UiHandler with this object as context, sets or clears verbose logging and runs the
 * package. UiHandler passes each message to OnUiMessage, which raises the UI level at the first
 * message, shows errors and warnings through Ask, and keeps the error language taken from common
 * data.
 */
#include "engine/msi_runner.h"

#include <cwchar>

#include "app/diagnostic_log.h"
#include "engine/process_start.h"
#include "engine/screen_messages.h"
#include "framework/module.h"
#include "framework/strings.h"
#include "framework/win_app.h"

namespace {

// Every message kind except files-in-use.
constexpr DWORD kUiFilter = 0x7FDF;
// The level Install starts each run with; OnUiMessage raises it to INSTALLUILEVEL_BASIC at the
// first message unless the run is unattended.
constexpr INSTALLUILEVEL kSilentUiLevel = static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY);
// What msiexec's "/l*v" writes: every kind of message, verbose.
constexpr DWORD kVerboseLogMode =
    INSTALLLOGMODE_FATALEXIT | INSTALLLOGMODE_ERROR | INSTALLLOGMODE_WARNING | INSTALLLOGMODE_USER |
    INSTALLLOGMODE_INFO | INSTALLLOGMODE_RESOLVESOURCE | INSTALLLOGMODE_OUTOFDISKSPACE | INSTALLLOGMODE_ACTIONSTART |
    INSTALLLOGMODE_ACTIONDATA | INSTALLLOGMODE_COMMONDATA | INSTALLLOGMODE_PROPERTYDUMP | INSTALLLOGMODE_VERBOSE;

// Field `number` of a Windows Installer record text "1: a 2: b 3: c".
bool RecordField(const wchar_t* text, int number, long& value) {
    // Searches for "N: " and reads the decimal after it. For text "1: 0 2: 1033" and number 2, tag
    // "2: " is found, wcstol reads 1033 and returns true; with no digit after the tag, end stays
    // at the start and the result is false.
    std::wstring tag = DecimalText(number) + L": ";
    const wchar_t* at = wcsstr(text, tag.c_str());
    if (!at) return false;
    wchar_t* end = nullptr;
    value = wcstol(at + tag.size(), &end, 10);
    return end != at + tag.size();
}

}  // namespace

// msi.dll is freed only when Load got it.
MsiRunner::~MsiRunner() {
    if (m_module) FreeLibrary(m_module);
}

// When the library cannot be loaded, m_module stays null and the next call tries again; once
// loaded, a missing entry point is never looked up again.
bool MsiRunner::Load() {
    if (!m_module) {
        m_module = LoadSystemLibrary(L"msi.dll");
        if (!m_module) return false;
        m_setInternalUI = GetProc<SetInternalUIFn>(m_module, "MsiSetInternalUI");
        m_setExternalUI = GetProc<SetExternalUIWFn>(m_module, "MsiSetExternalUIW");
        m_installProduct = GetProc<InstallProductWFn>(m_module, "MsiInstallProductW");
        m_enableLog = GetProc<EnableLogWFn>(m_module, "MsiEnableLogW");
    }
    // Only these two entry points are required; the external UI handler and logging are skipped
    // when their functions are absent.
    return m_setInternalUI && m_installProduct;
}

// An empty Result (Answered false, Outcome Failure) means Windows Installer never ran: msi.dll was
// missing or the package file does not exist.
MsiRunner::Result MsiRunner::Install(const std::wstring& path) {
    if (!Load() || !IsExistingFile(path)) return {};
    m_setInternalUI(kSilentUiLevel, nullptr);
    if (m_setExternalUI) m_setExternalUI(UiHandler, kUiFilter, this);
    std::wstring verboseLog = MsiLogPathFor(path);
    // The setting holds for every later installation of the process, so it
    // is made (or cleared) before each one.
    if (m_enableLog) {
        // Mode 0 with no file clears the setting, so a package without a log path does not write
        // into the previous package's log.
        m_enableLog(verboseLog.empty() ? 0 : kVerboseLogMode, verboseLog.empty() ? nullptr : verboseLog.c_str(),
                    INSTALLLOGATTRIBUTES_APPEND);
    }
    LogEvent(L"Windows Installer: " + path + (verboseLog.empty() ? L"" : L" (verbose log: " + verboseLog + L")"));
    // Start time for the elapsed seconds logged with the result.
    const DWORD start = GetTickCount();
    UINT result = m_installProduct(path.c_str(), nullptr);
    LogEvent(L"Windows Installer result " + DecimalText(result) + L" after " + SecondsSince(start) + L": " + path);
    // The raw result is reduced to an outcome here; only SuccessRestartNeeded is logged as needing
    // a restart.
    const ExitOutcome outcome = ClassifyExitCode(ProgramKind::WindowsInstaller, result);
    if (outcome == ExitOutcome::SuccessRestartNeeded) {
        LogEvent(L"a restart is needed to complete the installation (exit code " + DecimalText(result) + L")");
    }
    return {true, outcome};
}

// With a context the runner's own state (first-message flag, error language, sink) is used.
int WINAPI MsiRunner::UiHandler(LPVOID context, UINT messageType, LPCWSTR message) {
    if (context) return static_cast<MsiRunner*>(context)->OnUiMessage(messageType, message);
    // A temporary runner with no sink and no loaded entry points: the first-message step is
    // switched off, boxes go to ShowMessage, and any error language it learns is lost when the
    // call returns.
    MsiRunner none;
    none.m_firstUiMessage = false;
    return none.OnUiMessage(messageType, message);
}

int MsiRunner::Ask(LPCWSTR text, const wchar_t* caption, UINT flags, WORD language) {
    Message message = FixedMessage(text);
    message.Caption = caption;
    message.Style = flags;
    message.Language = language;
    return m_sink ? m_sink->Show(message) : ShowMessage(message);
}

int MsiRunner::OnUiMessage(UINT messageType, LPCWSTR message) {
    if (m_firstUiMessage) {
        // From here on Windows Installer may show its basic progress UI;
        // an unattended run never shows any.
        if (m_setInternalUI && !IsUnattended()) m_setInternalUI(INSTALLUILEVEL_BASIC, nullptr);
        m_firstUiMessage = false;
    }
    if (!message) return 0;
    // The top byte holds the message kind; the lower 24 bits hold the MB_ button and icon style.
    UINT kind = messageType & 0xFF000000u;
    UINT flags = messageType & 0x00FFFFFFu;
    switch (kind) {
    case INSTALLMESSAGE_FATALEXIT:
        return Ask(message, L"FatalError", flags);
    case INSTALLMESSAGE_ERROR:
        // flags & 0xF0 keeps only the icon bits, so the beep matches the box's icon.
        if (!IsUnattended()) MessageBeep(flags & 0xF0);
        // Only error boxes use the language taken from common data.
        return Ask(message, L"Error", flags, m_errorLanguage);
    case INSTALLMESSAGE_WARNING:
        return Ask(message, L"Warning", flags);
    case INSTALLMESSAGE_USER:
    case INSTALLMESSAGE_INFO:
    case INSTALLMESSAGE_OUTOFDISKSPACE:
    case INSTALLMESSAGE_ACTIONSTART:
    case INSTALLMESSAGE_ACTIONDATA:
    case INSTALLMESSAGE_PROGRESS:
    case INSTALLMESSAGE_INITIALIZE:
    case INSTALLMESSAGE_TERMINATE:
    case INSTALLMESSAGE_SHOWDIALOG:
        // IDOK for these kinds means the message is handled and nothing is shown.
        return IDOK;
    case INSTALLMESSAGE_COMMONDATA: {
        long field1 = -1, field2 = 0;
        // A common-data record whose field 1 is 0 gives the language in field 2; other common-data
        // records leave m_errorLanguage as it was.
        if (RecordField(message, 1, field1) && field1 == 0 && RecordField(message, 2, field2)) {
            m_errorLanguage = static_cast<WORD>(field2);
        }
        return IDOK;
    }
    default:
        // 0 for kinds not listed, and for a null message above.
        return 0;
    }
}
