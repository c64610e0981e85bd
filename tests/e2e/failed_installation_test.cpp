// A silent installation that fails after its first change leaves nothing,
// with the real Setup.exe on a copy of the sample medium: a feature package
// that Windows Installer refuses (truncated, empty, missing), a prerequisite
// that cannot run, a missing package, and all of it on a read-only medium.
// The rollback undoes the files, the setup record, the entry, the COM class
// and the Windows Installer products, never writes into the medium, and the
// log says what it left. A medium without a usable resource library is
// refused before any change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "tests/e2e/ownership_fixture.h"

namespace {

using namespace ownership;
using namespace wizard_e2e;

struct FailureCase {
    const char* Name;
    std::function<void(const WizardMedium& medium)> Arrange;
    const wchar_t* LogShows;  // a part of a log line that names the failure
    bool ReadOnlyMedium = false;
};

void Truncate(const std::wstring& path, size_t keep) {
    std::string bytes = ReadFileBytes(path);
    WriteFileBytes(path, bytes.substr(0, std::min(keep, bytes.size())));
}

class FailedInstallation : public testing::TestWithParam<FailureCase> {
protected:
    WizardMedium m_medium;  // cleans the product up before and after
    ScratchFolder m_place{L"failed"};
    ScratchFolder m_temp{L"failed tmp"};
    const std::wstring m_log = m_place / L"setup.log";

    driver::RunResult Install(const std::wstring& extra = L"") {
        driver::RunOptions options;
        options.TimeoutMs = 300000;
        options.Descendants = true;
        options.Start.ExtraEnvironment = {L"TMP=" + m_temp.Path() + L"\\"};
        return driver::RunAnswering(m_medium.SetupCommand() + L" quiet=1 TARGETDIR=\"" + m_medium.Target() +
                                        L"\" LOG=\"" + m_log + L"\"" + extra,
                                    options);
    }
    std::string Log() const { return ReadFileBytes(m_log); }
};

TEST_P(FailedInstallation, IsRolledBackCompletelyAndEndsWith1603) {
    const FailureCase& c = GetParam();
    c.Arrange(m_medium);
    std::unique_ptr<ImmutableFolder> readOnly;
    if (c.ReadOnlyMedium) {
        readOnly = std::make_unique<ImmutableFolder>(m_medium.Folder());
        if (!readOnly->Made()) GTEST_SKIP() << "chattr +i is not available here";
    }
    const Snapshot medium = TakeSnapshot(m_medium.Folder());

    driver::RunResult run = Install();

    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, kFailure);
    EXPECT_NE(Log().find(NarrowUtf8(c.LogShows)), std::string::npos) << Log();
    // Nothing of the product is left, nothing was written into the medium.
    EXPECT_EQ(ObserveTraces(), Traces{}) << Describe(ObserveTraces());
    EXPECT_FALSE(FileExists(m_medium.Target())) << Names(TakeSnapshot(m_medium.Target()));
    EXPECT_FALSE(FileExists(SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\Orvanti\\Pelmora2016"));
    readOnly.reset();
    EXPECT_EQ(TakeSnapshot(m_medium.Folder()), medium) << Names(TakeSnapshot(m_medium.Folder()));
    EXPECT_NE(Log().find("the rollback left nothing of the installation"), std::string::npos) << Log();
    EXPECT_NE(Log().find("/quiet /norestart TARGETDIR=\"" + NarrowUtf8(m_medium.Target()) + "\""), std::string::npos)
        << Log();
    const std::string log = Log();
    EXPECT_EQ(log.substr(log.size() - std::min<size_t>(log.size(), 16)), "exit code 1603\r\n") << log;
}

INSTANTIATE_TEST_SUITE_P(
    Silent, FailedInstallation,
    testing::Values(
        FailureCase{"FeaturePackageTruncated",
                    [](const WizardMedium& m) { Truncate(m.File(L"Msi\\pelm_samples.msi"), 4096); },
                    L"Msi Install Failed!"},
        FailureCase{"FeaturePackageEmpty", [](const WizardMedium& m) { Truncate(m.File(L"Msi\\pelm_samples.msi"), 0); },
                    L"Msi Install Failed!"},
        FailureCase{"FeaturePackageMissing",
                    [](const WizardMedium& m) { DeleteFileW(m.File(L"Msi\\pelm_samples.msi").c_str()); },
                    L"Msi Install Failed!"},
        // Nothing of the packages has run yet: the setup record is all there is to undo.
        FailureCase{"PrerequisiteCannotRun",
                    [](const WizardMedium& m) { WriteFileBytes(m.File(L"Msi\\vcredist_x86_10.exe"), "not a program"); },
                    L"could not be started"},
        FailureCase{"PackageMissing", [](const WizardMedium& m) { DeleteFileW(m.File(L"files\\pelm_help.exe").c_str()); },
                    L"pelm_help.exe' does not exist!"},
        FailureCase{"PackageMissingOnAReadOnlyMedium",
                    [](const WizardMedium& m) { DeleteFileW(m.File(L"files\\pelm_help.exe").c_str()); },
                    L"pelm_help.exe' does not exist!", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The installed product and its removal need the resource library: a medium
// without a usable one is refused before anything changes, naming it.
TEST(MediumLibrary, AMediumWithoutAUsableLibraryIsRefusedBeforeAnyChange) {
    struct Case {
        const char* Name;
        std::function<void(const std::wstring& library)> Arrange;
        const wchar_t* Text;
    };
    const Case cases[] = {
        {"missing", [](const std::wstring& library) { DeleteFileW(library.c_str()); },
         L"The resource library '%s' is missing. The installed product and its removal need it: copy the complete "
         L"installation medium and start Setup.exe again. Nothing was changed."},
        {"damaged", [](const std::wstring& library) { Truncate(library, 2048); },
         L"The resource library '%s' is damaged or incomplete. The installed product and its removal need it: copy "
         L"the complete installation medium and start Setup.exe again. Nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WizardMedium medium;
        const std::wstring library = medium.File(L"IntallerRes.dll");
        c.Arrange(library);
        driver::RunOptions options;
        options.TimeoutMs = 120000;
        options.Descendants = true;
        driver::RunResult run =
            driver::RunAnswering(medium.SetupCommand() + L" quiet=1 TARGETDIR=\"" + medium.Target() + L"\"", options);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, kFailure);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes[0].Text, FillPlaceholders(c.Text, {library}));
        EXPECT_EQ(ObserveTraces(), Traces{}) << Describe(ObserveTraces());
        EXPECT_FALSE(FileExists(medium.Target()));
    }
}

}  // namespace
