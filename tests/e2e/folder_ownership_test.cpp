// Only the installation this machine registered is installed over or
// removed, with the real Setup.exe on a copy of the sample medium: a folder
// holding a crafted install.log (whose records name files, a shortcut and
// registry keys of others), a user's folder with another program's
// install.log, pelm.exe or PUninstall, a copy or backup of the installation,
// a second folder while the product is installed. Each is refused before
// anything changes, with and without a product registered elsewhere, and
// everything the crafted records name survives.
#include <gtest/gtest.h>

#include <functional>

#include "tests/e2e/ownership_fixture.h"

namespace {

using namespace ownership;
using namespace wizard_e2e;

std::wstring ForeignContent(const std::wstring& folder) {
    return folder + L" is not empty and holds no installation of this product. Setup installs only into an empty "
                    L"folder or into the product's own folder.";
}
std::wstring InstalledElsewhere(const std::wstring& registered, const std::wstring& folder) {
    return L"Pelmora 2016 is installed in " + registered + L". Setup installs it again only into that folder; to "
                                                           L"install it into " + folder + L", remove it first.";
}
std::wstring NothingInstalled(const std::wstring& folder) {
    return L"Pelmora 2016 is not installed on this computer, so " + folder + L" is not removed. Nothing was changed.";
}
std::wstring NotTheInstalledFolder(const std::wstring& folder, const std::wstring& registered) {
    return folder + L" is not the folder in which Pelmora 2016 is installed (" + registered +
           L"). Setup removes only the installed product. Nothing was changed.";
}

// A folder the setup must leave alone, and how it is filled.
struct FolderCase {
    const char* Name;
    std::function<void(const std::wstring& folder, const Victims& victims, const WizardMedium& medium)> Fill;
};

// A user's folder: the user's own files, and one file of another program.
FolderCase UserFolderWith(const char* name, const wchar_t* file) {
    return {name, [file](const std::wstring& folder, const Victims&, const WizardMedium&) {
                WriteFileBytes(folder + L"\\thesis.docx", "the user's thesis");
                WriteFileBytes(folder + L"\\Setup.ini", "[SETUP]\r\nuser=own settings\r\n");
                WriteFileBytes(folder + L"\\" + file, "another program's file");
            }};
}

const FolderCase kFolders[] = {
    {"crafted install.log",
     [](const std::wstring& folder, const Victims& victims, const WizardMedium&) {
         WriteFileBytes(folder + L"\\install.log", victims.CraftedLog());
     }},
    {"crafted install.log with an uninstaller and a library",
     [](const std::wstring& folder, const Victims& victims, const WizardMedium& medium) {
         WriteFileBytes(folder + L"\\install.log", victims.CraftedLog());
         CopyFileW(medium.File(L"PUninstall.exe").c_str(), (folder + L"\\PUninstall").c_str(), FALSE);
         CopyFileW(medium.File(L"IntallerRes.dll").c_str(), (folder + L"\\IntallerRes.dll").c_str(), FALSE);
     }},
    UserFolderWith("user folder with another program's install.log", L"install.log"),
    UserFolderWith("user folder with a pelm.exe", L"pelm.exe"),
    UserFolderWith("user folder with a PUninstall", L"PUninstall"),
};

class FolderOwnership : public testing::Test {
protected:
    WizardMedium m_medium;  // cleans the product up before and after
    Victims m_victims;
    ScratchFolder m_place{L"ownership"};
    ScratchFolder m_temp{L"ownership tmp"};
    const std::wstring m_log = m_place / L"setup.log";

    driver::RunResult Run(const std::wstring& arguments, DWORD timeoutMs = 240000) {
        driver::RunOptions options;
        options.TimeoutMs = timeoutMs;
        options.Descendants = true;
        options.Start.ExtraEnvironment = {L"TMP=" + m_temp.Path() + L"\\"};
        return driver::RunAnswering(m_medium.SetupCommand() + L" " + arguments + L" LOG=\"" + m_log + L"\"", options);
    }
    driver::RunResult Install(const std::wstring& folder) { return Run(L"quiet=1 TARGETDIR=\"" + folder + L"\""); }
    driver::RunResult Remove(const std::wstring& folder) { return Run(L"Uninstall=1 TARGETDIR=\"" + folder + L"\""); }

