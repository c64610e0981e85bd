#include "medium/uninstaller/temporary_copy.h"

#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "medium/common/standin.h"

#include <windows.h>

#include <cwctype>
#include <vector>

namespace {

const wchar_t kSessionManagerKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kPendingOperations[] = L"PendingFileRenameOperations";
const wchar_t kFolderPrefix[] = L"puninstall.";
constexpr size_t kHexDigits = 16;

// Files before the folder: at the restart a folder goes only when it is empty.
std::vector<std::wstring> CopyPaths(const std::wstring& folder) {
    return {folder + L"\\PUninstall.exe", folder + L"\\install.log", folder + L"\\IntallerRes.dll", folder};
}

std::wstring TemporaryFolder() {
    wchar_t temp[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return L"";
    return std::wstring(temp, length);
}

// The value is a list of pairs: "\??\<path>" and where it goes, empty for a
// deletion. Read as all its strings, empty ones included.
std::vector<std::wstring> ReadStrings(HKEY key) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, kPendingOperations, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ)
        return {};
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, kPendingOperations, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    data.resize(size / sizeof(wchar_t));
    // The list ends with an extra terminator, which is no string of a pair.
    if (data.size() >= 2 && data[data.size() - 1] == L'\0' && data[data.size() - 2] == L'\0') data.pop_back();
    std::vector<std::wstring> strings;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find(L'\0', start);
        if (end == std::wstring::npos) end = data.size();
        strings.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return strings;
}

}  // namespace

bool IsRemovalCopyFolder(const std::wstring& folder) {
    const std::wstring temp = TemporaryFolder();
    const std::wstring parent = standin::ParentFolder(folder);
    if (temp.empty() || parent.empty() || !SameFolder(parent, temp)) return false;
    const std::wstring name = standin::Lower(folder.substr(parent.size() + 1));
    const size_t prefix = std::size(kFolderPrefix) - 1;
    if (name.size() != prefix + kHexDigits || name.compare(0, prefix, kFolderPrefix) != 0) return false;
    for (size_t i = prefix; i < name.size(); ++i)
        if (!std::iswxdigit(name[i])) return false;
    return true;
}

void ScheduleDeletionAtRestart(const std::wstring& folder) {
    for (const std::wstring& path : CopyPaths(folder))
        MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void WithdrawDeletionAtRestart(const std::wstring& folder) {
    unique_hkey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.put()) !=
        ERROR_SUCCESS)
        return;
    const std::vector<std::wstring> strings = ReadStrings(key.get());
    const std::vector<std::wstring> ours = CopyPaths(folder);
    std::wstring kept;
    bool withdrawn = false;
    for (size_t i = 0; i + 1 < strings.size(); i += 2) {
        bool isOurs = false;
        for (const std::wstring& path : ours)
            isOurs = isOurs || (strings[i + 1].empty() && standin::Lower(strings[i]) == standin::Lower(L"\\??\\" + path));
        if (isOurs) {
            withdrawn = true;
            continue;
        }
        kept += strings[i] + L'\0' + strings[i + 1] + L'\0';
    }
    if (!withdrawn) return;
    if (kept.empty()) {
        RegDeleteValueW(key.get(), kPendingOperations);
        return;
    }
    kept += L'\0';
    RegSetValueExW(key.get(), kPendingOperations, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kept.data()),
                   static_cast<DWORD>(kept.size() * sizeof(wchar_t)));
}

// A running program cannot delete its own file: a hidden command interpreter
// deletes it and the folder once it has ended (it retries for up to half a
// minute, about once a second). The blank before the closing parenthesis keeps
// the command interpreter from reading ")" as part of the redirection's file name.
void DeleteRemovalCopy(const std::wstring& folder) {
    DeleteFileW((folder + L"\\" + standin::kInstallLogName).c_str());
    DeleteFileW((folder + L"\\IntallerRes.dll").c_str());
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::wstring self = standin::OwnPath();
    std::wstring commandLine = L"\"" + std::wstring(system) + L"\\cmd.exe\" /d /q /c for /l %i in (1,1,30) do @if exist \"" +
                               self + L"\" (ping -n 2 127.0.0.1 >nul & del /f /q \"" + self + L"\" 2>nul & rd \"" +
                               folder + L"\" 2>nul )";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, system,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
