// What one installation is asked to do, handed to the engine by value: the
// wizard's choices (wizard/wizard_session) or the silent road's start-up
// request (engine/silent_install). Nothing in the engine changes it.
#pragma once
#include <string>
#include <vector>

#include "app/setup_ini.h"

// The maintenance page's three choices; a new installation is Install.
enum class InstallMode { Install, Modify, Repair, Remove };

// Who asked: the plan differs a little between the two (engine/plan.h).
enum class InstallRoad { Wizard, Silent };

struct InstallRequest {
    InstallRoad Road = InstallRoad::Silent;
    InstallMode Mode = InstallMode::Install;
    std::wstring SetupFolder;   // the medium (or the installed copy, for Modify and Repair)
    std::wstring TargetDir;     // the installation folder, without trailing backslash
    ProductInfo Product;
    bool Is64BitSystem = false;
    std::vector<FeatureRecord> Features;  // Check 1: installed by this run
    int Num = 1;
    int Classic = 0;            // the workspace choice (0: modern, else classic)
};