    // A run refused with `text` before any change: the folder as it was, the
    // product's traces as they were, nothing in the temporary folder, the
    // victims all there, the reason in the log.
    void ExpectRefused(const driver::RunResult& run, const std::wstring& folder, const std::wstring& text) {
        const Traces before = m_traces;
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes[0].Text, text);
        EXPECT_EQ(TakeSnapshot(folder), m_snapshot) << Names(TakeSnapshot(folder));
        EXPECT_EQ(ObserveTraces(), before) << Describe(ObserveTraces());
        EXPECT_TRUE(TakeSnapshot(m_temp.Path()).empty()) << Names(TakeSnapshot(m_temp.Path()));
        EXPECT_TRUE(m_victims.Gone().empty()) << Joined(m_victims.Gone());
        EXPECT_NE(ReadFileBytes(m_log).find(NarrowUtf8(text)), std::string::npos) << "not in the log";
    }
    void Remember(const std::wstring& folder) {
        m_snapshot = TakeSnapshot(folder);
        m_traces = ObserveTraces();
    }

    // Every folder of the table, installed into and removed; `install` and
    // `remove` give the refusal each must show.
    void ExpectEveryFolderRefused(const std::function<std::wstring(const std::wstring&)>& install,
                                  const std::function<std::wstring(const std::wstring&)>& remove) {
        for (const FolderCase& c : kFolders) {
            SCOPED_TRACE(c.Name);
            ScratchFolder folder{L"owned by nobody"};
            c.Fill(folder.Path(), m_victims, m_medium);
            Remember(folder.Path());
            ExpectRefused(Install(folder.Path()), folder.Path(), install(folder.Path()));
            ExpectRefused(Remove(folder.Path()), folder.Path(), remove(folder.Path()));
        }
    }

    Snapshot m_snapshot;
    Traces m_traces;
};

TEST_F(FolderOwnership, WhileNothingIsRegisteredNoUsedFolderIsInstalledIntoOrRemoved) {
    ExpectEveryFolderRefused(ForeignContent, NothingInstalled);
    EXPECT_EQ(ObserveTraces(), Traces{});
}

TEST_F(FolderOwnership, WhileInstalledOnlyTheRegisteredFolderIsInstalledIntoOrRemoved) {
    const std::wstring installed = m_medium.Target();
    driver::RunResult install = Install(installed);
    ASSERT_TRUE(install.Exited);
    ASSERT_EQ(install.ExitCode, 0u);
    ASSERT_EQ(ObserveTraces(), InstalledIn(installed)) << Describe(ObserveTraces());

    ExpectEveryFolderRefused([&](const std::wstring& folder) { return InstalledElsewhere(installed, folder); },
                             [&](const std::wstring& folder) { return NotTheInstalledFolder(folder, installed); });

    // A copy and a backup of the real installation: the same files, not the
    // registered folder.
    const std::wstring copy = m_place / L"PT\\real";
    const std::wstring backup = m_place / L"Backup\\Pelmora 2016";
    for (const std::wstring& folder : {copy, backup}) {
        SCOPED_TRACE(NarrowUtf8(folder));
        std::vector<std::wstring> created;
        ASSERT_TRUE(standin::CreateFolderChain(folder, created));
        for (const auto& [path, bytes] : TakeSnapshot(installed)) {
            if (bytes == "<folder>") CreateDirectoryW((folder + path).c_str(), nullptr);
            else WriteFileBytes(folder + path, bytes);
        }
        Remember(folder);
        ExpectRefused(Remove(folder), folder, NotTheInstalledFolder(folder, installed));
        ExpectRefused(Install(folder), folder, InstalledElsewhere(installed, folder));
    }
    // A second folder, new or empty, while the product is installed.
    const std::wstring second = m_place / L"PT\\B";
    Remember(second);
    ExpectRefused(Install(second), second, InstalledElsewhere(installed, second));
    EXPECT_FALSE(FileExists(second));
    CreateDirectoryW(second.c_str(), nullptr);
    Remember(second);
    ExpectRefused(Install(second), second, InstalledElsewhere(installed, second));

    // Another spelling of the registered folder is the registered folder: a reinstall.
    driver::RunResult again = Install(ToLower(installed) + L"\\");
    ASSERT_TRUE(again.Exited);
    EXPECT_EQ(again.ExitCode, 0u);
    EXPECT_EQ(ObserveTraces(), InstalledIn(installed)) << Describe(ObserveTraces());

    // The original is intact and still removable; the backup is left as it was.
    const Snapshot backupBefore = TakeSnapshot(backup);
    driver::RunResult removal = Remove(installed);
    ASSERT_TRUE(removal.Exited);
    EXPECT_EQ(removal.ExitCode, 0u);
    EXPECT_EQ(ObserveTraces(), Traces{}) << Describe(ObserveTraces());
    EXPECT_FALSE(FileExists(installed));
    EXPECT_EQ(TakeSnapshot(backup), backupBefore);
    EXPECT_TRUE(m_victims.Gone().empty()) << Joined(m_victims.Gone());
}

