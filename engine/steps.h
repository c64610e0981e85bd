// What each action of a plan does (engine/plan.h), one step at a time.
#pragma once
#include <optional>

#include "app/message.h"
#include "engine/install_log.h"
#include "engine/install_request.h"
#include "engine/msi_runner.h"
#include "engine/plan.h"

struct StepResult {
    bool Succeeded = false;
    bool RestartNeeded = false;
    std::optional<Message> Shown;  // what the user is told of the step, before anything else happens
};

// Runs the steps of one request. Windows Installer's own questions go to `sink`.
class StepRunner {
public:
    StepRunner(const InstallRequest& request, MessageSink& sink);

    StepResult Run(const PlanStep& step);

private:
    StepResult WriteSetupRecord();
    StepResult CopySetupFiles(const std::wstring& setupFolder);
    StepResult RecordChoices(const std::wstring& installedSetupIni);
    StepResult RegisterThumbnail(const std::wstring& sharedCopy);
    StepResult RegisterInstallation();
    StepResult ApplyWorkspaceChoice(const std::wstring& tool);

    const InstallRequest& m_request;
    InstallLog m_log;
    MsiRunner m_msi;
};
