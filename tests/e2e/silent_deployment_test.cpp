// Silent deployment as a software-distribution system does it, with the real
// Setup.exe on a copy of the sample medium: the product it installs is
// registered and detected, removal waits for the uninstaller (so a reinstall
// right after it is safe), and nothing that is not the product's is touched:
// a mistyped removal folder, somebody else's folder, a folder that cannot be
// used, a medium without its uninstaller, Setup.ini values that would change
// a command line. A silent installation that fails is rolled back.
#include <gtest/gtest.h>
#include <windows.h>
#include <msi.h>
#include <shlobj.h>

#include "app/local_text.h"
#include "framework/handles.h"
#include "framework/strings.h"
#include "medium/common/standin.h"
#include "tests/common/wait_until.h"
#include "tests/e2e/medium_fixture.h"
#include "tests/e2e/wizard_e2e.h"

namespace {

using namespace wizard_e2e;

constexpr DWORD kFailure = 1603;
constexpr DWORD kAnotherInstance = 1618;
constexpr wchar_t kProductClassServer[] =
    L"Software\\Classes\\CLSID\\{6E1F4A2B-3C5D-4E7F-8A9B-0C1D2E3F4A5B}\\LocalServer32";

std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}
std::wstring DesktopShortcut() { return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Pelmora2016.lnk"; }
std::wstring ProgramsFolder() { return SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\Orvanti\\Pelmora2016"; }

std::wstring BoxTexts(const driver::RunResult& run) {
    std::wstring texts;
    for (const auto& box : run.Boxes) texts += L"[" + box.Text + L"] ";
    return texts;
}

class SilentDeployment : public testing::Test {
protected:
    WizardMedium m_medium;  // a copy of the sample medium; cleans the product up before and after

    // Runs a command line as a distribution system does: every box answered
    // with its default (also those of the programs it starts), with a limit.
    driver::RunResult Run(const std::wstring& commandLine, DWORD timeoutMs = 240000) {
        driver::RunOptions options;
        options.TimeoutMs = timeoutMs;
        options.Descendants = true;
        return driver::RunAnswering(commandLine, options);
    }
    driver::RunResult Install() {
        return Run(m_medium.SetupCommand() + L" quiet=1 TARGETDIR=\"" + m_medium.Target() + L"\"");
    }
    driver::RunResult RemoveFromMedium() {
        return Run(m_medium.SetupCommand() + L" Uninstall=1 TARGETDIR=\"" + m_medium.Target() + L"\"");
    }

    void ExpectSucceeded(const driver::RunResult& run, const char* what) {
        ASSERT_TRUE(run.Exited) << what;
        EXPECT_EQ(run.ExitCode, 0u) << what << ": " << NarrowUtf8(BoxTexts(run));
    }
    // Only the uninstaller's own final message; no box of the setup.
    void ExpectRemoved(const driver::RunResult& run) {
        ExpectSucceeded(run, "removal");
        for (const auto& box : run.Boxes) EXPECT_EQ(box.Text, L"Pelmora2016 has been removed from this computer.");
        EXPECT_FALSE(standin::FolderExists(m_medium.Target()));
        EXPECT_FALSE(standin::MachineKeyExists(kUninstallKey));
    }
    bool ProductFilesThere() const {
        for (const wchar_t* file : {L"pelm.exe", L"install.log", L"PUninstall", L"Setup.exe", L"Support\\pelm_global.txt"})
            if (!FileExists(m_medium.Target() + L"\\" + file)) return false;
        return true;
    }
};

// --- Registration, detection, removal through the entry ------------------------------

TEST_F(SilentDeployment, RegistersTheProductThatTheNextStartSeesAndItsUninstallStringRemoves) {
    driver::RunResult install = Install();
    ExpectSucceeded(install, "installation");
    EXPECT_TRUE(install.Boxes.empty()) << NarrowUtf8(BoxTexts(install));
    const std::wstring target = m_medium.Target();

    // The entry a distribution system detects the product by.
    std::wstring value;
    ASSERT_TRUE(standin::ReadMachineString(kUninstallKey, L"InstallLocation", value));
    EXPECT_EQ(value, target);
    ASSERT_TRUE(standin::ReadMachineString(kUninstallKey, L"UninstallString", value));
    EXPECT_EQ(value, L"\"" + target + L"\\setup.exe\"");
    ASSERT_TRUE(standin::ReadMachineString(kUninstallKey, L"Platfrom", value));
    EXPECT_EQ(value, L"x86");
    ASSERT_TRUE(standin::ReadMachineString(kUninstallKey, L"DisplayName", value));
    EXPECT_EQ(value, kProductName);
    // The shortcuts, and the records that let the uninstaller take all of it away.
    EXPECT_TRUE(FileExists(DesktopShortcut()));
    EXPECT_TRUE(FileExists(ProgramsFolder() + L"\\Pelmora2016.lnk"));
    EXPECT_TRUE(FileExists(ProgramsFolder() + L"\\Uninstall Pelmora 2016.lnk"));
    std::string log = ReadFileBytes(target + L"\\install.log");
    for (const std::wstring& record :
         {L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + std::wstring(kUninstallKey) + L"\" \"UninstallString\"=\"" + target +
              L"\\setup.exe\"",
          L"CreateShortCut: out: \"" + DesktopShortcut() + L"\", in: \"" + target + L"\\pelm.exe \"",
          L"File: wrote 341000 to \"" + target + L"\\PUninstall\""}) {
        EXPECT_NE(log.find(NarrowAnsi(record)), std::string::npos) << NarrowUtf8(record);
    }

    // The next start sees the product: the maintenance page, not the welcome page.
    {
        WizardRun next(m_medium.SetupCommand());
        EXPECT_NE(next.WaitPage(kMaintenance, 60000), nullptr);
        next.KillAll();
    }

    // The entry's UninstallString with the silent key, as a distribution system
    // runs it: the installed copy cannot wait for the uninstaller (which deletes
    // it), so the uninstaller holds the setup's mutex, and a setup started while
    // it works is told that another one runs.
    ASSERT_TRUE(standin::ReadMachineString(kUninstallKey, L"UninstallString", value));
    driver::RunOptions options;
    options.TimeoutMs = 120000;
    driver::RunResult removal = driver::RunAnswering(value + L" Uninstall=1", options);
    ExpectSucceeded(removal, "removal through UninstallString");
    EXPECT_TRUE(removal.Boxes.empty()) << NarrowUtf8(BoxTexts(removal));
    // The uninstaller (interactive, as a removal without /quiet is) waits at its
    // final message: meanwhile no setup may start.
    HWND finalBox = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (DWORD id : ProcessesNamed(L"PUninstall.exe"))
                for (HWND window : driver::WindowsOfProcess(id))
                    if (driver::IsMessageBox(window)) finalBox = window;
            return finalBox != nullptr;
        },
        120000));
    driver::RunResult meanwhile = Run(m_medium.SetupCommand() + L" quiet=1 TARGETDIR=\"" + target + L"\"", 60000);
    ASSERT_TRUE(meanwhile.Exited);
    EXPECT_EQ(meanwhile.ExitCode, kAnotherInstance);
    LeftRunning uninstaller = AnswerUntilEnded(L"PUninstall.exe", 60000, 1000);
    ASSERT_TRUE(uninstaller.Ended);
    ASSERT_EQ(uninstaller.Boxes.size(), 1u);
    EXPECT_EQ(uninstaller.Boxes[0].Text, L"Pelmora2016 has been removed from this computer.");
    EXPECT_FALSE(standin::MachineKeyExists(kUninstallKey));
    EXPECT_FALSE(FileExists(DesktopShortcut()));
    EXPECT_FALSE(standin::FolderExists(ProgramsFolder()));
    // The installed Setup.exe, still ending when the uninstaller began, went too.
    EXPECT_TRUE(WaitUntil([&] { return !standin::FolderExists(target); }, 30000));
}

