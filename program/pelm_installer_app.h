// The application object of the setup program: start-up, the refusal checks,
// the one request every road gets, and the choice of one road (install flow,
// maintenance flow, silent installation or silent removal).
#pragma once
#include <optional>

#include "app/command_line.h"
#include "app/message.h"
#include "app/setup_request.h"
#include "framework/handles.h"
#include "framework/win_app.h"

class CPelmInstallerApp : public CWinApp {
public:
    CPelmInstallerApp();
    ~CPelmInstallerApp() override;

    // Does the whole run and returns FALSE, so the program ends without a
    // message loop of its own; the outcome is left in m_exitCode.
    BOOL InitInstance() override;
    // Restores the resource module.
    int ExitInstance() override;

private:
    // Parses the command line (once) and, before anything else happens, opens
    // the diagnostic log (LOG) and takes up the unattended switch.
    void StartDiagnostics(const std::wstring& commandLine);
    // The refusal checks of start-up, in their order; the request when the
    // run may go on. `mutex` holds the single-instance mutex from then on.
    std::optional<SetupRequest> CheckStartUp(unique_handle& mutex);
    // Runs the road of `request` and returns the process exit code.
    int RunRoad(const SetupRequest& request);
    int RunWizard(const SetupRequest& request);
    // Logs a refusal, shows it in the framework's message box (the log only,
    // unattended) and sets the exit code: the one place start-up refusals are told.
    void Refuse(const Message& refusal, int exitCode);
    // The usage text (Setup.exe /?), unless the run is unattended.
    void ShowUsage();
    // The wizard needs a complete resource library; otherwise says what is
    // wrong and sets exit code 1603.
    bool CanShowPages();

    CommandLine m_commandLine;
    HINSTANCE m_savedResourceModule = nullptr;
};

// The one application object of Setup.exe (defined beside wWinMain, so that
// tests linking the program's code can make their own).
extern CPelmInstallerApp theApp;
