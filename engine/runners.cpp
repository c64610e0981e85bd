#include "engine/runners.h"

#include <msi.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <vector>

#include "app/diagnostic_log.h"
#include "app/local_text.h"
#include "app/setup_state.h"
#include "engine/install_messages.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/strings.h"
#include "framework/win_app.h"

namespace {

constexpr size_t kPathBuffer = 260;
constexpr size_t kConfigurationBuffer = 1024;

// Shown instead of running a command line that would have been cut: a cut
// path could name another program or a parent folder.
constexpr const wchar_t* kCommandLineTooLong =
    L"The command line is too long to be run:\n%s";

using MsiSetInternalUIFn = INSTALLUILEVEL(WINAPI*)(INSTALLUILEVEL, HWND*);
using MsiSetExternalUIWFn = INSTALLUI_HANDLERW(WINAPI*)(INSTALLUI_HANDLERW, DWORD, LPVOID);
using MsiInstallProductWFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR);
using MsiEnableLogWFn = UINT(WINAPI*)(DWORD, LPCWSTR, DWORD);

// Process-wide state of the Windows Installer runner. Only one runner is
// active at a time, so it needs no lock.
HMODULE g_msiModule = nullptr;
MsiSetInternalUIFn g_setInternalUI = nullptr;
MsiSetExternalUIWFn g_setExternalUI = nullptr;
MsiInstallProductWFn g_installProduct = nullptr;
MsiEnableLogWFn g_enableLog = nullptr;
bool g_firstUiMessage = true;
WORD g_errorLanguage = 0;
// Set on the install thread, read on the main thread once the job is over.
std::atomic<bool> g_restartNeeded{false};

// Every message kind except files-in-use.
constexpr DWORD kUiFilter = 0x7FDF;
constexpr INSTALLUILEVEL kSilentUiLevel = static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY);
wchar_t g_uiContext[] = L"Msi Install Error Check";
// What msiexec's "/l*v" writes: every kind of message, verbose.
constexpr DWORD kVerboseLogMode =
    INSTALLLOGMODE_FATALEXIT | INSTALLLOGMODE_ERROR | INSTALLLOGMODE_WARNING | INSTALLLOGMODE_USER |
    INSTALLLOGMODE_INFO | INSTALLLOGMODE_RESOLVESOURCE | INSTALLLOGMODE_OUTOFDISKSPACE | INSTALLLOGMODE_ACTIONSTART |
    INSTALLLOGMODE_ACTIONDATA | INSTALLLOGMODE_COMMONDATA | INSTALLLOGMODE_PROPERTYDUMP | INSTALLLOGMODE_VERBOSE;

void PostNotice(HWND page, UINT message) {
    if (page) PostMessageW(page, message, 0, 0);
}

bool FileExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ShowFileMissing(const std::wstring& path) {
    FrameworkMessageBox(FillPlaceholders(LoadText(Text::FileMissing), {path}), MB_OK);
}

// Applies the outcome of a finished program: a restart is remembered, a
// failure is shown with the program's path and code when `showFailure`.
bool Accept(ProgramKind kind, const std::wstring& path, DWORD exitCode, bool showFailure) {
    switch (ClassifyExitCode(kind, exitCode)) {
    case ExitOutcome::Success: return true;
    case ExitOutcome::SuccessRestartNeeded:
        LogEvent(L"a restart is needed to complete the installation (exit code " + DecimalText(exitCode) + L")");
        SetRestartNeeded(true);
        return true;
    case ExitOutcome::Failure: break;
    }
    if (showFailure) {
        FrameworkMessageBox(FillPlaceholders(LoadText(Text::ExitCodeFailed), {path, DecimalText(exitCode)}), MB_OK);
    }
    return false;
}