// --- Removal and reinstallation right after it -----------------------------------------

TEST_F(SilentDeployment, AReinstallRightAfterARemovalIsNeverUndoneByTheLateUninstaller) {
    ExpectSucceeded(Install(), "first installation");
    // Installing over the product's own folder stays allowed.
    driver::RunResult again = Install();
    ExpectSucceeded(again, "installation over the installed product");
    EXPECT_TRUE(again.Boxes.empty()) << NarrowUtf8(BoxTexts(again));
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectRemoved(RemoveFromMedium());
        driver::RunResult reinstall = Install();
        ExpectSucceeded(reinstall, "reinstallation");
        EXPECT_TRUE(ProductFilesThere());
        // An uninstaller still at work would be deleting these now.
        EXPECT_FALSE(WaitUntil([&] { return !ProductFilesThere(); }, 3000));
        EXPECT_TRUE(standin::MachineKeyExists(kUninstallKey));
    }
    ExpectRemoved(RemoveFromMedium());
}

TEST_F(SilentDeployment, AMistypedRemovalFolderChangesNothing) {
    ExpectSucceeded(Install(), "installation");
    ScratchFolder temp(L"rmtmp");
    ScratchFolder other(L"other program");
    ASSERT_TRUE(WriteFileBytes(other / L"pelm.exe", "somebody else's program of the same name"));
    for (const std::wstring& folder : {m_medium.Target() + L"x", other.Path(), m_medium.Root()}) {
        SCOPED_TRACE(NarrowUtf8(folder));
        driver::RunOptions options;
        options.TimeoutMs = 120000;
        options.Start.ExtraEnvironment = {L"TMP=" + temp.Path() + L"\\", L"TEMP=" + temp.Path() + L"\\"};
        driver::RunResult run = driver::RunAnswering(
            m_medium.SetupCommand() + L" Uninstall=1 TARGETDIR=\"" + folder + L"\"", options);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes[0].Text, folder + L" is not the folder in which Pelmora 2016 is installed (" +
                                         m_medium.Target() + L"). Setup removes only the installed product. Nothing "
                                                             L"was changed.");
        // The real installation keeps its COM registration and its companion package.
        std::wstring server;
        EXPECT_TRUE(standin::ReadMachineString(kProductClassServer, nullptr, server));
        EXPECT_EQ(MsiQueryProductStateW(standin::kCompanionProductCode), INSTALLSTATE_DEFAULT);
        EXPECT_TRUE(ProductFilesThere());
        // Nothing was left in the temporary folder.
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((temp / L"*").c_str(), &data);
        int entries = 0;
        if (find != INVALID_HANDLE_VALUE) {
            do entries += wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L"..") ? 1 : 0;
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
        EXPECT_EQ(entries, 0);
        EXPECT_EQ(ReadFileBytes(other / L"pelm.exe"), "somebody else's program of the same name");
    }
    ExpectRemoved(RemoveFromMedium());
}

