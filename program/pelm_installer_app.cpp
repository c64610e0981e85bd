#include "program/pelm_installer_app.h"

#include "app/diagnostic_log.h"
#include "app/library_check.h"
#include "app/local_text.h"
#include "app/road_choice.h"
#include "app/setup_ini.h"
#include "app/setup_state.h"
#include "app/startup_checks.h"
#include "engine/install_sequence.h"
#include "engine/runners.h"
#include "framework/common_controls.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/strings.h"
#include "program/exit_codes.h"
#include "removal/uninstall.h"
#include "wizard/flows.h"

#include <commctrl.h>
#include <ole2.h>

namespace {

// OLE for the pages' browser control and the shell links, for the whole run
// of the main thread.
class OleSession {
public:
    OleSession() : m_ok(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession() {
        if (m_ok) OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    bool m_ok;
};

// Rich edit 2.0 stays loaded for the whole process (the licence page's
// control class lives in it).
void InitRichEdit2() {
    static HMODULE richEdit = LoadSystemLibrary(L"riched20.dll");
    (void)richEdit;
}

void InitCommonControlClasses() {
    LoadCommonControls(ICC_WIN95_CLASSES);
}

std::wstring AnswerName(int answer) {
    switch (answer) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDABORT: return L"Abort";
    case IDRETRY: return L"Retry";
    case IDIGNORE: return L"Ignore";
    case IDYES: return L"Yes";
    case IDNO: return L"No";
    case IDTRYAGAIN: return L"Try Again";
    case IDCONTINUE: return L"Continue";
    default: return DecimalText(answer);
    }
}

void LogMessageBox(const std::wstring& caption, const std::wstring& text, int answer, bool answeredUnattended) {
    LogEvent(L"message box \"" + caption + L"\": " + text + L" | answer: " + AnswerName(answer) +
             (answeredUnattended ? L" (unattended: default answer, nothing shown)" : L""));
}

const wchar_t* RoadName(Road road) {
    switch (road) {
    case Road::InstallFlow: return L"interactive installation (wizard)";
    case Road::MaintenanceFlow: return L"interactive maintenance (wizard)";
    case Road::SilentInstall: return L"silent installation";
    case Road::SilentUninstall: return L"silent removal";
    }
    return L"?";
}

// The last LOG= wins (as for every key); the administrator is told which
// ones were not written, in the log that is.
void LogIgnoredLogs(const std::vector<std::wstring>& logs) {
    for (size_t i = 0; i + 1 < logs.size(); ++i) {
        if (ToLower(UnquotedValue(logs[i])) == ToLower(UnquotedValue(logs.back()))) continue;
        LogEvent(L"LOG given " + DecimalText(static_cast<long long>(logs.size())) + L" times: only the last is written; "
                 L"not written: " + UnquotedValue(logs[i]));
    }
}

void ReleaseFeatures(SetupState& state) {
    state.Features.clear();
    state.Features.shrink_to_fit();
    state.FeatureCount = 0;
}

}  // namespace

CPelmInstallerApp::CPelmInstallerApp() = default;

CPelmInstallerApp::~CPelmInstallerApp() = default;

void CPelmInstallerApp::Refuse(const std::wstring& text, int exitCode) {
    LogEvent(L"refused with exit code " + DecimalText(exitCode) + L": " + text);
    FrameworkMessageBox(text, MB_OK);
    m_exitCode = exitCode;
}

void CPelmInstallerApp::StartDiagnostics(const std::wstring& commandLine) {
    // Parsed before the refusal checks: the log and the unattended switch
    // must already hold for them. Parsing changes nothing.
    ParseCommandLine(commandLine, m_commandLine);
    auto log = m_commandLine.find(kKeyLog);
    if (log != m_commandLine.end()) OpenDiagnosticLog(UnquotedValue(log->second));
    SetUnattended(IsUnattendedRun(m_commandLine));
    SetMessageBoxObserver(LogMessageBox);
    LogEvent(L"started: " + commandLine);
    LogIgnoredLogs(ValuesOf(commandLine, kKeyLog));
    for (const std::wstring& key : UnknownKeys(m_commandLine)) {
        LogEvent(L"unknown key ignored: " + key + L"=" + m_commandLine[key]);
    }
    if (IsUnattended()) LogEvent(L"unattended: no window appears; every message takes its default answer");
}

void CPelmInstallerApp::ShowUsage() {
    LogEvent(L"road: usage text");
    FrameworkMessageBox(LoadText(Text::CommandLineHelp), MB_OK | MB_ICONINFORMATION);
}

BOOL CPelmInstallerApp::InitInstance() {
    SetupState& state = State();
    m_exitCode = kExitFailure;
    const std::wstring commandLine = GetCommandLineW();
    StartDiagnostics(commandLine);

    OleSession ole;

    // Every dialog template, bitmap, icon and string of the pages comes from
    // the resource library; a missing library leaves texts at their defaults.
    state.SavedResourceModule = ResourceModule();
    if (HMODULE library = LoadResourceLibrary()) SetResourceModule(library);

    // The usage text needs nothing but the texts: no rights, no mutex, no Setup.ini.
    if (IsHelpRequest(commandLine)) {
        ShowUsage();
        m_exitCode = kExitSuccess;
        return FALSE;
    }

    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    state.Is64BitSystem = Is64BitArchitecture(system.wProcessorArchitecture);

    if (!IsElevated()) {
        Refuse(LoadText(Text::NotElevated), kExitFailure);
        return FALSE;
    }

    unique_handle mutex(CreateMutexW(nullptr, TRUE, LoadText(Text::MutexName).c_str()));
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        mutex.reset();
        Refuse(LoadText(Text::AnotherInstance), kExitAnotherInstance);
        return FALSE;
    }