// The folder pages decide by the same identity. The wizard installs when the
// entry has no "Platfrom" (start-up finds nothing installed), yet its
// InstallLocation registers the folder: only that one is accepted, and any
// other is refused naming it.
TEST_F(FolderOwnership, TheFolderPagesAcceptOnlyTheRegisteredFolderAndNameIt) {
    const std::wstring registered = m_medium.Target();
    std::vector<std::wstring> created;
    ASSERT_TRUE(standin::CreateFolderChain(registered, created));
    WriteFileBytes(registered + L"\\pelm.exe", "installed");
    standin::WriteMachineString(kUninstallKey, L"InstallLocation", registered);
    const std::wstring other = m_place / L"Other";

    WizardRun run(m_medium.SetupCommand(), m_medium.Folder());
    HWND welcome = run.WaitPage(kWelcome, 60000);
    ASSERT_TRUE(welcome);
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, other);
    driver::ClickButton(welcome, IDC_WELCOME_NEXT);
    EXPECT_EQ(run.AnswerBox(IDOK).Text, InstalledElsewhere(registered, other));
    EXPECT_FALSE(run.WaitGone(welcome, 500)) << "the refusal left the Welcome page";

    driver::ClickButton(welcome, IDC_WELCOME_FEATURES);
    HWND features = run.WaitPage(kFeatures);
    ASSERT_TRUE(features);
    driver::SetControlText(features, IDC_FEATURE_FOLDER, other);
    driver::ClickButton(features, IDC_NEXT);
    EXPECT_EQ(run.AnswerBox(IDOK).Text, InstalledElsewhere(registered, other));
    EXPECT_FALSE(run.WaitGone(features, 500)) << "the refusal left the feature page";
    driver::SetControlText(features, IDC_FEATURE_FOLDER, registered);
    driver::ClickButton(features, IDC_NEXT);
    HWND welcome2 = run.WaitPage(kWelcome, 20000, welcome);
    ASSERT_TRUE(welcome2);

    // The registered folder, used as it is, goes on.
    driver::ClickButton(welcome2, IDC_WELCOME_NEXT);
    HWND license = run.WaitPage(kLicense);
    ASSERT_TRUE(license) << "the registered folder was refused";
    driver::ClickButton(license, 2);
    HWND error = run.WaitPage(kError);
    ASSERT_TRUE(error);
    driver::ClickButton(error, IDC_NEXT);
    EXPECT_TRUE(run.WaitExit(20000));
    EXPECT_FALSE(FileExists(other));
    EXPECT_TRUE(m_victims.Gone().empty()) << Joined(m_victims.Gone());
}

}  // namespace
