// An installed product for the tests of the medium's uninstaller, built by
// hand as the setup leaves it, and the folder from which removal starts the
// uninstaller.
#pragma once
#include "tests/e2e/medium_fixture.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace uninstaller_fixture {

// The fixture's "Uninstall" entry: the product's name (Text::ProductName
// of the library), an underscore and a language of its own.
inline const std::wstring kEntryName = L"Pelmora2016_medium_test";
inline const std::wstring kEntryKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kEntryName;
// Name of its desktop link and of its folder below Start-menu programs\Orvanti.
inline const std::wstring kShortcutName = L"Pelmora2016 medium test";

inline std::string Record(const std::wstring& text) { return "\r\r\n" + standin::Narrow(text, CP_ACP); }

inline bool CopyInto(const std::wstring& source, const std::wstring& destination) {
    return CopyFileW(source.c_str(), destination.c_str(), FALSE) != 0;
}

inline std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

inline std::wstring CommonOrvantiFolder() { return SpecialFolder(CSIDL_PROGRAM_FILES_COMMONX86) + L"\\Orvanti"; }

// A real shell link, as the setup saves it.
inline bool MakeShellLink(const std::wstring& linkFile, const std::wstring& target) {
    HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        link->SetPath(target.c_str());
        link->SetWorkingDirectory(standin::ParentFolder(target).c_str());
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            saved = SUCCEEDED(file->Save(linkFile.c_str(), TRUE));
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(initialised)) CoUninitialize();
    return saved;
}

// The deletions waiting for the next restart (PendingFileRenameOperations):
// the paths, without their "\??\" prefix, in the order they were registered.
inline std::vector<std::wstring> PendingDeletions() {
    std::vector<std::wstring> paths;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return paths;
    DWORD type = 0, size = 0;
    std::wstring data;
    if (RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        data.resize(size / sizeof(wchar_t) + 1);
        RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size);
        data.resize(size / sizeof(wchar_t));
    }
    RegCloseKey(key);
    std::vector<std::wstring> strings;
    for (size_t start = 0; start < data.size();) {
        size_t end = data.find(L'\0', start);
        if (end == std::wstring::npos) end = data.size();
        strings.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    for (size_t i = 0; i + 1 < strings.size(); i += 2)
        if (strings[i + 1].empty() && strings[i].rfind(L"\\??\\", 0) == 0) paths.push_back(strings[i].substr(4));
    return paths;
}

inline bool NamesPath(const std::vector<std::wstring>& paths, const std::wstring& path) {
    for (const std::wstring& candidate : paths)
        if (standin::Lower(candidate) == standin::Lower(path)) return true;
    return false;
}

