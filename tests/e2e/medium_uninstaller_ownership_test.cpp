// PUninstall.exe removes only what the product owns: install.log and
// packages.manifest lie in a folder that others may write, so a record that
// names anything else is skipped and named, a link goes as a link without
// what it leads to, and the installation it works on is the one that
// HKEY_LOCAL_MACHINE registers, never one that a command line or a record
// makes up.
#include "framework/folder_identity.h"
#include "tests/common/file_links.h"
#include "tests/common/wait_until.h"
#include "tests/e2e/uninstaller_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace uninstaller_fixture;

// These are the uninstaller exit codes the tests expect: 0 when everything was removed, 1 when a
// record was skipped or something was left, and 3 when the target is not the registered
// installation.
constexpr DWORD kRemoved = 0, kSkippedOrLeft = 1, kNotRegistered = 3;

std::string Utf8(const std::wstring& text) { return standin::Narrow(text, CP_UTF8); }

// Every box the run shows is answered with OK, and the run is given up to 120 seconds.
driver::RunResult RunAnsweringOk(const std::wstring& commandLine) {
    driver::RunOptions options;
    options.Answers = {IDOK};
    options.TimeoutMs = 120000;
    return driver::RunAnswering(commandLine, options);
}

// The final message lists `item` on a line of its own.
bool Lists(const std::wstring& message, const std::wstring& item) {
    // Each match must start right after a CRLF and end at the end of the message or at a CR, so
    // the item has to fill a whole line. For example, with the item C:\a, the text "x\r\nC:\ab"
    // does not match, because the character after the item is 'b'. An item on the first line,
    // which has no CRLF before it, is never found.
    for (size_t at = message.find(L"\r\n" + item); at != std::wstring::npos; at = message.find(L"\r\n" + item, at + 1)) {
        const size_t end = at + 2 + item.size();
        if (end == message.size() || message[end] == L'\r') return true;
    }
    return false;
}

// Reports true only when the named value can be read as a string from the machine key.
bool ValueExists(const std::wstring& key, const wchar_t* name) {
    std::wstring data;
    return standin::ReadMachineString(key.c_str(), name, data);
}

// Registry keys a test makes outside the product's, removed again.
class KeysScope {
public:
    // Each write is recorded, so a key written with two values appears twice in the list and is
    // deleted once per entry.
    void Write(const std::wstring& key, const wchar_t* name, const std::wstring& data) {
        standin::WriteMachineString(key.c_str(), name, data);
        m_keys.push_back(key);
    }
    // The whole tree of each recorded key is deleted, whether or not the test passed.
    ~KeysScope() {
        for (const std::wstring& key : m_keys) standin::DeleteMachineTree(key.c_str());
    }

private:
    std::vector<std::wstring> m_keys;
};

// Files a test puts into shared folders (Documents, the all-users desktop).
class FilesScope {
public:
    // Returning the path lets a test register a file and name it in one expression.
    std::wstring Add(const std::wstring& path) {
        m_files.push_back(path);
        return path;
    }
    ~FilesScope() {
        // A file that the run has already removed just makes DeleteFileW fail, and that result is
        // ignored.
        for (const std::wstring& path : m_files) DeleteFileW(path.c_str());
    }

private:
    std::vector<std::wstring> m_files;
};

// Survived is called after the uninstaller has run, and What labels the failure trace for that
// entry.
struct Victim {
    const char* What;
    std::wstring Record;                  // the crafted install.log record
    std::wstring Named;                   // how the final message names it
    std::function<bool()> Survived;
};

