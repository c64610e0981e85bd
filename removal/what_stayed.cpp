/*
 * Reports what an installation left behind after a removal or rollback: the setup record and
 * Uninstall registry keys, and whatever remains in the installation folder. LogWhatStayed joins
 * the items into one log line. Files named like the administrator's diagnostic log are skipped
 * when that log lies in the folder, so the log itself never counts as left behind.
 */
#include "removal/what_stayed.h"

#include <windows.h>

#include "app/diagnostic_log.h"
#include "app/registered_installation.h"
#include "app/setup_record.h"
#include "app/setup_state.h"
#include "app/uninstall_entry.h"
#include "framework/handles.h"
#include "framework/strings.h"

namespace {

// The entries of `folder`, the administrator's LOG files aside; `more` counts
// those beyond kNamedEntries.
std::vector<std::wstring> EntriesOf(const std::wstring& folder, size_t& more) {
    std::vector<std::wstring> names;
    more = 0;
    const bool logHere = DiagnosticLogLiesIn(folder);
    WIN32_FIND_DATAW data;
    unique_hfind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        // Such names are skipped only when the log lies in this folder; a directory with such a
        // name still counts.
        if (logHere && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsDiagnosticLogName(name)) continue;
        // Each entry past kNamedEntries only raises `more`, so the line stays short however full
        // the folder is.
        if (names.size() < kNamedEntries) {
            names.push_back(name);
        } else {
            ++more;
        }
    } while (FindNextFileW(find.get(), &data));
    return names;
}

}  // namespace

std::vector<std::wstring> WhatStayed(const std::wstring& folder) {
    std::vector<std::wstring> stayed;
    if (MachineKeyExists(kSetupRecordKey)) stayed.push_back(L"the setup record HKLM\\" + TrimRight(kSetupRecordKey, L'\\'));
    if (MachineKeyExists(UninstallKeyPath())) stayed.push_back(L"the Uninstall entry HKLM\\" + UninstallKeyPath());
    // No folder, or one that ContentOf reports as New, yields only the registry items.
    if (folder.empty() || ContentOf(folder) == FolderContent::New) return stayed;
    size_t more = 0;
    std::vector<std::wstring> names = EntriesOf(folder, more);
    if (names.empty()) {
        // Kept only by the administrator's log: nothing of the installation.
        if (!DiagnosticLogLiesIn(folder)) stayed.push_back(L"the empty folder " + folder);
        return stayed;
    }
    std::wstring list;
    for (const std::wstring& name : names) list += (list.empty() ? L"" : L", ") + name;
    // For example, names a and b with more = 2 give "a, b and 2 more".
    if (more > 0) list += L" and " + DecimalText(static_cast<long long>(more)) + L" more";
    stayed.push_back(L"the folder " + folder + L" with " + list);
    return stayed;
}

void LogWhatStayed(const std::wstring& what, const std::wstring& folder) {
    std::vector<std::wstring> stayed = WhatStayed(folder);
    if (stayed.empty()) {
        LogEvent(what + L" left nothing of the installation");
        return;
    }
    std::wstring text;
    // Items are joined with "; " because a folder item already uses ", " between its names.
    for (const std::wstring& item : stayed) text += (text.empty() ? L"" : L"; ") + item;
    LogEvent(what + L" left: " + text);
}
