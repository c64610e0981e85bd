// What the end-to-end tests of the installation's identity share: the
// product's traces on the machine (setup record, "Uninstall" entry, COM class,
// Windows Installer products), things a crafted install.log names that must
// survive whatever the setup does, snapshots of folders, and a folder made
// immutable (a read-only medium) for the life of an object.
#pragma once
#include <windows.h>
#include <msi.h>
#include <shlobj.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "framework/strings.h"
#include "medium/common/standin.h"
#include "tests/common/test_paths.h"
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"
#include "tests/e2e/wizard_e2e.h"

namespace ownership {

inline constexpr DWORD kFailure = 1603;
inline constexpr wchar_t kProductClassServer[] =
    L"Software\\Classes\\CLSID\\{6E1F4A2B-3C5D-4E7F-8A9B-0C1D2E3F4A5B}\\LocalServer32";
inline constexpr wchar_t kNone[] = L"<none>";

inline std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The product's registration as a distribution system and the product see it.
struct Traces {
    std::wstring RecordPath = kNone;     // the setup record's "path"
    std::wstring EntryLocation = kNone;  // the "Uninstall" entry's InstallLocation
    bool ComClass = false;               // pelm.exe's class
    bool Companion = false;              // pelm_samples.msi, the companion package
    bool Migration = false;              // pelm_migrate.msi
    bool Shortcut = false;               // the desktop shortcut