TEST_F(SilentDeployment, ARemovalThatTheUninstallerCannotCompleteEndsWith1603) {
    ExpectSucceeded(Install(), "installation");
    const std::wstring busy = m_medium.Target() + L"\\Support\\pelm_global.txt";
    {
        // A file held open without delete sharing, as by a program still using it.
        unique_hfile held(CreateFileW(busy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        driver::RunResult run = RemoveFromMedium();
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_NE(run.Boxes[0].Text.find(L"could not be removed"), std::wstring::npos) << NarrowUtf8(run.Boxes[0].Text);
        EXPECT_NE(run.Boxes[0].Text.find(busy), std::wstring::npos) << NarrowUtf8(run.Boxes[0].Text);
    }
    EXPECT_TRUE(FileExists(busy));
}

// --- A failed silent installation --------------------------------------------------------

TEST_F(SilentDeployment, AFailedInstallationIsRolledBackAndStillFails) {
    // pelm_help.exe runs after the main packages and the features made their changes.
    ASSERT_TRUE(DeleteFileW(m_medium.File(L"files\\pelm_help.exe").c_str()));
    driver::RunResult run = Install();
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, kFailure);
    ASSERT_EQ(run.Boxes.size(), 1u) << NarrowUtf8(BoxTexts(run));
    EXPECT_EQ(run.Boxes[0].Text, L"File :'" + m_medium.File(L"files\\pelm_help.exe") + L"' does not exist!");
    // By the time the run ended, the medium's uninstaller had undone it all.
    EXPECT_TRUE(ProcessesNamed(L"PUninstall.exe").empty());
    EXPECT_FALSE(standin::FolderExists(m_medium.Target()));
    EXPECT_FALSE(standin::MachineKeyExists(standin::kSetupRecordKey));
    EXPECT_NE(MsiQueryProductStateW(standin::kMigrationProductCode), INSTALLSTATE_DEFAULT);
    EXPECT_FALSE(standin::MachineKeyExists(kUninstallKey));
    EXPECT_FALSE(FileExists(m_medium.File(L"install.log")));  // the log copy beside the setup is gone too
}

// --- The plan, and nothing else (PLAN=1) ------------------------------------------------

// Runs a command line as a distribution system that captures the output:
// standard output and error go to `file`. Ended after `timeoutMs`.
DWORD RunCapturingOutput(const std::wstring& commandLine, const std::wstring& file, DWORD timeoutMs = 120000) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    unique_handle output(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (output.get() == INVALID_HANDLE_VALUE) return ~0u;
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = output.get();
    start.hStdError = output.get();
    PROCESS_INFORMATION started{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &started)) return ~0u;
    unique_handle process(started.hProcess), thread(started.hThread);
    DWORD exitCode = ~0u;
    if (WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.get(), &exitCode);
    } else {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), 5000);
    }
    return exitCode;
}

