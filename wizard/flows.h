// The two page flows of the wizard: loops over page results. Each page is a
// separate modal dialog; what passes from page to page lives in the flow's
// session (wizard/wizard_session.h), which the flow owns.
#pragma once
#include <functional>
#include <string>

#include "app/setup_request.h"
#include "engine/install_request.h"

struct WizardSession;

// A page of the wizard, or one of the few non-page steps of the flows.
enum class WizardStep {
    Welcome,
    License,
    Features,
    StartCopy,
    Maintenance,
    CopyFiles,
    Finish,
    Error,
    QuickRemovalQuestion,  // Yes/No box without a page; returns IDYES or IDNO
    RemoveProduct,         // the engine's removal; returns 1 when it was started, else 0
    UninstallFailedNotice, // Text::UninstallFailed in the plain message box
    End,
};

const wchar_t* StepName(WizardStep step);

// The transition tables. A result a page does not produce in its row leads
// to the error page, like Cancel; the finish and error pages end the flow.
WizardStep NextInstallStep(WizardStep shown, int result);
WizardStep NextMaintenanceStep(WizardStep shown, int result, InstallMode mode);

// Runs one step and returns its result. The flows call nothing else, so a
// scripted runner can drive every row of both tables.
using WizardStepRunner = std::function<int(WizardStep)>;
int RunWizardStep(WizardStep step, WizardSession& session);

// The flows of the wizard, from the start-up request.
void RunInstallFlow(const SetupRequest& start);
void RunMaintenanceFlow(const SetupRequest& start);
void RunInstallFlowWith(const WizardStepRunner& run);
// The maintenance page leaves its choice in `session`; from an installed
// copy the flow asks the removal question at once (the mode is then Remove).
void RunMaintenanceFlowWith(const WizardStepRunner& run, WizardSession& session, bool runningFromInstalledCopy);

// True when `setupFolder` holds an "install.log" and no "Msi" folder: the
// program runs from the copy an installation left in the product folder.
bool IsRunningFromInstalledCopy(const std::wstring& setupFolder);
