// What start-up settles once for the whole run, from the command line,
// Setup.ini and the registered installation: the road it takes and the
// request every road gets by value. Nothing changes it afterwards.
#pragma once
#include <string>

#include "app/command_line.h"
#include "app/setup_ini.h"
#include "app/startup_checks.h"

enum class Road {
    InstallFlow,       // interactive, product not installed
    MaintenanceFlow,   // interactive, product installed
    SilentInstall,     // key=value pairs, quiet not "0"
    SilentUninstall,   // silent with Uninstall=1, whatever is installed
};

// An empty map is interactive; otherwise the run is silent unless quiet is
// exactly "0". A silent run with Uninstall exactly "1" removes the product.
Road ChooseRoad(const CommandLineMap& map, bool installed);

struct SetupRequest {
    Road RoadTaken = Road::InstallFlow;
    std::wstring SetupFolder;   // the running setup's folder: the medium, or the installed copy
    SetupIni Medium;            // Setup.ini as read
    bool Is64BitSystem = false;
    InstalledProduct Installed;
    // The folder a road starts from: on the silent roads TARGETDIR (without
    // quotes and trailing backslashes) when given; else the installed
    // product's folder as registered; else Setup.ini's.
    std::wstring TargetDir;
    int Num = 1;                // the silent installation's NUM= when given, else Setup.ini's
    std::wstring Log;           // the last LOG= (without quotes), or empty
    bool Unattended = false;    // SUPPRESSMSGBOXES=1
    bool PlanOnly = false;      // PLAN=1 (the wizard refuses it: only a silent run prints the plan)
};

SetupRequest ResolveSetupRequest(const CommandLine& commandLine, const std::wstring& setupFolder, SetupIni medium,
                                 bool is64BitSystem, const InstalledProduct& installed);

// Whether the road runs without pages.
bool IsSilent(Road road);