// The sample medium's plan: every line printed is in the log too, the steps
// are numbered to the total the head line gives, and nothing was installed.
TEST_F(SilentDeployment, PlanOnlyPrintsThePlanToTheLogAndTheOutputAndChangesNothing) {
    const std::wstring log = m_medium.Root() + L"\\deploy.log";
    const std::wstring output = m_medium.Root() + L"\\plan.txt";
    const std::wstring target = m_medium.Target();
    EXPECT_EQ(RunCapturingOutput(m_medium.SetupCommand() + L" quiet=1 PLAN=1 TARGETDIR=\"" + target + L"\" LOG=\"" + log +
                                     L"\" SUPPRESSMSGBOXES=1",
                                 output),
              0u);
    const std::vector<std::wstring> lines = TextLines(ReadFileBytes(output));
    ASSERT_GE(lines.size(), 3u);
    const std::wstring head = L"plan: silent installation of Pelmora2016 into " + target + L": 2 checks, ";
    ASSERT_EQ(lines[0].rfind(head, 0), 0u) << NarrowUtf8(lines[0]);
    const size_t total = std::stoul(lines[0].substr(head.size()));
    std::vector<std::wstring> steps;
    for (const std::wstring& line : lines) {
        if (line.rfind(L"plan: step ", 0) == 0) steps.push_back(line);
    }
    ASSERT_EQ(steps.size(), total);
    for (size_t i = 0; i < total; ++i) {
        const std::wstring number = L"plan: step " + std::to_wstring(i + 1) + L" of " + std::to_wstring(total) + L": ";
        EXPECT_EQ(steps[i].rfind(number, 0), 0u) << NarrowUtf8(steps[i]);
        EXPECT_NE(steps[i].find(L" | undo: "), std::wstring::npos) << NarrowUtf8(steps[i]);
    }
    EXPECT_NE(steps.front().find(L"write the setup record"), std::wstring::npos);
    EXPECT_NE(steps.back().find(L"write the Uninstall entry"), std::wstring::npos);
    const std::string logText = ReadFileBytes(log);
    for (const std::wstring& line : lines) EXPECT_NE(logText.find(NarrowUtf8(line)), std::string::npos) << NarrowUtf8(line);
    EXPECT_NE(logText.find("exit code 0"), std::string::npos);

    EXPECT_FALSE(standin::FolderExists(target));
    EXPECT_FALSE(standin::MachineKeyExists(standin::kSetupRecordKey));
    EXPECT_FALSE(standin::MachineKeyExists(kUninstallKey));
    EXPECT_NE(MsiQueryProductStateW(standin::kMigrationProductCode), INSTALLSTATE_DEFAULT);
    EXPECT_TRUE(ProcessesNamed(L"PUninstall.exe").empty());
}

