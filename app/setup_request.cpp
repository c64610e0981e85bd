/*
 * Settles the run's road and request at start-up. ChooseRoad decides from the parsed key=value map
 * and whether the product is installed. ResolveSetupRequest fills a SetupRequest from the medium's
 * Setup.ini and the registered installation, and lets command-line values override them only on
 * the roads that use them.
 */
#include "app/setup_request.h"

#include <cwchar>

Road ChooseRoad(const CommandLineMap& map, bool installed) {
    bool silent = false;
    if (!map.empty()) {
        auto quiet = map.find(kKeyQuiet);
        // A non-empty map with no quiet key is silent as well, so quiet=1 and quiet=yes are both
        // silent.
        silent = quiet == map.end() || quiet->second != L"0";
    }
    if (!silent) return installed ? Road::MaintenanceFlow : Road::InstallFlow;
    auto uninstall = map.find(kKeyUninstall);
    if (uninstall != map.end() && uninstall->second == L"1") return Road::SilentUninstall;
    return Road::SilentInstall;
}

bool IsSilent(Road road) { return road == Road::SilentInstall || road == Road::SilentUninstall; }

SetupRequest ResolveSetupRequest(const CommandLine& commandLine, const std::wstring& setupFolder, SetupIni medium,
                                 bool is64BitSystem, const InstalledProduct& installed) {
    SetupRequest request;
    request.RoadTaken = ChooseRoad(commandLine.Map, installed.Installed);
    request.SetupFolder = setupFolder;
    request.Is64BitSystem = is64BitSystem;
    request.Installed = installed;
    request.TargetDir = installed.Installed ? installed.Location : medium.TargetDir;
    request.Num = medium.Num;
    const bool silent = IsSilent(request.RoadTaken);
    // TARGETDIR counts only on a silent road, so an interactive run keeps the registered or
    // Setup.ini folder.
    if (const std::wstring* target = commandLine.Find(kKeyTargetDir); target && silent) {
        request.TargetDir = TargetDirFromCommandLine(*target);
    }
    if (const std::wstring* num = commandLine.Find(kKeyNum); num && request.RoadTaken == Road::SilentInstall) {
        // _wtoi gives 0 for text that is not a number, so NUM=abc stores 0.
        request.Num = _wtoi(num->c_str());
    }
    if (const std::wstring* log = commandLine.Find(kKeyLog)) request.Log = UnquotedValue(*log);
    request.Unattended = IsUnattendedRun(commandLine.Map);
    const std::wstring* plan = commandLine.Find(kKeyPlan);
    request.PlanOnly = plan && *plan == L"1";
    // Moved only after every read of medium above, which would otherwise see an emptied value.
    request.Medium = std::move(medium);
    return request;
}
