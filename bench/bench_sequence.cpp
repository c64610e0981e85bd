// The yardstick for a silent installation: starts the command lines of a list
// one after another and waits for each, as the setup's runners do, and does
// nothing else. A line is either a command line, or
//   msi <path>         installed through Windows Installer without user interface
//   record <folder>    the setup record's target folder (the packages read it)
//
//   bench_sequence.exe <list file, UTF-8>
#include <windows.h>

#include <msi.h>

#include <string>
#include <vector>

namespace {

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::vector<std::wstring> ReadLines(const wchar_t* path) {
    std::vector<std::wstring> lines;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(Widen(line));
        start = end + 1;
    }
    return lines;
}

bool RunAndWait(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        return false;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

void WriteRecord(const std::wstring& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Orvanti\\Pelmora\\Pelmora_Setup", 0, nullptr, 0,
                        KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    RegSetValueExW(key, L"path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    int failures = 0;
    for (const std::wstring& line : ReadLines(argv[1])) {
        if (line.rfind(L"record ", 0) == 0) {
            WriteRecord(line.substr(7));
        } else if (line.rfind(L"msi ", 0) == 0) {
            // As the setup runs its packages.
            MsiSetInternalUI(static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY), nullptr);
            if (MsiInstallProductW(line.substr(4).c_str(), nullptr) != ERROR_SUCCESS) ++failures;
        } else if (!RunAndWait(line)) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
