/*
 * Checks what a removal or rollback left of an installation and writes it as one diagnostic log
 * line. WhatStayed gathers the texts, and LogWhatStayed joins them.
 */
#include "engine/what_stayed.h"

#include "app/diagnostic_log.h"
#include "app/registered_installation.h"
#include "app/setup_record.h"
#include "app/uninstall_entry.h"
#include "framework/strings.h"

std::vector<std::wstring> WhatStayed(const ProductInfo& product, const std::wstring& folder) {
    std::vector<std::wstring> stayed;
    // The key is shown without its trailing backslash, so the log names it as "HKLM\…" with no
    // separator at the end.
    if (MachineKeyExists(kSetupRecordKey)) stayed.push_back(L"the setup record HKLM\\" + TrimRight(kSetupRecordKey, L'\\'));
    const std::wstring entry = UninstallKeyPath(product);
    if (MachineKeyExists(entry)) stayed.push_back(L"the Uninstall entry HKLM\\" + entry);
    // An empty folder, or one kept only by the administrator's log, holds
    // nothing of the installation.
    if (!folder.empty() && ContentOf(folder) == FolderContent::NotEmpty) stayed.push_back(L"the folder " + folder);
    return stayed;
}

void LogWhatStayed(const std::wstring& what, const ProductInfo& product, const std::wstring& folder) {
    std::wstring text;
    // The first item follows ": " and each later one "; ", so two items read "left: A; B".
    for (const std::wstring& item : WhatStayed(product, folder)) text += (text.empty() ? L": " : L"; ") + item;
    LogEvent(what + (text.empty() ? L" left nothing of the installation" : L" left" + text));
}