TEST_F(SilentDeployment, PlanOnlyForARemovalLeavesTheInstallationAsItIs) {
    ExpectSucceeded(Install(), "installation");
    const std::wstring output = m_medium.Root() + L"\\plan.txt";
    EXPECT_EQ(RunCapturingOutput(m_medium.SetupCommand() + L" Uninstall=1 PLAN=1 TARGETDIR=\"" + m_medium.Target() +
                                     L"\" SUPPRESSMSGBOXES=1",
                                 output),
              0u);
    const std::vector<std::wstring> lines = TextLines(ReadFileBytes(output));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], L"plan: silent removal of Pelmora2016 in " + m_medium.Target() + L": 1 check, 3 steps");
    EXPECT_NE(lines[4].find(L"PUninstall.exe /quiet /norestart TARGETDIR=\"" + m_medium.Target() + L"\""),
              std::wstring::npos)
        << NarrowUtf8(lines[4]);
    EXPECT_TRUE(ProductFilesThere());
    EXPECT_TRUE(standin::MachineKeyExists(kUninstallKey));
    EXPECT_TRUE(ProcessesNamed(L"PUninstall.exe").empty());
}

// The wizard would install: a plan asked of it is refused with its reason,
// before any page.
TEST_F(SilentDeployment, PlanOnlyWithTheWizardIsRefusedBeforeAnyPage) {
    driver::RunResult run = Run(m_medium.SetupCommand() + L" quiet=0 PLAN=1", 60000);
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 1603u);
    ASSERT_EQ(run.Boxes.size(), 1u);
    EXPECT_EQ(run.Boxes[0].Text, Text::PlanNeedsSilentRoad.DefaultText);
    for (const std::wstring& window : run.OtherWindows) ADD_FAILURE() << "window: " << NarrowUtf8(window);
    EXPECT_FALSE(standin::FolderExists(m_medium.Target()));
}

// --- Refused before anything changes ----------------------------------------------------

struct RefusalCase {
    const char* Name;
    std::wstring TargetDir;   // "" : no TARGETDIR (Setup.ini's default)
    std::wstring Text;        // the one box; "<T>" stands for the folder given
};

class SilentRefusal : public testing::Test {
protected:
    WizardMedium m_medium;
    ScratchFolder m_place{L"refused"};

    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(m_place / L"afile", "a file"));
        ASSERT_TRUE(CreateDirectoryW((m_place / L"Other Program").c_str(), nullptr));
        ASSERT_TRUE(WriteFileBytes(m_place / L"Other Program\\tool.exe", "somebody else's"));
    }

    // Runs the silent installation and checks that it was refused with
    // exactly `text` and that nothing changed: no setup record, no package
    // run, the folder as it was.
    void ExpectRefused(const std::wstring& arguments, const std::wstring& text) {
        standin::DeleteMachineTree(standin::kSetupRecordKey);
        driver::RunOptions options;
        options.TimeoutMs = 90000;
        options.Descendants = true;
        driver::RunResult run = driver::RunAnswering(m_medium.SetupCommand() + L" " + arguments, options);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ASSERT_EQ(run.Boxes.size(), 1u) << NarrowUtf8(BoxTexts(run));
        EXPECT_EQ(run.Boxes[0].Text, text);
        EXPECT_EQ(run.Boxes[0].Caption, L"Setup");
        EXPECT_FALSE(standin::MachineKeyExists(standin::kSetupRecordKey));
        EXPECT_FALSE(standin::MachineKeyExists(kUninstallKey));
        EXPECT_FALSE(standin::FolderExists(m_medium.Target()));
        EXPECT_EQ(ReadFileBytes(m_place / L"Other Program\\tool.exe"), "somebody else's");
        EXPECT_FALSE(FileExists(m_place / L"Other Program\\install.log"));
    }
};