int RunPackageWith(const std::wstring& path, HWND page, const wchar_t* switches, ProgramKind kind) {
    PostNotice(page, WM_PACKAGE_STARTED);
    if (!FileExists(path)) {
        ShowFileMissing(path);
        return 0;
    }
    DWORD exitCode = 0;
    if (StartAndWait(path, L"\"" + path + L"\"" + switches, kPathBuffer, &exitCode) != StartResult::Ran) return 0;
    if (!Accept(kind, path, exitCode, true)) return 0;
    PostNotice(page, WM_PACKAGE_FINISHED);
    return 1;
}

std::wstring Seconds(DWORD startTick) {
    return FormatText(L"%.3f s", (GetTickCount() - startTick) / 1000.0);
}

bool LoadMsiLibrary() {
    if (!g_msiModule) {
        g_msiModule = LoadSystemLibrary(L"msi.dll");
        if (!g_msiModule) return false;
        g_setInternalUI = GetProc<MsiSetInternalUIFn>(g_msiModule, "MsiSetInternalUI");
        g_setExternalUI = GetProc<MsiSetExternalUIWFn>(g_msiModule, "MsiSetExternalUIW");
        g_installProduct = GetProc<MsiInstallProductWFn>(g_msiModule, "MsiInstallProductW");
        g_enableLog = GetProc<MsiEnableLogWFn>(g_msiModule, "MsiEnableLogW");
    }
    return g_setInternalUI && g_installProduct;
}

void ShowMsiFailure(const std::wstring& path, bool installerReported) {
    std::wstring lower = ToLower(path);
    bool exempt = lower.find(L"xlstable_chs.msi") != std::wstring::npos ||
                  lower.find(L"xlstable_eng.msi") != std::wstring::npos ||
                  (installerReported && lower.find(L"msxml6.msi") != std::wstring::npos);
    if (!exempt) FrameworkMessageBox(LoadText(Text::MsiInstallFailed), MB_OK);
}

void ShowFailureNotice(const std::wstring& name, const TextDef& text) {
    std::wstring message = FormatText(L"%s,%s", name.c_str(), LoadText(text).c_str());
    ShowMessageBox(nullptr, message, State().ProductName, MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

// Field `number` of a Windows Installer record text "1: a 2: b 3: c".
bool RecordField(const wchar_t* text, int number, long& value) {
    std::wstring tag = DecimalText(number) + L": ";
    const wchar_t* at = wcsstr(text, tag.c_str());
    if (!at) return false;
    wchar_t* end = nullptr;
    value = wcstol(at + tag.size(), &end, 10);
    return end != at + tag.size();
}

}  // namespace

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"";
    return TrimRight(std::wstring(buffer, length), L'\\');
}

ExitOutcome ClassifyExitCode(ProgramKind kind, DWORD exitCode) {
    constexpr DWORD kRestartRequired = 3010;    // ERROR_SUCCESS_REBOOT_REQUIRED
    constexpr DWORD kRestartInitiated = 1641;   // ERROR_SUCCESS_REBOOT_INITIATED
    constexpr DWORD kNewerVersionThere = 1638;  // ERROR_PRODUCT_VERSION
    if (exitCode == 0) return ExitOutcome::Success;
    if (kind == ProgramKind::Tool) return ExitOutcome::Failure;
    if (exitCode == kRestartRequired || exitCode == kRestartInitiated) return ExitOutcome::SuccessRestartNeeded;
    if (kind == ProgramKind::Prerequisite && exitCode == kNewerVersionThere) return ExitOutcome::Success;
    return ExitOutcome::Failure;
}

bool RestartNeeded() { return g_restartNeeded; }

void SetRestartNeeded(bool needed) { g_restartNeeded = needed; }

bool StartFailureIsTransient(DWORD error) {
    switch (error) {
    case ERROR_INTERNAL_ERROR:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT:
        return true;
    default:
        return false;
    }
}

