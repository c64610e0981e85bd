#include "wizard/folder_choice.h"

#include <windows.h>

#include "app/folder_rules.h"
#include "app/registered_installation.h"
#include "app/setup_state.h"
#include "framework/win_app.h"

bool AcceptFolderForInstallation(const std::wstring& folder) {
    std::wstring offending;
    const FolderRefusal refusal = CheckFolderForInstallation(folder, ReadRegisteredInstallation(State()), offending);
    if (refusal == FolderRefusal::None) return true;
    FrameworkMessageBox(InstallFolderRefusalMessage(refusal, folder, offending), MB_OK);
    return false;
}
