// What one run of the wizard knows: the start-up request it began from, and
// what its pages have settled so far (the folder, the agreement, the
// features, the mode, the workspace choice). The flow owns the session and
// hands it to each page; a page reads and settles only what it shows. When
// the progress page opens, the choices become the engine's request; the plan
// made of it stays here for the step after the finish page.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/setup_ini.h"
#include "app/setup_request.h"
#include "engine/install_request.h"
#include "engine/plan.h"
#include "engine/removal.h"

struct WizardChoices {
    std::wstring TargetDir;             // as the folder pages settled it
    InstallMode Mode = InstallMode::Install;
    bool AgreementAccepted = false;
    std::vector<FeatureRecord> Features;  // Check as chosen (or, in Modify and Repair, as installed)
    int Classic = 0;                    // the workspace choice
};

struct WizardSession {
    // Starts from the request: its folder, Setup.ini's features and
    // workspace; the maintenance page opens on Remove when the product is installed.
    explicit WizardSession(const SetupRequest& start);

    const SetupRequest& Start;
    WizardChoices Choices;
    std::optional<InstallPlan> Plan;   // made when the progress page opened
    bool RestartNeeded = false;        // the job's last notice said so

    const ProductInfo& Product() const { return Start.Medium.Product; }
};

// The engine's requests for what the pages settled.
InstallRequest InstallRequestOf(const WizardSession& session);
RemovalRequest RemovalRequestOf(const WizardSession& session);