// A folder as removal makes it for the uninstaller: "PUninstall.<16 hex
// digits>" directly below the temporary folder.
inline std::wstring NewRemovalFolder() {
    static unsigned counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    swprintf(name, 64, L"PUninstall.%08lX%08X", GetCurrentProcessId(), GetTickCount() ^ (++counter << 20));
    std::wstring folder = std::wstring(temp) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// A product installed into <scratch>\Orvanti\Pelmora 2016 as an interactive
// installation leaves it: the setup's files and two packages' payload in the
// target folder, a desktop link and Start-menu links, the "Uninstall" entry,
// the setup record, the configuration key, the shared thumbnail server, the
// product's COM class, and an install.log holding every record form.
class InstalledProduct {
public:
    explicit InstalledProduct(const std::wstring& hint = L"uninst")
        : m_root(hint), m_target(m_root / L"Orvanti\\Pelmora 2016"), m_record(m_target) {
        m_desktopLink = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + kShortcutName + L".lnk";
        m_programsCompany = SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\Orvanti";
        m_programs = m_programsCompany + L"\\" + kShortcutName;

        std::string log;
        auto createFolder = [&](const std::wstring& folder) {
            if (standin::FolderExists(folder)) return false;
            CreateDirectoryW(folder.c_str(), nullptr);
            log += Record(L"CreateDirectory: \"" + folder + L"\" (0)");
            log += Record(L"CreateDirectory: \"" + folder + L"\" created");
            return true;
        };
        createFolder(m_root / L"Orvanti");
        createFolder(m_target);
        for (const wchar_t* package : {L"pelm_global.exe", L"pelm_help.exe"})
            RunCommand(L"\"" + MediumFile(std::wstring(L"files\\") + package) + L"\" -passive -norestart");
        // The packages found the folder there and logged nothing.
        log = ReadFileBytes(m_target + L"\\install.log") + log;
        for (const wchar_t* name : {L"Setup.exe", L"IntallerRes.dll", L"Setup.ini"})
            CopyInto(MediumFile(name), m_target + L"\\" + name);
        CopyInto(MediumFile(L"PUninstall.exe"), m_target + L"\\PUninstall");

        const std::wstring common = CommonOrvantiFolder();
        m_createdCommon = createFolder(common);
        CopyInto(m_target + L"\\dwgthumb.dll", common + L"\\dwgthumb.dll");
        RunCommand(L"regsvr32 /s \"" + common + L"\\dwgthumb.dll\"");
        RunCommand(L"\"" + m_target + L"\\pelm.exe\" -Regserver -nologo");

        const std::vector<std::pair<std::wstring, std::wstring>> values = {
            {L"DisplayName", L"Pelmora2016"},       {L"InstallLocation", m_target},
            {L"DisplayIcon", m_target + L"\\pelm.exe"}, {L"UninstallString", L"\"" + m_target + L"\\setup.exe\""},
            {L"Platfrom", L"x86"},                  {L"Publisher", L"Orvanti Company"},
            {L"HelpLink", L"http://www.orvanti.example/"},
        };
        for (const auto& [name, data] : values) {
            standin::WriteMachineString(kEntryKey.c_str(), name.c_str(), data);
            log += Record(L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + kEntryKey + L"\" \"" + name + L"\"=\"" +
                          (name == L"UninstallString" ? m_target + L"\\setup.exe" : data) + L"\"");
        }
        log += Record(L"WriteRegDWORD: \"HKEY_LOCAL_MACHINE\\" + kEntryKey + L"\" \"Version\"=\"56\"");

        auto shortcut = [&](const std::wstring& link, const std::wstring& target) {
            MakeShellLink(link, target);
            log += Record(L"CreateShortCut: out: \"" + link + L"\", in: \"" + target + L" \", icon: ,0, sw=0, hk=0");
        };
        shortcut(m_desktopLink, m_target + L"\\pelm.exe");
        m_createdProgramsCompany = createFolder(m_programsCompany);
        createFolder(m_programs);
        shortcut(m_programs + L"\\Pelmora2016.lnk", m_target + L"\\pelm.exe");
        shortcut(m_programs + L"\\Uninstall Pelmora 2016.lnk", m_target + L"\\setup.exe");
        shortcut(m_programs + L"\\Website.lnk", m_target + L"\\Website.url");
        log += Record(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"PUninstall\"");
        log += Record(L"File: wrote 341000 to \"" + m_target + L"\\PUninstall\"");
        WriteFileBytes(m_target + L"\\install.log", log);

        standin::WriteMachineString(standin::kConfigKey, L"lang", L"en-us");
    }

    // What a failed test may have left outside the scratch folder.
    ~InstalledProduct() {
        DeleteFileW(m_desktopLink.c_str());
        RemoveTree(m_programs);
        if (m_createdProgramsCompany) RemoveDirectoryW(m_programsCompany.c_str());
        standin::DeleteMachineTree(kEntryKey.c_str());
        for (const std::wstring& folder : m_removalFolders) RemoveTree(folder);
    }
    InstalledProduct(const InstalledProduct&) = delete;
    InstalledProduct& operator=(const InstalledProduct&) = delete;

    // Appends records to the target's install.log (before PrepareRemovalFolder).
    void AddRecords(const std::vector<std::wstring>& texts) {
        std::string records;
        for (const std::wstring& text : texts) records += Record(text);
        standin::AppendToFile(m_target + L"\\install.log", records);
    }

    // The folder of its own below the temporary folder with the uninstaller
    // and its two files, as removal makes it.
    std::wstring PrepareRemovalFolder() {
        const std::wstring folder = NewRemovalFolder();
        m_removalFolders.push_back(folder);
        CopyInto(m_target + L"\\PUninstall", folder + L"\\PUninstall.exe");
        CopyInto(m_target + L"\\install.log", folder + L"\\install.log");
        CopyInto(m_target + L"\\IntallerRes.dll", folder + L"\\IntallerRes.dll");
        return folder;
    }

    // The uninstaller's command line as removal gives it.
    std::wstring RemovalCommand(const std::wstring& folder, const std::wstring& switches = L"/norestart") const {
        return L"\"" + folder + L"\\PUninstall.exe\" " + switches + L" TARGETDIR=\"" + m_target + L"\"";
    }

    // Nothing of the product is there any more.
    void ExpectRemoved() const {
        EXPECT_FALSE(standin::FolderExists(m_target));
        EXPECT_FALSE(standin::FolderExists(m_root / L"Orvanti"));
        EXPECT_FALSE(FileExists(m_desktopLink));
        EXPECT_FALSE(standin::FolderExists(m_programs));
        if (m_createdProgramsCompany) {
            EXPECT_FALSE(standin::FolderExists(m_programsCompany));
        }
        EXPECT_FALSE(standin::MachineKeyExists(kEntryKey.c_str()));
        EXPECT_FALSE(standin::MachineKeyExists(standin::kSetupRecordKey));
        EXPECT_FALSE(standin::MachineKeyExists(standin::kProductKey));
        EXPECT_FALSE(FileExists(CommonOrvantiFolder() + L"\\dwgthumb.dll"));
        if (m_createdCommon) {
            EXPECT_FALSE(standin::FolderExists(CommonOrvantiFolder()));
        }
        EXPECT_FALSE(standin::MachineKeyExists(
            (std::wstring(L"Software\\Classes\\CLSID\\") + standin::kThumbnailClsid).c_str()));
        EXPECT_FALSE(standin::MachineKeyExists(
            (std::wstring(L"Software\\Classes\\CLSID\\") + standin::kProductClsid).c_str()));
    }

    // All of the product is still there.
    void ExpectUntouched() const {
        for (const wchar_t* file : {L"pelm.exe", L"Setup.exe", L"Setup.ini", L"PUninstall", L"install.log",
                                    L"packages.manifest", L"Support\\pelm_global.txt", L"Help\\pelm_help.htm"})
            EXPECT_TRUE(FileExists(m_target + L"\\" + file)) << standin::Narrow(file, CP_UTF8);
        EXPECT_TRUE(FileExists(m_desktopLink));
        EXPECT_TRUE(FileExists(m_programs + L"\\Pelmora2016.lnk"));
        EXPECT_TRUE(standin::MachineKeyExists(kEntryKey.c_str()));
        EXPECT_TRUE(standin::MachineKeyExists(standin::kSetupRecordKey));
        EXPECT_TRUE(standin::MachineKeyExists(standin::kConfigKey));
        EXPECT_TRUE(FileExists(CommonOrvantiFolder() + L"\\dwgthumb.dll"));
        EXPECT_TRUE(standin::MachineKeyExists(
            (std::wstring(L"Software\\Classes\\CLSID\\") + standin::kProductClsid).c_str()));
    }

    const std::wstring& Target() const { return m_target; }
    const std::wstring& Root() const { return m_root.Path(); }
    SetupRecordScope& SetupRecord() { return m_record; }

private:
    ScratchFolder m_root;
    std::wstring m_target;
    SetupRecordScope m_record;
    std::wstring m_desktopLink, m_programsCompany, m_programs;
    bool m_createdCommon = false, m_createdProgramsCompany = false;
    std::vector<std::wstring> m_removalFolders;
};

}  // namespace uninstaller_fixture