    bool operator==(const Traces&) const = default;
};

inline Traces ObserveTraces() {
    Traces traces;
    std::wstring value;
    if (standin::MachineKeyExists(standin::kSetupRecordKey)) {
        traces.RecordPath = standin::ReadMachineString(standin::kSetupRecordKey, L"path", value) ? value : L"";
    }
    if (standin::MachineKeyExists(wizard_e2e::kUninstallKey)) {
        traces.EntryLocation = standin::ReadMachineString(wizard_e2e::kUninstallKey, L"InstallLocation", value) ? value : L"";
    }
    traces.ComClass = standin::MachineKeyExists(kProductClassServer);
    traces.Companion = MsiQueryProductStateW(standin::kCompanionProductCode) == INSTALLSTATE_DEFAULT;
    traces.Migration = MsiQueryProductStateW(standin::kMigrationProductCode) == INSTALLSTATE_DEFAULT;
    traces.Shortcut = FileExists(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Pelmora2016.lnk");
    return traces;
}

// The traces of a complete installation into `folder`.
inline Traces InstalledIn(const std::wstring& folder) {
    return {folder, folder, true, true, true, true};
}

inline std::string Describe(const Traces& traces) {
    return "record=" + NarrowUtf8(traces.RecordPath) + " entry=" + NarrowUtf8(traces.EntryLocation) +
           " class=" + std::to_string(traces.ComClass) + " companion=" + std::to_string(traces.Companion) +
           " migration=" + std::to_string(traces.Migration) + " shortcut=" + std::to_string(traces.Shortcut);
}

// For GoogleTest's messages.
inline void PrintTo(const Traces& traces, std::ostream* out) { *out << Describe(traces); }

// A folder's content: relative path -> bytes ("<folder>" for a folder).
using Snapshot = std::map<std::wstring, std::string>;

inline void AddToSnapshot(const std::wstring& root, const std::wstring& relative, Snapshot& snapshot) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((root + relative + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            snapshot[path] = "<folder>";
            AddToSnapshot(root, path, snapshot);
        } else {
            snapshot[path] = ReadFileBytes(root + path);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

inline Snapshot TakeSnapshot(const std::wstring& folder) {
    Snapshot snapshot;
    AddToSnapshot(folder, L"", snapshot);
    return snapshot;
}

inline std::string Names(const Snapshot& snapshot) {
    std::string names;
    for (const auto& [path, bytes] : snapshot) names += NarrowUtf8(path) + " ";
    return names;
}

// What a crafted install.log names: a file in a folder of somebody else's, a
// file in the user's Documents, a shortcut, another product's "Uninstall"
// entry and a value under another company's key. Made in the constructor,
// removed in the destructor.
class Victims {
public:
    Victims() {
        m_documents = SpecialFolder(CSIDL_PERSONAL) + L"\\Pelmora victim " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_documents.c_str(), nullptr);
        WriteFileBytes(m_documents + L"\\thesis.docx", "the user's thesis");
        WriteFileBytes(m_outside / L"victim.txt", "somebody else's file");
        WriteFileBytes(m_outside / L"Victim.lnk", "somebody else's shortcut");
        standin::WriteMachineString(kVictimApp, L"DisplayName", L"VictimApp");
        standin::WriteMachineString(kVictimCo, L"Setting", L"1");
    }
    ~Victims() {
        RemoveTree(m_documents);
        standin::DeleteMachineTree(kVictimApp);
        standin::DeleteMachineTree(kVictimCo);
    }
    Victims(const Victims&) = delete;
    Victims& operator=(const Victims&) = delete;

    // install.log records naming every victim, as the setup's uninstaller reads them.
    std::string CraftedLog() const {
        const std::wstring records[] = {
            L"CreateDirectory: \"" + m_outside.Path() + L"\" created",
            L"File: wrote 341000 to \"" + m_documents + L"\\PUninstall\"",
            L"File: wrote 341000 to \"" + (m_outside / L"victim.txt") + L"\"",
            L"File: wrote 341000 to \"" + m_documents + L"\\thesis.docx\"",
            L"CreateShortCut: out: \"" + (m_outside / L"Victim.lnk") + L"\", in: \"x \", icon: ,0, sw=0, hk=0",
            L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + std::wstring(kVictimApp) + L"\" \"DisplayName\"=\"VictimApp\"",
            L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + std::wstring(kVictimCo) + L"\" \"Setting\"=\"1\"",
        };
        std::string log;
        for (const std::wstring& record : records) log += "\r\r\n" + NarrowAnsi(record);
        return log;
    }

    // What is gone of them; empty when every one survived.
    std::vector<std::string> Gone() const {
        std::vector<std::string> gone;
        if (ReadFileBytes(m_documents + L"\\thesis.docx") != "the user's thesis") gone.push_back("Documents file");
        if (ReadFileBytes(m_outside / L"victim.txt") != "somebody else's file") gone.push_back("outside file");
        if (ReadFileBytes(m_outside / L"Victim.lnk") != "somebody else's shortcut") gone.push_back("shortcut");
        std::wstring value;
        if (!standin::ReadMachineString(kVictimApp, L"DisplayName", value)) gone.push_back("VictimApp entry");
        if (!standin::ReadMachineString(kVictimCo, L"Setting", value)) gone.push_back("VictimCo value");
        return gone;
    }

private:
    static constexpr wchar_t kVictimApp[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VictimApp";
    static constexpr wchar_t kVictimCo[] = L"Software\\VictimCo";
    ScratchFolder m_outside{L"victim outside"};
    std::wstring m_documents;
};

inline std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& part : parts) all += part + "; ";
    return all;
}

// A folder made immutable (chattr +i: no entry can be made, renamed or
// removed in it), as a read-only medium is, until the object ends, also when
// the test fails. Wine's start.exe runs a Unix program (/unix); its exit code
// does not come back, so a probe file tells whether the folder is immutable.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::wstring& folder) : m_folder(folder), m_unixPath(UnixPath(folder)) {
        if (m_unixPath.empty()) return;
        RunChattr(L"+i");
        m_made = WaitUntil([this] { return !Writable(); }, 5000);
    }
    // Undone whatever the probe said: a late chattr must not leave the folder immutable.
    ~ImmutableFolder() {
        if (!m_unixPath.empty()) RunChattr(L"-i");
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool Made() const { return m_made; }

private:
    static std::wstring UnixPath(const std::wstring& folder) {
        using UnixNameFn = char*(CDECL*)(LPCWSTR);
        auto unixName = reinterpret_cast<UnixNameFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        if (!unixName) return L"";
        char* name = unixName(folder.c_str());
        if (!name) return L"";
        std::wstring path = WidenUtf8(name);
        HeapFree(GetProcessHeap(), 0, name);
        return path.find(L' ') == std::wstring::npos ? path : L"";
    }
    bool Writable() const {
        const std::wstring probe = m_folder + L"\\probe.tmp";
        const bool written = WriteFileBytes(probe, "x");
        DeleteFileW(probe.c_str());
        return written;
    }
    void RunChattr(const wchar_t* flag) const {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        // The Unix program gets its arguments as written, quotes included:
        // only a path without blanks can be passed (UnixPath ensures it).
        driver::Process start = driver::Process::Start(L"\"" + std::wstring(system) + L"\\start.exe\" /wait /unix "
                                                       L"/usr/bin/chattr " + flag + L" " + m_unixPath);
        if (start.Started()) start.WaitForExit(30000);
    }

    std::wstring m_folder;
    std::wstring m_unixPath;
    bool m_made = false;
};

}  // namespace ownership
