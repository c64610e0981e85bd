// The product's "Uninstall" entry, its shortcuts, and their install.log records.
#pragma once
#include <optional>
#include <string>

#include "app/message.h"
#include "engine/install_log.h"
#include "engine/install_request.h"

enum class ShortcutFolder {
    Desktop = 0,   // all users' desktop
    Programs = 2,  // all users' Start-menu programs\<company>\<product>
};

// Writes the Uninstall entry for the request's product and folder, its eight
// log records, the five shortcuts and the two records of the uninstaller
// copy. A key that cannot be opened or created writes nothing and gives the
// message to tell (Text::RegistryCreateFailed).
std::optional<Message> RegisterInstallation(const InstallRequest& request, const InstallLog& log);

// Saves "<folder>\<name>.lnk" pointing to `targetFile`, with the target's
// folder as working directory (the Programs folder below the product's
// company and name). True when the file was saved (and logged).
bool CreateShortcut(const std::wstring& name, const std::wstring& targetFile, ShortcutFolder folder,
                    const ProductInfo& product, const InstallLog& log);