    if (FindRunningProduct() != 0) {
        Refuse(LoadText(Text::ProductRunning), kExitFailure);
        return FALSE;
    }

    if (!ReadSetupIni()) {
        Refuse(kNoSetupIniText, kExitFailure);
        return FALSE;
    }

    DetectInstalledProduct();

    if (const TextDef* refusal =
            BitnessRefusal(state.Is64BitSystem, state.Is64BitPackage, state.Installed, state.InstalledIs64)) {
        Refuse(LoadText(*refusal), kExitFailure);
        ReleaseFeatures(state);
        return FALSE;
    }

    m_exitCode = RunRoad();

    ReleaseFeatures(state);
    return FALSE;
}

bool CPelmInstallerApp::CanShowPages() {
    const std::wstring path = ResourceLibraryPath();
    switch (CheckResourceLibrary(path, State().ResourceModule)) {
    case LibraryState::Usable: return true;
    case LibraryState::Missing: Refuse(FillPlaceholders(LoadText(Text::ResourceLibraryMissing), {path}), kExitFailure); break;
    case LibraryState::Damaged: Refuse(FillPlaceholders(LoadText(Text::ResourceLibraryDamaged), {path}), kExitFailure); break;
    }
    return false;
}

int CPelmInstallerApp::RunRoad() {
    SetupState& state = State();
    const Road road = ChooseRoad(m_commandLine, state.Installed);
    LogEvent(std::wstring(L"road: ") + RoadName(road));
    // Values that would change a command line's meaning are refused before
    // any road that runs the packages or the configuration tool.
    if (road != Road::SilentUninstall) {
        if (auto problem = FindSetupIniProblem(state, SetupFolder())) {
            Refuse(SetupIniProblemMessage(*problem), kExitFailure);
            return kExitFailure;
        }
    }
    switch (road) {
    case Road::SilentUninstall: {
        auto target = m_commandLine.find(kKeyTargetDir);
        if (target != m_commandLine.end()) state.TargetDir = TargetDirFromCommandLine(target->second);
        return UninstallProduct(RemovalWait::WhenOutsideTarget) ? kExitSuccess : kExitFailure;
    }
    case Road::SilentInstall:
        if (!RunSilentInstall()) return kExitFailure;
        return RestartNeeded() ? kExitRestartNeeded : kExitSuccess;
    case Road::MaintenanceFlow:
    case Road::InstallFlow:
        break;
    }
    // The wizard's pages are windows, and they come from the resource library.
    if (IsUnattended()) {
        Refuse(LoadText(Text::UnattendedNeedsSilentRoad), kExitFailure);
        return kExitFailure;
    }
    if (!CanShowPages()) return kExitFailure;
    // Only the pages need the control classes; the silent roads stay lighter.
    InitRichEdit2();
    InitCommonControlClasses();
    if (road == Road::MaintenanceFlow) {
        RunMaintenanceFlow();
    } else {
        RunInstallFlow();
    }
    return kExitSuccess;
}

int CPelmInstallerApp::ExitInstance() {
    LogEvent(L"exit code " + DecimalText(m_exitCode));
    // The package runners load msi.dll on first use and keep it for the run.
    ReleaseMsiLibrary();
    SetResourceModule(State().SavedResourceModule);
    return CWinApp::ExitInstance();
}

int CPelmInstallerApp::RunSilentInstall() {
    // A failed run is undone by the medium's uninstaller before the setup
    // exits, waiting for it, so that the machine is clean when the exit code
    // is read.
    return ::RunSilentInstall(m_commandLine,
                              [](const std::wstring& setupFolder) { RollBackFailedInstallFrom(setupFolder); });
}
