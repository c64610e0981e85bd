// What the engine reads of the machine and the medium before it plans or
// changes anything. Nothing here changes anything or shows anything.
#pragma once
#include <optional>
#include <string>

#include "app/message.h"

struct MachineFacts {
    // The Windows Installer update runs only when its programmatic identifier
    // does not resolve to a class.
    bool WindowsInstallerRegistered = true;
    // The 32-bit Common Files folder, where the shared thumbnail component
    // goes; empty when Windows names none.
    std::wstring CommonFilesFolder;
};

MachineFacts DetectMachine();

// The medium must hold the uninstaller that removal and rollback need:
// otherwise "File :'<folder>\PUninstall.exe' does not exist!".
std::optional<Message> CheckMediumUninstaller(const std::wstring& setupFolder);

// The medium's IntallerRes.dll must be usable (app/library_check): the
// installed product, its uninstaller and the rollback read it. Otherwise what
// is wrong with it, naming it.
std::optional<Message> CheckMediumLibrary(const std::wstring& setupFolder);
