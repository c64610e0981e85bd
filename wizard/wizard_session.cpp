/*
 * Builds the wizard session from the start-up request and turns the session's settled choices into
 * the engine's install and removal requests.
 */
#include "wizard/wizard_session.h"

WizardSession::WizardSession(const SetupRequest& start) : Start(start) {
    Choices.TargetDir = start.TargetDir;
    // An installed product starts in Remove, which the maintenance page then shows as chosen. A
    // fresh install starts in Install.
    Choices.Mode = start.Installed.Installed ? InstallMode::Remove : InstallMode::Install;
    Choices.Features = start.Medium.Features;
    Choices.Classic = start.Medium.Classic;
}

InstallRequest InstallRequestOf(const WizardSession& session) {
    InstallRequest request;
    request.Road = InstallRoad::Wizard;
    request.Mode = session.Choices.Mode;
    request.SetupFolder = session.Start.SetupFolder;
    request.TargetDir = session.Choices.TargetDir;
    request.Product = session.Product();
    request.Is64BitSystem = session.Start.Is64BitSystem;
    request.Features = session.Choices.Features;
    request.Num = session.Start.Num;
    request.Classic = session.Choices.Classic;
    return request;
}

RemovalRequest RemovalRequestOf(const WizardSession& session) {
    // A removal from the wizard does not wait (RemovalWait::No) and carries the start request's
    // unattended flag.
    return RemovalRequest{session.Product(), session.Choices.TargetDir, session.Start.SetupFolder, RemovalWait::No,
                          session.Start.Unattended};
}