TEST_F(SilentRefusal, FoldersThatAreNotThisProductsToUse) {
    const std::wstring place = m_place.Path();
    const std::wstring tooLong = place + L"\\" + std::wstring(200, L'p');
    const RefusalCase cases[] = {
        {"somebody else's folder", place + L"\\Other Program",
         place + L"\\Other Program is not empty and holds no installation of this product. Setup installs only into "
                 L"an empty folder or into the product's own folder."},
        {"dots up to the root", L"C:\\windows\\..",
         L"The software is not installed on the disk root directory, please input again."},
        {"device name", L"C:\\CON\\x",
         L"The path contains a name that Windows reserves for a device (CON), please input again."},
        {"device name alone", L"NUL", L"Path input error, please input again."},
        {"device name with extension", place + L"\\aux.txt\\P",
         L"The path contains a name that Windows reserves for a device (aux.txt), please input again."},
        {"trailing dot", place + L"\\Pelmora.",
         L"A folder name in the path ends in a dot or a blank (Pelmora.), please input again."},
        {"trailing blank", place + L"\\Pelmora ",
         L"A folder name in the path ends in a dot or a blank (Pelmora ), please input again."},
        {"file in the way", place + L"\\afile\\Pelmora", place + L"\\afile is a file, not a folder, please input again."},
        {"unreachable share", L"\\\\nosuchserver\\share\\Pelmora",
         L"\\\\nosuchserver\\share\\Pelmora cannot be reached. Check that the drive or network share is available and "
         L"try again."},
        {"cannot be written", L"Z:\\proc\\Pelmora",
         L"Setup cannot create or write files in Z:\\proc\\Pelmora. Check your rights to that folder and try again."},
        {"too long", tooLong,
         L"The path is too long, please input again. The installation folder may have at most 195 characters."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectRefused(L"quiet=1 TARGETDIR=\"" + c.TargetDir + L"\"", c.Text);
    }
    EXPECT_FALSE(standin::FolderExists(place + L"\\Pelmora"));
}

TEST_F(SilentRefusal, SetupInisDefaultFolderIsCheckedAsCompletely) {
    // Wine is 64-bit Windows: the 32-bit product's default comes from [x64].
    m_medium.SetIni(L"x64", L"SETUP_DEST", L"C:\\ProgramData\\..");
    ExpectRefused(L"quiet=1", L"The software is not installed on the disk root directory, please input again.");
    m_medium.SetIni(L"x64", L"SETUP_DEST", m_place / L"Other Program");
    ExpectRefused(L"quiet=1", m_place / L"Other Program" +
                                  L" is not empty and holds no installation of this product. Setup installs only into "
                                  L"an empty folder or into the product's own folder.");
}

TEST_F(SilentRefusal, AMediumWithoutItsUninstaller) {
    ASSERT_TRUE(DeleteFileW(m_medium.File(L"PUninstall.exe").c_str()));
    ExpectRefused(L"quiet=1 TARGETDIR=\"" + m_medium.Target() + L"\"",
                  L"File :'" + m_medium.File(L"PUninstall.exe") + L"' does not exist!");
}

TEST_F(SilentRefusal, SetupIniValuesThatWouldChangeACommandLine) {
    struct Case {
        const char* Name;
        const wchar_t* Section;
        const wchar_t* Key;
        std::wstring Value;
        std::wstring Text;
    };
    const std::wstring longEntry = std::wstring(250, L'x') + L".exe";
    const Case cases[] = {
        {"quote in VERSION", L"SETUP", L"VERSION", L"16.0\" EXTRA=\"1",
         L"Setup.ini: the value VERSION=16.0\" EXTRA=\"1 ([SETUP]) contains a double quote or a blank, which would "
         L"change the command line it is passed on. Nothing was changed."},
        {"quote in LANGUAGE", L"RES", L"LANGUAGE", L"en_us\"",
         L"Setup.ini: the value LANGUAGE=en_us\" ([RES]) contains a double quote or a blank, which would change the "
         L"command line it is passed on. Nothing was changed."},
        {"package entry too long", L"sub1", L"package", longEntry,
         L"Setup.ini: the package entry '" + longEntry + L"' ([sub1]) is too long for its command line. Nothing was "
                                                         L"changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring ini = m_medium.File(L"Setup.ini");
        const std::string saved = ReadFileBytes(ini);
        m_medium.SetIni(c.Section, c.Key, c.Value);
        ExpectRefused(L"quiet=1 TARGETDIR=\"" + m_medium.Target() + L"\"", c.Text);
        ASSERT_TRUE(WriteFileBytes(ini, saved));
    }
}

}  // namespace
