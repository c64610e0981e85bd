// The silent removal of the real Setup.exe, end to end: the product program
// unregisters, and the uninstaller starts from a folder of its own in the
// temporary folder with its two files beside it, told the registered folder.
#include <gtest/gtest.h>

#include "framework/strings.h"
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Fixture laying out a medium folder (Setup.exe, IntallerRes.dll, Setup.ini) and a target folder
// as an installation leaves it, plus an Uninstall entry whose InstallLocation points at the
// target.
class RemovalMedium : public ::testing::Test {
protected:
    ScratchFolder m_medium{L"rmmedium"};
    // The blank in this folder's name makes every command line built from its path depend on
    // quoting.
    ScratchFolder m_target{L"rm target"};
    ScratchFolder m_temp{L"rmtemp"};
    ScratchFolder m_logFolder{L"rmlog"};
    // Initialised from m_logFolder, so it must stay declared after it.
    std::wstring m_log = m_logFolder / L"recorder.log";

    void SetUp() override {
        CopyFileW((BinDir() + L"\\Setup.exe").c_str(), (m_medium / L"Setup.exe").c_str(), FALSE);
        CopyFileW((BinDir() + L"\\IntallerRes.dll").c_str(), (m_medium / L"IntallerRes.dll").c_str(), FALSE);
        // LANGUAGE=en_removal matches the suffix of kEntryKey below.
        WriteFileBytes(m_medium / L"Setup.ini", "[SETUP]\r\nWOW64=0\r\n[RES]\r\nLANGUAGE=en_removal\r\n");
        // An installed product as the installation leaves it.
        FixtureMedium::Place(L"recorder.exe", m_target / L"pelm.exe");
        // The same recorder stands in for both programs; each run adds one line to RECORDER_LOG,
        // which ReadRuns splits at its tab.
        FixtureMedium::Place(L"recorder.exe", m_target / L"PUninstall");
        // Only compared byte for byte with the uninstaller's folder copy in the first test.
        WriteFileBytes(m_target / L"install.log", "\r\r\nFile: wrote 341000 to \"x\\PUninstall\"");
        CopyFileW((BinDir() + L"\\IntallerRes.dll").c_str(), (m_target / L"IntallerRes.dll").c_str(), FALSE);
        HKEY entry = nullptr;
        // KEY_WOW64_32KEY puts the entry in the 32-bit registry view; TearDown deletes it from the
        // same view.
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &entry,
                        nullptr);
        const std::wstring folder = m_target.Path();
        RegSetValueExW(entry, L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(entry);
    }
    void TearDown() override { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, KEY_WOW64_32KEY, 0); }
    static constexpr wchar_t kEntryKey[] =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora2016_en_removal";

    driver::RunResult RunSetup() {
        driver::RunOptions options;
        options.TimeoutMs = 60000;
        // TMP ends in a backslash; the uninstaller's folder is expected to start with this path
        // plus a backslash.
        options.Start.ExtraEnvironment = {L"RECORDER_LOG=" + m_log, L"TMP=" + m_temp.Path() + L"\\"};
        return driver::RunAnswering(
            L"\"" + m_medium / L"Setup.exe" + L"\" Uninstall=1 TARGETDIR=\"" + m_target.Path() + L"\\\"", options);
    }
};

// Polls up to 200 times, 50 ms apart (about 10 s), until at least `count` complete lines exist,
// and returns the last parse even if short. A line without a tab gets an empty second part; a
// trailing line without a newline is ignored.
std::vector<std::pair<std::wstring, std::wstring>> ReadRuns(const std::wstring& log, size_t count) {
    std::vector<std::pair<std::wstring, std::wstring>> runs;
    for (int waited = 0; waited < 200; ++waited) {
        // Each poll reparses the whole log, so lines are never counted twice.
        runs.clear();
        std::wstring text = FromUtf8(ReadFileBytes(log));
        size_t start = 0;
        for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
            std::wstring line = text.substr(start, end - start);
            size_t tab = line.find(L'\t');
            runs.emplace_back(line.substr(0, tab), tab == std::wstring::npos ? L"" : line.substr(tab + 1));
        }
        // With count 0 the first read is returned at once, which the last test uses to see only
        // what was already recorded.
        if (runs.size() >= count) break;
        Sleep(50);
    }
    return runs;
}

TEST_F(RemovalMedium, UnregistersAndStartsTheUninstallerFromATemporaryFolderOfItsOwn) {
    driver::RunResult run = RunSetup();
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.Boxes.empty());
    auto runs = ReadRuns(m_log, 2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, L"\"" + m_target.Path() + L"\\pelm.exe\" -UnRegserver -nologo");
    std::wstring folder = runs[1].second;
    // rfind at position 0 tests that the folder starts with the temporary path.
    EXPECT_EQ(folder.rfind(m_temp.Path() + L"\\", 0), 0u) << NarrowUtf8(folder);
    EXPECT_NE(folder, m_temp.Path());
    EXPECT_EQ(runs[1].first, L"\"" + folder + L"\\PUninstall.exe\" /norestart TARGETDIR=\"" + m_target.Path() + L"\"");
    EXPECT_EQ(ReadFileBytes(folder + L"\\install.log"), ReadFileBytes(m_target / L"install.log"));
    EXPECT_TRUE(FileExists(folder + L"\\IntallerRes.dll"));
}

// The registered folder without what removal needs: nothing at all is run.
TEST_F(RemovalMedium, WithoutInstallLogUninstallerOrLibraryNothingRunsAndTheRunFails) {
    // Each file is moved aside and put back before any assertion, so a failing case cannot leave
    // it missing for the next.
    for (const wchar_t* missing : {L"install.log", L"PUninstall", L"IntallerRes.dll"}) {
        SCOPED_TRACE(NarrowUtf8(missing));
        std::wstring saved = m_logFolder / L"saved";
        ASSERT_TRUE(MoveFileW((m_target / missing).c_str(), saved.c_str()));
        driver::RunResult run = RunSetup();
        ASSERT_TRUE(MoveFileW(saved.c_str(), (m_target / missing).c_str()));
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, 1603u);
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes[0].Text, L"The installation in " + m_target.Path() + L" is incomplete: " + missing +
                                         L" is missing, and removal needs it. Install Pelmora 2016 into that folder "
                                         L"again, then remove it. Nothing was changed.");
        // An uninstaller wrongly started would record its run.
        EXPECT_FALSE(WaitUntil([&] { return !ReadFileBytes(m_log).empty(); }, 500));
    }
}

TEST_F(RemovalMedium, WaitsForTheUninstallerAndExitsWithItsOutcome) {
    driver::RunResult run = RunSetup();
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 0u);
    // Both runs are recorded by the time the setup has ended.
    EXPECT_EQ(ReadRuns(m_log, 0).size(), 2u);
}

}  // namespace