StartResult StartAndWait(const std::wstring& application, const std::wstring& commandLine, size_t bufferUnits,
                         DWORD* exitCode) {
    if (exitCode) *exitCode = 0;
    if (commandLine.size() + 1 > bufferUnits) {
        LogEvent(L"not run, the command line does not fit its " + DecimalText(bufferUnits) + L" characters: " +
                 commandLine);
        FrameworkMessageBox(FillPlaceholders(kCommandLineTooLong, {commandLine}), MB_OK);
        return StartResult::TooLong;
    }
    // CreateProcessW may write into the command line, so it gets its own copy.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The program is named by its full path as the application, so nothing
    // is looked up through the search order (which starts beside Setup.exe).
    LogEvent(L"run: " + commandLine);
    constexpr int kAttempts = 3;
    constexpr DWORD kPauseMs = 500;
    DWORD start = GetTickCount();
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(application.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &info)) {
            break;
        }
        const DWORD error = GetLastError();
        LogEvent(L"could not be started (system error " + DecimalText(error) + L"): " + commandLine);
        if (attempt == kAttempts || !StartFailureIsTransient(error)) return StartResult::NotStarted;
        Sleep(kPauseMs);
        std::copy(commandLine.begin(), commandLine.end(), buffer.begin());
        LogEvent(L"run again: " + commandLine);
        start = GetTickCount();
    }
    unique_handle process(info.hProcess);
    unique_handle thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    if (exitCode) *exitCode = code;
    LogEvent(L"exit code " + DecimalText(code) + L" after " + Seconds(start) + L": " + commandLine);
    return StartResult::Ran;
}

int RunPassivePackage(const std::wstring& path, HWND page) {
    return RunPackageWith(path, page, L" -passive -norestart", ProgramKind::Package);
}

int RunQuietPackage(const std::wstring& path, HWND page) {
    return RunPackageWith(path, page, L" -q -norestart", ProgramKind::Prerequisite);
}

int RunMsiPackage(const std::wstring& path, HWND page) {
    PostNotice(page, WM_PACKAGE_STARTED);
    if (!LoadMsiLibrary() || !FileExists(path)) {
        ShowMsiFailure(path, false);
        return 0;
    }
    g_setInternalUI(kSilentUiLevel, nullptr);
    if (g_setExternalUI) g_setExternalUI(MsiUiHandler, kUiFilter, g_uiContext);
    std::wstring verboseLog = MsiLogPathFor(path);
    // The setting holds for every later installation of the process, so it
    // is made (or cleared) before each one.
    if (g_enableLog) {
        g_enableLog(verboseLog.empty() ? 0 : kVerboseLogMode, verboseLog.empty() ? nullptr : verboseLog.c_str(),
                    INSTALLLOGATTRIBUTES_APPEND);
    }
    LogEvent(L"Windows Installer: " + path + (verboseLog.empty() ? L"" : L" (verbose log: " + verboseLog + L")"));
    const DWORD start = GetTickCount();
    UINT result = g_installProduct(path.c_str(), nullptr);
    LogEvent(L"Windows Installer result " + DecimalText(result) + L" after " + Seconds(start) + L": " + path);
    if (!Accept(ProgramKind::WindowsInstaller, path, result, false)) {
        ShowMsiFailure(path, true);
        return 0;
    }
    PostNotice(page, WM_PACKAGE_FINISHED);
    return 1;
}

std::wstring ConfigurationToolCommandLine(const std::wstring& path) {
    const SetupState& state = State();
    return L"\"" + path + L"\" lang=" + ReplaceAll(state.LanguageLower, L"_", L"-") + L" TARGETDIR=\"" +
           state.TargetDir + L"\" PRODUCTNAME=\"" + state.ProductName + L"\" VERSION=" + state.Version +
           L" PLATFROM=" + (state.Is64BitPackage == 1 ? L"x64" : L"x86") + L" NUM=" + DecimalText(state.Num) +
           L" WorkspaceName=" + (state.Classic != 0 ? L"0" : L"1") + L" -q";
}

