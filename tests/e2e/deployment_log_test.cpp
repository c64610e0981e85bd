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

// LOG= inside the target folder, for an existing empty target and a new one.
class LogInsideTheTarget : public DeploymentLog, public testing::WithParamInterface<bool> {
protected:
    const std::wstring m_target = m_medium.Target();
    const std::wstring m_logFile = m_target + L"\\deploy.log";

    void SetUp() override {
        if (GetParam()) {
            std::vector<std::wstring> created;
            ASSERT_TRUE(standin::CreateFolderChain(m_target, created));
        }
    }
    void TearDown() override { RemoveTree(m_target); }
    driver::RunResult RunWithLog(const std::wstring& road) {
        return Run(road + L" TARGETDIR=\"" + m_target + L"\" LOG=\"" + m_logFile + L"\" SUPPRESSMSGBOXES=1");
    }
    void Install() {
        driver::RunResult install = RunWithLog(L"quiet=1");
        ASSERT_TRUE(install.Exited);
        ASSERT_EQ(install.ExitCode, 0u) << ReadFileBytes(m_logFile);
        ASSERT_EQ(ObserveTraces(), InstalledIn(m_target));
    }
};

// The log does not make the folder "used", and the lines written before the
// folder existed are there, in order.
TEST_P(LogInsideTheTarget, NeitherMakesTheFolderUsedNorLosesALine) {
    ASSERT_NO_FATAL_FAILURE(Install());
    const std::string lines = ReadFileBytes(m_logFile);
    const size_t started = lines.find(" started: ");
    const size_t road = lines.find(" road: silent installation");
    EXPECT_LT(started, road) << lines;
    EXPECT_LT(road, lines.find("pelm_global.exe\" -passive")) << lines;
    EXPECT_NE(lines.find(" exit code 0\r\n"), std::string::npos) << lines;
}

// Removal takes everything of the product and leaves the administrator's log
// and the Windows Installer logs beside it.
TEST_P(LogInsideTheTarget, IsLeftByTheRemoval) {
    ASSERT_NO_FATAL_FAILURE(Install());
    driver::RunResult removal = RunWithLog(L"Uninstall=1");
    ASSERT_TRUE(removal.Exited);
    EXPECT_EQ(removal.ExitCode, 0u) << ReadFileBytes(m_logFile);
    EXPECT_EQ(ObserveTraces(), Traces{});
    std::vector<std::wstring> names = NamesIn(m_target);
    EXPECT_FALSE(names.empty());
    for (const std::wstring& name : names) EXPECT_EQ(name.rfind(L"deploy.log", 0), 0u) << NarrowUtf8(name);
    const std::string lines = ReadFileBytes(m_logFile);
    EXPECT_NE(lines.find("road: silent removal"), std::string::npos) << lines;
    EXPECT_NE(lines.find("the removal left nothing of the installation"), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Deployment, LogInsideTheTarget, testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "ExistingEmptyTarget" : "NewTarget"); });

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
