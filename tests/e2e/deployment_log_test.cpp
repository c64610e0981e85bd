// The administrator's side of a silent deployment, with the real Setup.exe on
// a copy of the sample medium: LOG= inside the installation folder (an empty
// one, a new one) neither makes the folder "used" nor loses a line, and
// removal leaves the log; a second LOG= is named in the log; a folder given
// by its 8.3 short name is measured by its long path.
#include <gtest/gtest.h>

#include "tests/e2e/ownership_fixture.h"

namespace {

using namespace ownership;
using namespace wizard_e2e;

class DeploymentLog : public testing::Test {
protected:
    WizardMedium m_medium;  // cleans the product up before and after
    ScratchFolder m_temp{L"log tmp"};

    driver::RunResult Run(const std::wstring& arguments, DWORD timeoutMs = 300000) {
        driver::RunOptions options;
        options.TimeoutMs = timeoutMs;
        options.Descendants = true;
        options.Start.ExtraEnvironment = {L"TMP=" + m_temp.Path() + L"\\"};
        return driver::RunAnswering(m_medium.SetupCommand() + L" " + arguments, options);
    }
};

// What lies in a folder (names only), sorted.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const auto& [path, bytes] : TakeSnapshot(folder)) names.push_back(path.substr(1));
    return names;
}

TEST_F(DeploymentLog, ALogInsideTheTargetIsTheAdministratorsFileAndKeepsEveryLine) {
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "an existing empty target" : "a new target");
        const std::wstring target = m_medium.Target();
        const std::wstring log = target + L"\\deploy.log";
        if (exists) {
            std::vector<std::wstring> created;
            ASSERT_TRUE(standin::CreateFolderChain(target, created));
        }
        const std::wstring common = L" TARGETDIR=\"" + target + L"\" LOG=\"" + log + L"\" SUPPRESSMSGBOXES=1";

        driver::RunResult install = Run(L"quiet=1" + common);
        ASSERT_TRUE(install.Exited);
        EXPECT_EQ(install.ExitCode, 0u) << ReadFileBytes(log);
        EXPECT_EQ(ObserveTraces(), InstalledIn(target)) << Describe(ObserveTraces());
        // The lines written before the folder existed are there, in order.
        const std::string lines = ReadFileBytes(log);
        const size_t started = lines.find(" started: ");
        EXPECT_LT(started, lines.find(" road: silent installation")) << lines;
        EXPECT_LT(lines.find(" road: silent installation"), lines.find("pelm_global.exe\" -passive")) << lines;
        EXPECT_NE(lines.find("exit code 0\r\n"), std::string::npos) << lines;

        driver::RunResult removal = Run(L"Uninstall=1" + common);
        ASSERT_TRUE(removal.Exited);
        EXPECT_EQ(removal.ExitCode, 0u) << ReadFileBytes(log);
        EXPECT_EQ(ObserveTraces(), Traces{}) << Describe(ObserveTraces());
        // Only the administrator's log and the Windows Installer logs beside it stay.
        for (const std::wstring& name : NamesIn(target)) {
            EXPECT_EQ(name.rfind(L"deploy.log", 0), 0u) << NarrowUtf8(name);
        }
        EXPECT_NE(ReadFileBytes(log).find("road: silent removal"), std::string::npos);
        EXPECT_NE(ReadFileBytes(log).find("the removal left nothing of the installation"), std::string::npos)
            << ReadFileBytes(log);
        RemoveTree(target);
    }
}

TEST_F(DeploymentLog, ASecondLogIsNamedInTheOneThatIsWritten) {
    ScratchFolder logs{L"two logs"};
    driver::RunResult run =
        Run(L"quiet=1 TARGETDIR=Pelmora LOG=\"" + (logs / L"first.log") + L"\" LOG=\"" + (logs / L"second.log") + L"\"");
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, kFailure);
    EXPECT_FALSE(FileExists(logs / L"first.log"));
    const std::string written = ReadFileBytes(logs / L"second.log");
    EXPECT_NE(written.find(NarrowUtf8(L"LOG given 2 times: only the last is written; not written: " + (logs / L"first.log"))),
              std::string::npos)
        << written;
}

// The 8.3 name keeps the text short; the installation's files would get the
// long path, which is what the 195-character budget is about.
TEST_F(DeploymentLog, AShortNameIsMeasuredByTheLongPathItStandsFor) {
    ScratchFolder place{L"short"};
    std::wstring longFolder = place.Path();
    while (longFolder.size() <= 195) {
        longFolder += L"\\" + std::wstring(40, L'n') + L" long name";
        ASSERT_TRUE(CreateDirectoryW(longFolder.c_str(), nullptr));
    }
    wchar_t shortPath[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(longFolder.c_str(), shortPath, MAX_PATH), 0u);
    ASSERT_LE(wcslen(shortPath), 195u) << NarrowUtf8(shortPath);
    for (const std::wstring& folder : {std::wstring(shortPath), std::wstring(shortPath) + L"\\Pelmora"}) {
        SCOPED_TRACE(NarrowUtf8(folder));
        driver::RunResult run = Run(L"quiet=1 TARGETDIR=\"" + folder + L"\"", 120000);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes[0].Text,
                  L"The path is too long, please input again. The installation folder may have at most 195 characters.");
        EXPECT_EQ(ObserveTraces(), Traces{}) << Describe(ObserveTraces());
        EXPECT_TRUE(NamesIn(longFolder).empty());
    }
}

}  // namespace
