/*
 * Maps each wizard step to its page class and runs that page modally, so the flow sees every page
 * as a step with an integer result. The start-copy and error pages take no session; every other
 * page gets the same session to read and settle.
 */
#include "wizard/pages.h"

#include "wizard/complete_error_dlg.h"
#include "wizard/copy_files_dlg.h"
#include "wizard/feature_dlg.h"
#include "wizard/finish_dlg.h"
#include "wizard/license_dlg.h"
#include "wizard/page_ids.h"
#include "wizard/start_copy_dlg.h"
#include "wizard/welcome_dlg.h"
#include "wizard/welcome_maint_dlg.h"

namespace {
// A page that cannot be created (-1: its template is missing) counts as Cancel.
template <class Page, class... Arguments>
int RunModal(Arguments&... arguments) {
    // The page holds the session by reference and is destroyed when this call returns, so anything
    // it settles stays in the caller's session.
    Page page(arguments...);
    // The result is the value the page passed to EndDialog, for example kResultNext or
    // kResultCancel.
    return static_cast<int>(page.DoModal());
}
}  // namespace

int RunPage(WizardStep page, WizardSession& session) {
    switch (page) {
    case WizardStep::Welcome: return RunModal<CPelmWelcomeDlg>(session);
    case WizardStep::License: return RunModal<CPelmLicenseDlg>(session);
    case WizardStep::Features: return RunModal<CPelmFeatureDlg>(session);
    case WizardStep::StartCopy: return RunModal<CPelmStartCopyDlg>();
    case WizardStep::Maintenance: return RunModal<CPelmWelcomeMaintDlg>(session);
    case WizardStep::CopyFiles: return RunModal<CPelmCopyFilesDlg>(session);
    case WizardStep::Finish: return RunModal<CPelmFinishDlg>(session);
    case WizardStep::Error: return RunModal<CPelmCompleteErrorDlg>();
    // A step with no page here ends as if Cancel had been chosen.
    default: return kResultCancel;
    }
}
