/*
 * Drives the install and maintenance wizards as loops. Each step is run through a runner that
 * returns an int, and a transition table or a mode check picks the next step from the step shown
 * and that result, until End. RunWizardStep is the real runner: it shows pages as modal dialogs
 * through RunPage and handles the non-page steps itself, namely the removal question, the removal,
 * its failure notice and the engine's work after the finish page. Each flow creates one
 * WizardSession that every step of the run shares.
 */
#include "wizard/flows.h"

#include <windows.h>

#include "app/local_text.h"
#include "app/message.h"
#include "engine/screen_messages.h"
#include "app/path_checks.h"
#include "engine/apply.h"
#include "engine/removal.h"
#include "framework/handles.h"
#include "wizard/page_ids.h"
#include "wizard/pages.h"
#include "wizard/wizard_session.h"

const wchar_t* StepName(WizardStep step) {
    switch (step) {
    case WizardStep::Welcome: return L"Welcome";
    case WizardStep::License: return L"License";
    case WizardStep::Features: return L"Features";
    case WizardStep::StartCopy: return L"StartCopy";
    case WizardStep::Maintenance: return L"Maintenance";
    case WizardStep::CopyFiles: return L"CopyFiles";
    case WizardStep::Finish: return L"Finish";
    case WizardStep::Error: return L"Error";
    case WizardStep::QuickRemovalQuestion: return L"QuickRemovalQuestion";
    case WizardStep::RemoveProduct: return L"RemoveProduct";
    case WizardStep::UninstallFailedNotice: return L"UninstallFailedNotice";
    case WizardStep::End: return L"End";
    }
    // Any value outside the listed enumerators gets "?".
    return L"?";
}

namespace {
struct Transition {
    WizardStep Shown;
    int Result;
    WizardStep Next;
};

// Feature's Next and Back both return to Welcome, which opened it. CopyFiles has a row only for
// success, so any other result of the installation leads to the error page.
constexpr Transition kInstallTable[] = {
    {WizardStep::Welcome, kResultWelcomeNext, WizardStep::License},
    {WizardStep::Welcome, kResultWelcomeFeatures, WizardStep::Features},
    {WizardStep::Features, kResultNext, WizardStep::Welcome},
    {WizardStep::Features, kResultBack, WizardStep::Welcome},
    {WizardStep::License, kResultNext, WizardStep::StartCopy},
    {WizardStep::License, kResultBack, WizardStep::Welcome},
    {WizardStep::StartCopy, kResultNext, WizardStep::CopyFiles},
    {WizardStep::StartCopy, kResultBack, WizardStep::License},
    {WizardStep::CopyFiles, kResultSucceeded, WizardStep::Finish},
};

// The maintenance page's Next is decided by InstallMode (NextMaintenanceStep).
constexpr Transition kMaintenanceTable[] = {
    {WizardStep::Features, kResultNext, WizardStep::StartCopy},
    {WizardStep::Features, kResultBack, WizardStep::Maintenance},
    {WizardStep::StartCopy, kResultNext, WizardStep::CopyFiles},
    {WizardStep::StartCopy, kResultBack, WizardStep::Features},
    {WizardStep::CopyFiles, kResultSucceeded, WizardStep::Finish},
};

template <size_t N>
WizardStep Lookup(const Transition (&table)[N], WizardStep shown, int result) {
    // The finish and error pages end the flow whatever they return. Otherwise the first row
    // matching both the page and its result wins, and no match, Cancel for example, leads to
    // Error.
    if (shown == WizardStep::Finish || shown == WizardStep::Error) return WizardStep::End;
    for (const Transition& row : table) {
        if (row.Shown == shown && row.Result == result) return row.Next;
    }
    return WizardStep::Error;
}

// Steps that RunWizardStep hands to RunPage as dialogs; any other step without its own case there
// returns kResultCancel.
bool IsPage(WizardStep step) {
    switch (step) {
    case WizardStep::Welcome:
    case WizardStep::License:
    case WizardStep::Features:
    case WizardStep::StartCopy:
    case WizardStep::Maintenance:
    case WizardStep::CopyFiles:
    case WizardStep::Finish:
    case WizardStep::Error: return true;
    default: return false;
    }
}
}  // namespace

WizardStep NextInstallStep(WizardStep shown, int result) { return Lookup(kInstallTable, shown, result); }

