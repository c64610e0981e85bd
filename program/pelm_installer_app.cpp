#include "program/pelm_installer_app.h"

#include "app/diagnostic_log.h"
#include "app/library_check.h"
#include "app/local_text.h"
#include "app/message.h"
#include "engine/screen_messages.h"
#include "app/setup_ini.h"
#include "app/startup_checks.h"
#include "engine/silent_roads.h"
#include "framework/common_controls.h"
#include "framework/startup_trace.h"
#include "framework/strings.h"
#include "program/exit_codes.h"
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

// The exit code of a silent road's outcome.
int ExitCodeOf(SilentOutcome outcome) {
    switch (outcome) {
    case SilentOutcome::Done:
    case SilentOutcome::PlanShown: return kExitSuccess;
    case SilentOutcome::DoneRestartNeeded: return kExitRestartNeeded;
    case SilentOutcome::Refused:
    case SilentOutcome::Failed: break;
    }
    return kExitFailure;
}

}  // namespace

CPelmInstallerApp::CPelmInstallerApp() = default;

CPelmInstallerApp::~CPelmInstallerApp() = default;

void CPelmInstallerApp::Refuse(const Message& refusal, int exitCode) {
    LogEvent(L"refused with exit code " + DecimalText(exitCode) + L": " + MessageText(refusal));
    ShowMessage(refusal);
    m_exitCode = exitCode;
}

void CPelmInstallerApp::StartDiagnostics(const std::wstring& commandLine) {
    // Parsed before the refusal checks: the log and the unattended switch
    // must already hold for them. Parsing changes nothing.
    m_commandLine = ParseCommandLine(commandLine);
    if (const std::wstring* log = m_commandLine.Find(kKeyLog)) OpenDiagnosticLog(UnquotedValue(*log));
    SetUnattended(IsUnattendedRun(m_commandLine.Map));
    SetMessageBoxObserver(LogMessageBox);
    LogEvent(L"started: " + commandLine);
    LogIgnoredLogs(m_commandLine.ValuesOf(kKeyLog));
    for (const std::wstring& key : UnknownKeys(m_commandLine.Map)) {
        LogEvent(L"unknown key ignored: " + key + L"=" + m_commandLine.Map[key]);
    }
    if (IsUnattended()) LogEvent(L"unattended: no window appears; every message takes its default answer");
}

void CPelmInstallerApp::ShowUsage() {
    LogEvent(L"road: usage text");
    FrameworkMessageBox(LoadText(Text::CommandLineHelp), MB_OK | MB_ICONINFORMATION);
}

BOOL CPelmInstallerApp::InitInstance() {
    m_exitCode = kExitFailure;
    StartDiagnostics(GetCommandLineW());

    OleSession ole;

    // Every dialog template, bitmap, icon and string of the pages comes from
    // the resource library; a missing library leaves texts at their defaults.
    m_savedResourceModule = ResourceModule();
    if (HMODULE library = LoadResourceLibrary()) SetResourceModule(library);

    // The usage text needs nothing but the texts: no rights, no mutex, no Setup.ini.
    if (m_commandLine.HelpRequested) {
        ShowUsage();
        m_exitCode = kExitSuccess;
        return FALSE;
    }
    unique_handle mutex;
    if (std::optional<SetupRequest> request = CheckStartUp(mutex)) m_exitCode = RunRoad(*request);
    return FALSE;
}

std::optional<SetupRequest> CPelmInstallerApp::CheckStartUp(unique_handle& mutex) {
    TraceSpan span("start-up checks");
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    const bool is64BitSystem = Is64BitArchitecture(system.wProcessorArchitecture);
    if (!IsElevated()) {
        Refuse(TextMessage(Text::NotElevated), kExitFailure);
        return std::nullopt;
    }
    mutex.reset(CreateMutexW(nullptr, TRUE, LoadText(Text::MutexName).c_str()));
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        mutex.reset();
        Refuse(TextMessage(Text::AnotherInstance), kExitAnotherInstance);
        return std::nullopt;
    }
    if (FindRunningProduct() != 0) {
        Refuse(TextMessage(Text::ProductRunning), kExitFailure);
        return std::nullopt;
    }
    const std::wstring setupFolder = ModuleFolder(nullptr);
    std::optional<SetupIni> ini = ReadSetupIniFile(SetupIniPath(setupFolder), is64BitSystem);
    if (!ini) {
        Refuse(FixedMessage(kNoSetupIniText), kExitFailure);
        return std::nullopt;
    }
    const InstalledProduct installed = DetectInstalledProduct(ini->Product);
    if (const TextDef* refusal = BitnessRefusal(is64BitSystem, ini->Product.Is64BitPackage, installed)) {
        Refuse(TextMessage(*refusal), kExitFailure);
        return std::nullopt;
    }
    return ResolveSetupRequest(m_commandLine, setupFolder, std::move(*ini), is64BitSystem, installed);
}

bool CPelmInstallerApp::CanShowPages() {
    const std::wstring path = ResourceLibraryPath();
    switch (CheckResourceLibrary(path, TextLibrary())) {
    case LibraryState::Usable: return true;
    case LibraryState::Missing: Refuse(TextMessage(Text::ResourceLibraryMissing, {path}), kExitFailure); break;
    case LibraryState::Damaged: Refuse(TextMessage(Text::ResourceLibraryDamaged, {path}), kExitFailure); break;
    }
    return false;
}

int CPelmInstallerApp::RunRoad(const SetupRequest& request) {
    const Road road = request.RoadTaken;
    LogEvent(std::wstring(L"road: ") + RoadName(road));
    // Values that would change a command line's meaning are refused before
    // any road that runs the packages or the configuration tool.
    if (road != Road::SilentUninstall) {
        if (auto problem = FindSetupIniProblem(request.Medium, request.SetupFolder)) {
            Refuse(*problem, kExitFailure);
            return kExitFailure;
        }
    }
    ScreenMessages screen;
    switch (road) {
    case Road::SilentUninstall: return ExitCodeOf(RunSilentRemoval(request, screen));
    case Road::SilentInstall: return ExitCodeOf(RunSilentInstall(request));
    case Road::MaintenanceFlow:
    case Road::InstallFlow: break;
    }
    return RunWizard(request);
}

int CPelmInstallerApp::RunWizard(const SetupRequest& request) {
    // A plan that only prints is a silent run's: the pages would install.
    if (request.PlanOnly) {
        Refuse(TextMessage(Text::PlanNeedsSilentRoad), kExitFailure);
        return kExitFailure;
    }
    // The wizard's pages are windows, and they come from the resource library.
    if (IsUnattended()) {
        Refuse(TextMessage(Text::UnattendedNeedsSilentRoad), kExitFailure);
        return kExitFailure;
    }
    if (!CanShowPages()) return kExitFailure;
    // Only the pages need the control classes; the silent roads stay lighter.
    // Rich edit is the licence page's own (it loads it when it is made).
    InitCommonControlClasses();
    if (request.RoadTaken == Road::MaintenanceFlow) {
        RunMaintenanceFlow(request);
    } else {
        RunInstallFlow(request);
    }
    return kExitSuccess;
}

int CPelmInstallerApp::ExitInstance() {
    LogEvent(L"exit code " + DecimalText(m_exitCode));
    SetResourceModule(m_savedResourceModule);
    return CWinApp::ExitInstance();
}