int RunConfigurationTool(const std::wstring& path, HWND) {
    SetupState& state = State();
    state.TargetDir = TrimRight(state.TargetDir, L'\\');
    if (!FileExists(path)) {
        ShowFileMissing(path);
        return 0;
    }
    DWORD exitCode = 0;
    if (StartAndWait(path, ConfigurationToolCommandLine(path), kConfigurationBuffer, &exitCode) != StartResult::Ran) {
        return 0;
    }
    return Accept(ProgramKind::Tool, path, exitCode, true) ? 1 : 0;
}

int RunRegsvr32(const std::wstring& dllPath) {
    if (!FileExists(dllPath)) return 1;
    std::wstring regsvr32 = SystemFolder() + L"\\regsvr32.exe";
    DWORD exitCode = 0;
    if (StartAndWait(regsvr32, L"regsvr32 \"" + dllPath + L"\" -s", kPathBuffer, &exitCode) != StartResult::Ran) {
        return 0;
    }
    return Accept(ProgramKind::Tool, regsvr32, exitCode, false) ? 1 : 0;
}

int RunProgram(const std::wstring& path, const std::wstring& arguments) {
    if (!FileExists(path)) return 1;
    DWORD exitCode = 0;
    if (StartAndWait(path, L"\"" + path + L"\"" + arguments, kPathBuffer, &exitCode) != StartResult::Ran) return 0;
    return Accept(ProgramKind::Tool, path, exitCode, false) ? 1 : 0;
}

void ShowInstallFailure(const std::wstring& name) { ShowFailureNotice(name, Text::InstallFailed); }

void ShowRegisterFailure(const std::wstring& name) { ShowFailureNotice(name, Text::RegisterFailed); }

int WINAPI MsiUiHandler(LPVOID, UINT messageType, LPCWSTR message) {
    if (g_firstUiMessage) {
        // From here on Windows Installer may show its basic progress UI;
        // an unattended run never shows any.
        if (g_setInternalUI && !IsUnattended()) g_setInternalUI(INSTALLUILEVEL_BASIC, nullptr);
        g_firstUiMessage = false;
    }
    if (!message) return 0;
    UINT kind = messageType & 0xFF000000u;
    UINT flags = messageType & 0x00FFFFFFu;
    switch (kind) {
    case INSTALLMESSAGE_FATALEXIT:
        return ShowMessageBox(nullptr, message, L"FatalError", flags);
    case INSTALLMESSAGE_ERROR:
        if (!IsUnattended()) MessageBeep(flags & 0xF0);
        return ShowMessageBox(nullptr, message, L"Error", flags, g_errorLanguage);
    case INSTALLMESSAGE_WARNING:
        return ShowMessageBox(nullptr, message, L"Warning", flags);
    case INSTALLMESSAGE_USER:
    case INSTALLMESSAGE_INFO:
    case INSTALLMESSAGE_OUTOFDISKSPACE:
    case INSTALLMESSAGE_ACTIONSTART:
    case INSTALLMESSAGE_ACTIONDATA:
    case INSTALLMESSAGE_PROGRESS:
    case INSTALLMESSAGE_INITIALIZE:
    case INSTALLMESSAGE_TERMINATE:
    case INSTALLMESSAGE_SHOWDIALOG:
        return IDOK;
    case INSTALLMESSAGE_COMMONDATA: {
        long field1 = -1, field2 = 0;
        if (RecordField(message, 1, field1) && field1 == 0 && RecordField(message, 2, field2)) {
            g_errorLanguage = static_cast<WORD>(field2);
        }
        return IDOK;
    }
    default:
        return 0;
    }
}

void ReleaseMsiLibrary() {
    if (g_msiModule) FreeLibrary(g_msiModule);
    g_msiModule = nullptr;
    g_setInternalUI = nullptr;
    g_setExternalUI = nullptr;
    g_installProduct = nullptr;
    g_enableLog = nullptr;
}