WizardStep NextMaintenanceStep(WizardStep shown, int result, InstallMode mode) {
    // The maintenance page has no table rows. Repair goes straight to copying and Remove to the
    // removal step, while any other mode, such as Modify, goes through the feature page.
    if (shown == WizardStep::Maintenance) {
        if (result != kResultNext) return WizardStep::Error;
        if (mode == InstallMode::Repair) return WizardStep::CopyFiles;
        if (mode == InstallMode::Remove) return WizardStep::RemoveProduct;
        return WizardStep::Features;
    }
    return Lookup(kMaintenanceTable, shown, result);
}

void RunInstallFlowWith(const WizardStepRunner& run) {
    WizardStep step = WizardStep::Welcome;
    while (step != WizardStep::End) {
        int result = run(step);
        step = NextInstallStep(step, result);
    }
}

namespace {
// Removal after a Yes: the product's uninstaller takes over; no page follows.
void RemoveProductStep(const WizardStepRunner& run) {
    if (run(WizardStep::RemoveProduct) == 0) run(WizardStep::UninstallFailedNotice);
}
}  // namespace

void RunMaintenanceFlowWith(const WizardStepRunner& run, WizardSession& session, bool runningFromInstalledCopy) {
    // From the installed copy the maintenance page is skipped. Any answer but Yes shows the error
    // page, and the flow ends.
    if (runningFromInstalledCopy) {
        session.Choices.Mode = InstallMode::Remove;
        if (run(WizardStep::QuickRemovalQuestion) == IDYES) {
            RemoveProductStep(run);
        } else {
            run(WizardStep::Error);
        }
        return;
    }
    WizardStep step = WizardStep::Maintenance;
    while (step != WizardStep::End) {
        // RemoveProduct is handled outside the table, so the flow ends after the removal or its
        // failure notice without another page.
        if (step == WizardStep::RemoveProduct) {
            RemoveProductStep(run);
            return;
        }
        int result = run(step);
        step = NextMaintenanceStep(step, result, session.Choices.Mode);
    }
}

bool IsRunningFromInstalledCopy(const std::wstring& setupFolder) {
    std::wstring logFile = setupFolder + L"\\install.log";
    // A "Msi" folder rules out the installed copy before the log is searched for.
    if (PathExists(setupFolder + L"\\Msi")) return false;
    WIN32_FIND_DATAW data;
    // The find handle only shows that the log exists; unique_hfind closes it on return.
    unique_hfind find(FindFirstFileW(logFile.c_str(), &data));
    return static_cast<bool>(find);
}

namespace {

// The finish page, then what the plan leaves for after it: a new
// installation's configuration tool with the workspace chosen there.
int RunFinishPage(WizardSession& session) {
    const int result = RunPage(WizardStep::Finish, session);
    ScreenMessages screen;
    // Runs only when the session has a plan, and only after the page has closed, so the workspace
    // choice made on the page is the one applied.
    if (session.Plan) ApplyAfterFinish(*session.Plan, session.Choices.Classic, screen);
    return result;
}

}  // namespace

int RunWizardStep(WizardStep step, WizardSession& session) {
    ScreenMessages screen;
    switch (step) {
    case WizardStep::QuickRemovalQuestion: {
        Message question = TextMessage(Text::UninstallQuestion);
        question.Caption = session.Product().ProductName;
        question.Style = MB_YESNO;
        // The box is MB_YESNO, so its result is IDYES or IDNO.
        return ShowMessage(question);
    }
    case WizardStep::RemoveProduct: return RemoveInstallation(RemovalRequestOf(session), screen) ? 1 : 0;
    case WizardStep::UninstallFailedNotice: ShowMessage(TextMessage(Text::UninstallFailed)); return 0;
    case WizardStep::Finish: return RunFinishPage(session);
    default: break;
    }
    return IsPage(step) ? RunPage(step, session) : kResultCancel;
}

void RunInstallFlow(const SetupRequest& start) {
    WizardSession session(start);
    // The lambda holds the session by reference, which stays valid because the flow returns before
    // the session is destroyed.
    RunInstallFlowWith([&session](WizardStep step) { return RunWizardStep(step, session); });
}

void RunMaintenanceFlow(const SetupRequest& start) {
    WizardSession session(start);
    RunMaintenanceFlowWith([&session](WizardStep step) { return RunWizardStep(step, session); }, session,
                           IsRunningFromInstalledCopy(start.SetupFolder));
}