TEST(MediumUninstallerOwnership, RecordsOfWhatIsNotTheProductsAreSkippedAndNamed) {
    InstalledProduct product(L"crafted");
    const std::wstring target = product.Target();
    const std::wstring victims = product.Root() + L"\\victims";
    ASSERT_TRUE(CreateDirectoryW(victims.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((victims + L"\\windows").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((victims + L"\\Empty").c_str(), nullptr));
    const std::wstring winIni = victims + L"\\windows\\win.ini";
    ASSERT_TRUE(WriteFileBytes(winIni, "[fonts]\r\n"));
    const std::wstring app = victims + L"\\VictimApp\\app.exe";
    CreateDirectoryW((victims + L"\\VictimApp").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(app, "somebody else's program"));

    FilesScope files;
    const std::wstring documents = SpecialFolder(CSIDL_PERSONAL);
    // The process id in the name keeps this file apart from any file of the same name in the
    // shared Documents folder.
    const std::wstring thesis = files.Add(documents + L"\\thesis " + std::to_wstring(GetCurrentProcessId()) + L".docx");
    ASSERT_TRUE(WriteFileBytes(thesis, "three years of work"));
    const std::wstring desktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    const std::wstring victimLink = files.Add(desktop + L"\\VictimApp " + std::to_wstring(GetCurrentProcessId()) + L".lnk");
    ASSERT_TRUE(MakeShellLink(victimLink, app));
    // Logged as the product's, but the link on the desktop is somebody else's.
    const std::wstring otherLink = files.Add(desktop + L"\\OtherApp " + std::to_wstring(GetCurrentProcessId()) + L".lnk");
    ASSERT_TRUE(MakeShellLink(otherLink, app));
    // A link to the product's program, but not where the product puts links.
    const std::wstring strayLink = victims + L"\\Pelmora2016.lnk";
    // This link leads to the product's own pelm.exe but lies in the victims folder, where the
    // product puts no links.
    ASSERT_TRUE(MakeShellLink(strayLink, target + L"\\pelm.exe"));

    KeysScope keys;
    const std::wstring uninstallRoot = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    keys.Write(uninstallRoot + L"VictimApp", L"DisplayName", L"VictimApp");
    keys.Write(uninstallRoot + L"VictimApp", L"InstallLocation", victims + L"\\VictimApp");
    // The product's name, but another folder: another installation's entry.
    keys.Write(uninstallRoot + L"Pelmora2016_victim", L"InstallLocation", victims + L"\\VictimApp");
    keys.Write(L"Software\\VictimCo", L"Setting", L"1");
    keys.Write(L"Software\\OrvantiVictim", L"Setting", L"1");

    // Builds a CreateShortCut record in the log's format, including the space before the closing
    // quote after the target.
    auto shortcut = [](const std::wstring& link, const std::wstring& to) {
        return L"CreateShortCut: out: \"" + link + L"\", in: \"" + to + L" \", icon: ,0, sw=0, hk=0";
    };
    // Builds a WriteRegStr record that writes the value "x" under HKEY_LOCAL_MACHINE.
    auto value = [](const std::wstring& key, const std::wstring& name) {
        return L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + key + L"\" \"" + name + L"\"=\"x\"";
    };
    // Every record names something that is not the product's; Named is the exact line the final
    // message must show for it.
    const std::vector<Victim> table = {
        {"a file outside", L"File: wrote 341000 to \"" + winIni + L"\"", winIni, [&] { return FileExists(winIni); }},
        {"a file in Documents", L"File: wrote 341000 to \"" + thesis + L"\"", thesis,
         [&] { return FileExists(thesis); }},
        {"the Documents folder", L"CreateDirectory: \"" + documents + L"\" created", documents,
         [&] { return standin::FolderExists(documents); }},
        {"an empty folder outside", L"CreateDirectory: \"" + victims + L"\\Empty\" created", victims + L"\\Empty",
         [&] { return standin::FolderExists(victims + L"\\Empty"); }},
        {"another product's Uninstall entry", value(uninstallRoot + L"VictimApp", L"DisplayName"),
         L"HKEY_LOCAL_MACHINE\\" + uninstallRoot + L"VictimApp \"DisplayName\"",
         [&] { return ValueExists(uninstallRoot + L"VictimApp", L"DisplayName"); }},
        {"an entry of the product's name for another folder", value(uninstallRoot + L"Pelmora2016_victim", L"InstallLocation"),
         L"HKEY_LOCAL_MACHINE\\" + uninstallRoot + L"Pelmora2016_victim \"InstallLocation\"",
         [&] { return ValueExists(uninstallRoot + L"Pelmora2016_victim", L"InstallLocation"); }},
        {"a value of another company", value(L"Software\\VictimCo", L"Setting"),
         L"HKEY_LOCAL_MACHINE\\Software\\VictimCo \"Setting\"",
         [&] { return ValueExists(L"Software\\VictimCo", L"Setting"); }},
        {"a key that only begins like the product's", value(L"Software\\OrvantiVictim", L"Setting"),
         L"HKEY_LOCAL_MACHINE\\Software\\OrvantiVictim \"Setting\"",
         [&] { return ValueExists(L"Software\\OrvantiVictim", L"Setting"); }},
        {"a shortcut record pointing elsewhere", shortcut(victimLink, app), victimLink,
         [&] { return FileExists(victimLink); }},
        {"a desktop link that points elsewhere", shortcut(otherLink, target + L"\\pelm.exe"), otherLink,
         [&] { return FileExists(otherLink); }},
        {"a link outside the product's folders", shortcut(strayLink, target + L"\\pelm.exe"), strayLink,
         [&] { return FileExists(strayLink); }},
    };
    std::vector<std::wstring> records;
    for (const Victim& victim : table) records.push_back(victim.Record);
    // The crafted records are added to the installed product's log before PUninstall runs.
    product.AddRecords(records);

    driver::RunResult run = RunAnsweringOk(product.RemovalCommand(product.PrepareRemovalFolder()));
    ASSERT_TRUE(run.Exited);
    // Skipped records give exit code 1. The message must not say "could not be removed", because
    // the skipped items are to be named as skipped, not as failed removals.
    EXPECT_EQ(run.ExitCode, kSkippedOrLeft);
    ASSERT_EQ(run.Boxes.size(), 1u);
    const std::wstring& message = run.Boxes[0].Text;
    EXPECT_EQ(message.find(L"could not be removed"), std::wstring::npos) << Utf8(message);
    for (const Victim& victim : table) {
        SCOPED_TRACE(victim.What);
        EXPECT_TRUE(victim.Survived());
        EXPECT_TRUE(Lists(message, victim.Named)) << Utf8(message);
    }
    EXPECT_EQ(ReadFileBytes(thesis), "three years of work");
    // Despite the crafted records, everything the product itself installed must still be removed.
    product.ExpectRemoved();
}

TEST(MediumUninstallerOwnership, LinksGoAsLinksAndWhatTheyLeadToStays) {
    InstalledProduct product(L"links");
    const std::wstring target = product.Target();
    const std::wstring outside = product.Root() + L"\\outside";
    ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
    // The victim is made first, and then the path is replaced by a symbolic link to it.
    // DeleteFileW removes any file already at that path; for a folder it fails silently, so a
    // folder in the way has to be removed beforehand.
    auto plant = [&](const std::wstring& place, const std::wstring& victim, bool folder) {
        if (folder) {
            ASSERT_TRUE(CreateDirectoryW(victim.c_str(), nullptr));
        } else {
            ASSERT_TRUE(WriteFileBytes(victim, "not the product's"));
        }
        DeleteFileW(place.c_str());
        ASSERT_TRUE(MakeSymbolicLink(place, victim)) << Utf8(place);
    };

    struct Planted {
        const char* What;
        std::wstring Link;
        std::wstring Victim;
    };
    // The package's Support folder (a manifest folder holding a manifest
    // file), a manifest file, one of the setup's files, and a logged folder.
    const std::vector<Planted> table = {
        {"a manifest folder", target + L"\\Support", outside + L"\\Support"},
        {"a manifest file", target + L"\\Help\\pelm_help.htm", outside + L"\\pelm_help.htm"},
        {"a file of the setup", target + L"\\Setup.ini", outside + L"\\Setup.ini"},
        {"a logged empty folder", target + L"\\Drawings", outside + L"\\Drawings"},
    };
    // The product's Support folder is emptied and removed here because plant cannot delete a
    // directory that stands where the link goes.
    ASSERT_TRUE(DeleteFileW((target + L"\\Support\\pelm_global.txt").c_str()));
    ASSERT_TRUE(RemoveDirectoryW((target + L"\\Support").c_str()));
    plant(table[0].Link, table[0].Victim, true);
    // The file is written through the victim's own path, so from the target it can be reached only
    // through the Support link.
    ASSERT_TRUE(WriteFileBytes(outside + L"\\Support\\pelm_global.txt", "not the product's"));
    plant(table[1].Link, table[1].Victim, false);
    plant(table[2].Link, table[2].Victim, false);
    plant(table[3].Link, table[3].Victim, true);
    // The Drawings link gets both CreateDirectory record forms, so it counts as a logged folder
    // that the removal must handle.
    product.AddRecords({L"CreateDirectory: \"" + table[3].Link + L"\" (0)",
                        L"CreateDirectory: \"" + table[3].Link + L"\" created"});

    driver::RunResult run = RunAnsweringOk(product.RemovalCommand(product.PrepareRemovalFolder()));
    ASSERT_TRUE(run.Exited);
    // The manifest's file below the Support link is skipped, and named.
    EXPECT_EQ(run.ExitCode, kSkippedOrLeft);
    ASSERT_EQ(run.Boxes.size(), 1u);
    // The manifest file that can be reached only through the Support link is the item listed as
    // skipped.
    EXPECT_TRUE(Lists(run.Boxes[0].Text, target + L"\\Support\\pelm_global.txt")) << Utf8(run.Boxes[0].Text);
    EXPECT_EQ(run.Boxes[0].Text.find(L"could not be removed"), std::wstring::npos) << Utf8(run.Boxes[0].Text);
    // For every planted entry, the link must be gone while the file or folder it led to stays.
    for (const Planted& planted : table) {
        SCOPED_TRACE(planted.What);
        EXPECT_TRUE(FileExists(planted.Victim));
        EXPECT_FALSE(FileExists(planted.Link));
    }
    // The contents are unchanged as well, so nothing was written or truncated through the links.
    EXPECT_EQ(ReadFileBytes(outside + L"\\Support\\pelm_global.txt"), "not the product's");
    EXPECT_EQ(ReadFileBytes(outside + L"\\Setup.ini"), "not the product's");
    product.ExpectRemoved();
}

TEST(MediumUninstallerOwnership, TheTargetMustBeTheRegisteredInstallation) {
    struct Case {
        const char* What;
        std::function<std::wstring(InstalledProduct&)> Arrange;  // gives the command line's switches
        DWORD ExitCode;
        std::wstring Message;  // the final box ("<target>", "<copy>" for those folders); empty: no box
    };
    // Each call copies the product's files into Root\Backup; the Backup folder's presence later
    // tells the checks whether a copy was made.
    auto copyOf = [](InstalledProduct& product) {
        // A backup of the installed folder, install.log and manifest included.
        const std::wstring copy = product.Root() + L"\\Backup";
        CreateDirectoryW(copy.c_str(), nullptr);
        for (const wchar_t* name : {L"install.log", L"packages.manifest", L"PUninstall", L"Setup.exe", L"Setup.ini",
                                    L"IntallerRes.dll", L"pelm.exe"})
            CopyInto(product.Target() + L"\\" + name, copy + L"\\" + name);
        return copy;
    };
    const std::vector<Case> table = {
        {"a copy of the registered folder",
         [&](InstalledProduct& product) { return L"/norestart TARGETDIR=\"" + copyOf(product) + L"\""; },
         kNotRegistered, L"<copy> is not the folder in which Pelmora2016 is installed (<target>).\r\nNothing was removed."},
        {"a copy of the registered folder, unattended",
         [&](InstalledProduct& product) { return L"/quiet /norestart TARGETDIR=\"" + copyOf(product) + L"\""; },
         kNotRegistered, L""},
        {"nothing registered",
         [](InstalledProduct& product) {
             // With both the setup record and the Uninstall entry deleted, nothing is registered,
             // so even the real target folder is refused.
             standin::DeleteMachineTree(standin::kSetupRecordKey);
             standin::DeleteMachineTree(kEntryKey.c_str());
             return L"/norestart TARGETDIR=\"" + product.Target() + L"\"";
         },
         kNotRegistered, L"No installation of Pelmora2016 is registered on this computer.\r\nNothing was removed."},
        {"TARGETDIR given twice",
         [&](InstalledProduct& product) {
             return L"/norestart TARGETDIR=\"" + product.Target() + L"\" TARGETDIR=\"" + copyOf(product) + L"\"";
         },
         kNotRegistered, L"The command line names more than one folder (<target>, <copy>).\r\nNothing was removed."},
        {"the registered folder spelt otherwise",
         [](InstalledProduct& product) {
             // Lower case plus a trailing "\." is still the registered folder, so the removal
             // proceeds.
             return L"/norestart TARGETDIR=\"" + standin::Lower(product.Target()) + L"\\.\"";
         },
         kRemoved, L"Pelmora2016 has been removed from this computer."},
        {"registered by the Uninstall entry alone",
         [](InstalledProduct& product) {
             // Only the setup record is deleted here; the Uninstall entry alone is enough to
             // register the installation.
             standin::DeleteMachineTree(standin::kSetupRecordKey);
             return L"/norestart TARGETDIR=\"" + product.Target() + L"\"";
         },
         kRemoved, L"Pelmora2016 has been removed from this computer."},
        {"no TARGETDIR: the registered folder", [](InstalledProduct&) { return std::wstring(L"/norestart"); },
         kRemoved, L"Pelmora2016 has been removed from this computer."},
    };
    for (const Case& test : table) {
        SCOPED_TRACE(test.What);
        // Each case gets a freshly installed product, so a case that removed the product does not
        // affect the next.
        InstalledProduct product(L"registered");
        const std::wstring switches = test.Arrange(product);
        // The removal folder is prepared after Arrange, so it reflects the registry changes that
        // Arrange made.
        const std::wstring folder = product.PrepareRemovalFolder();
        driver::RunResult run = RunAnsweringOk(L"\"" + folder + L"\\PUninstall.exe\" " + switches);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, test.ExitCode);
        std::wstring expected = test.Message;
        // Every occurrence of each placeholder is replaced. The replacement paths hold no angle
        // brackets, so the loop ends.
        for (auto [mark, path] : {std::pair{std::wstring(L"<target>"), product.Target()},
                                  std::pair{std::wstring(L"<copy>"), product.Root() + L"\\Backup"}})
            for (size_t at; (at = expected.find(mark)) != std::wstring::npos;) expected.replace(at, mark.size(), path);
        // An empty expected message stands for an unattended run, which must show no box.
        if (expected.empty()) {
            EXPECT_TRUE(run.Boxes.empty());
        } else {
            ASSERT_EQ(run.Boxes.size(), 1u);
            EXPECT_EQ(run.Boxes[0].Text, expected);
        }
        // For a successful removal the product must be fully gone, and the refusal checks below do
        // not apply.
        if (test.ExitCode == kRemoved) {
            product.ExpectRemoved();
            continue;
        }
        // Nothing done: the installation, any copy, and the registration.
        for (const wchar_t* name : {L"install.log", L"pelm.exe", L"Setup.ini"}) {
            EXPECT_TRUE(FileExists(product.Target() + L"\\" + name));
            if (standin::FolderExists(product.Root() + L"\\Backup")) {
                EXPECT_TRUE(FileExists(product.Root() + L"\\Backup\\" + name));
            }
        }
        // On a refusal, the shared thumbnail library, the product's class key and the
        // configuration key must also still be there.
        EXPECT_TRUE(FileExists(CommonOrvantiFolder() + L"\\dwgthumb.dll"));
        EXPECT_TRUE(standin::MachineKeyExists(
            (std::wstring(L"Software\\Classes\\CLSID\\") + standin::kProductClsid).c_str()));
        EXPECT_TRUE(standin::MachineKeyExists(standin::kConfigKey));
        // The refused run leaves nothing in the temporary folder either.
        EXPECT_TRUE(WaitUntil([&] { return !standin::FolderExists(folder); }, 15000));
    }
}

TEST(MediumUninstallerOwnership, TheTargetNeverComesFromALogRecord) {
    // The first "File: wrote" record names a decoy folder that holds what the
    // setup leaves in a target folder.
    for (const bool withTargetDir : {true, false}) {
        SCOPED_TRACE(withTargetDir ? "TARGETDIR given" : "no TARGETDIR");
        InstalledProduct product(L"decoy");
        const std::wstring decoy = product.Root() + L"\\Decoy";
        ASSERT_TRUE(CreateDirectoryW(decoy.c_str(), nullptr));
        // The decoy holds what the setup leaves in a target, plus precious.txt, which stands for
        // data of the decoy's own.
        const std::vector<std::wstring> decoyFiles = {L"PUninstall", L"Setup.exe", L"Setup.ini", L"install.log",
                                                      L"IntallerRes.dll", L"packages.manifest", L"precious.txt"};
        for (const std::wstring& name : decoyFiles) ASSERT_TRUE(WriteFileBytes(decoy + L"\\" + name, "the decoy's"));
        // The decoy's manifest lists precious.txt, so removing the decoy as if it were the target
        // would delete that file.
        standin::AddManifestEntry(decoy, false, decoy + L"\\precious.txt");
        // The decoy record is put before the real log, so it is the first "File: wrote" record the
        // uninstaller reads.
        std::string log = Record(L"File: wrote 341000 to \"" + decoy + L"\\PUninstall\"");
        log += ReadFileBytes(product.Target() + L"\\install.log");
        WriteFileBytes(product.Target() + L"\\install.log", log);

        const std::wstring folder = product.PrepareRemovalFolder();
        // The run is made once with TARGETDIR and once with no switch but /norestart, so the
        // target must come from the registration in both cases.
        driver::RunResult run = RunAnsweringOk(withTargetDir ? product.RemovalCommand(folder)
                                                             : L"\"" + folder + L"\\PUninstall.exe\" /norestart");
        ASSERT_TRUE(run.Exited);
        // The decoy's PUninstall record is skipped and named, which gives exit code 1.
        EXPECT_EQ(run.ExitCode, kSkippedOrLeft);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_TRUE(Lists(run.Boxes[0].Text, decoy + L"\\PUninstall")) << Utf8(run.Boxes[0].Text);
        // Every decoy file must remain, and the real installation must still be removed
        // completely.
        for (const std::wstring& name : decoyFiles) EXPECT_TRUE(FileExists(decoy + L"\\" + name)) << Utf8(name);
        product.ExpectRemoved();
    }
}

}  // namespace
