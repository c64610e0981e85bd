// install.log: the exact bytes the uninstaller reads, and the folder chain
// that produces the CreateDirectory records.
#include <gtest/gtest.h>

#include "engine/install_log.h"
#include "tests/engine/engine_test_support.h"

namespace {

class InstallLogTest : public ::testing::Test {
protected:
    // Declared before m_log because members are built in declaration order and m_log's initializer
    // reads m_target.Path().
    ScratchFolder m_target{L"log"};
    InstallLog m_log{m_target.Path()};
    // Reads install.log back as raw bytes, so each test compares the exact bytes written rather
    // than decoded text.
    std::string LogBytes() const { return ReadFileBytes(m_target / L"install.log"); }
};

// The three-byte break of carriage return, carriage return, line feed comes before each record,
// not after it, so the file ends with the last record's text and no newline.
TEST_F(InstallLogTest, OneRecordIsCrCrLfThenTextWithNothingAfter) {
    m_log.Write(L"CreateDirectory: \"C:\\a\" (0)");
    EXPECT_EQ(LogBytes(), "\r\r\nCreateDirectory: \"C:\\a\" (0)");
}

// With two records the breaks separate them: "\r\r\nfirst\r\r\nsecond" is 3 + 5 + 3 + 6 = 17
// bytes, and still nothing follows the last record.
TEST_F(InstallLogTest, TwoRecordsEachStartWithTheBreak) {
    m_log.Write(L"first");
    m_log.Write(L"second");
    EXPECT_EQ(LogBytes(), "\r\r\nfirst\r\r\nsecond");
}

TEST_F(InstallLogTest, AnExistingLogIsExtendedNotReplaced) {
    // The seeded bytes stand for a log left by an earlier run; Write must append after them.
    WriteFileBytes(m_target / L"install.log", "\r\r\nfrom an earlier run");
    m_log.Write(L"this run");
    EXPECT_EQ(LogBytes(), "\r\r\nfrom an earlier run\r\r\nthis run");
}

TEST_F(InstallLogTest, ARecordLongerThanTheOldBufferIsWrittenWhole) {
    // The prefix is 22 characters, so the record is 22 + 400 + 1 = 423 characters long.
    std::wstring text = L"CreateShortCut: out: \"" + std::wstring(400, L'x') + L"\"";
    m_log.Write(text);
    // Building the expected bytes by narrowing each wchar_t one by one matches the encoding only
    // because the whole record is ASCII.
    EXPECT_EQ(LogBytes(), "\r\r\n" + std::string(text.begin(), text.end()));
}

TEST_F(InstallLogTest, AMissingTargetFolderWritesNothingAndDoesNotFail) {
    // Write to a folder that does not exist must neither throw nor create the folder to make room
    // for the log.
    InstallLog(m_target / L"not-there").Write(L"lost");
    EXPECT_FALSE(FileExists(m_target / L"not-there"));
}

// An empty target folder could turn the log's path into "\install.log" at the root of the current
// drive. The test moves the current directory into the scratch folder and compares against whether
// such a file already existed, rather than expecting none.
TEST_F(InstallLogTest, AnEmptyTargetDirWritesNoLogAtTheDriveRoot) {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    SetCurrentDirectoryW(m_target.Path().c_str());
    bool existedBefore = FileExists(L"\\install.log");
    InstallLog(L"").Write(L"lost");
    EXPECT_EQ(FileExists(L"\\install.log"), existedBefore);
    // Restores the process-wide current directory so that later tests resolve relative paths as
    // before.
    SetCurrentDirectoryW(current);
}

// The conversion itself, with the code page given explicitly.
TEST(InstallLogEncodingTest, ChineseTextIsStoredInTheAnsiCodePageNotUtf8) {
    // The code page is passed in, so this case gives the same bytes on any machine whatever GetACP
    // returns.
    std::string bytes = EncodeLogRecord(L"CreateDirectory: \"C:\\\x4E2D\x6587\" created", 936);
    EXPECT_EQ(bytes, "\r\r\nCreateDirectory: \"C:\\\xD6\xD0\xCE\xC4\" created");
}

TEST(InstallLogEncodingTest, WesternTextInCodePage1252) {
    EXPECT_EQ(EncodeLogRecord(L"Caf\x00E9", 1252), "\r\r\nCaf\xE9");
    // An empty record still produces the three-byte break.
    EXPECT_EQ(EncodeLogRecord(L"", 1252), "\r\r\n");
}

class CreateDirectoryChainTest : public InstallLogTest {};

// "Common Files" exists, so only the last level is missing. The trailing backslash marks that
// level as a folder to create, and each folder created yields two records, "(0)" then "created",
// with the path quoted without the trailing backslash.
TEST_F(CreateDirectoryChainTest, OnlyTheMissingFolderIsCreatedAndLoggedWithoutTrailingBackslash) {
    CreateDirectoryW((m_target / L"Common Files").c_str(), nullptr);
    std::wstring missing = m_target / L"Common Files\\Orvanti";
    EXPECT_TRUE(CreateDirectoryChain(missing + L"\\", m_log));
    EXPECT_TRUE(FileExists(missing));
    std::vector<std::wstring> expected = {L"CreateDirectory: \"" + missing + L"\" (0)",
                                          L"CreateDirectory: \"" + missing + L"\" created"};
    EXPECT_EQ(LogRecords(m_target / L"install.log"), expected);
}

// A forward slash counts as a separator: "a" is created and logged before "a/b", and the logged
// path keeps the slash as written.
TEST_F(CreateDirectoryChainTest, EveryMissingLevelIsLoggedInOrderAndSlashesCount) {
    std::wstring first = m_target / L"a";
    std::wstring second = first + L"/b";
    EXPECT_TRUE(CreateDirectoryChain(second + L"\\", m_log));
    std::vector<std::wstring> expected = {
        L"CreateDirectory: \"" + first + L"\" (0)", L"CreateDirectory: \"" + first + L"\" created",
        L"CreateDirectory: \"" + second + L"\" (0)", L"CreateDirectory: \"" + second + L"\" created"};
    EXPECT_EQ(LogRecords(m_target / L"install.log"), expected);
}

TEST_F(CreateDirectoryChainTest, TheLastComponentWithoutSeparatorIsNotCreated) {
    // With no trailing separator, "notmade" is read as a final name and not as a folder, so only
    // "made" is created.
    EXPECT_TRUE(CreateDirectoryChain(m_target / L"made\\notmade", m_log));
    EXPECT_TRUE(FileExists(m_target / L"made"));
    EXPECT_FALSE(FileExists(m_target / L"made\\notmade"));
}

TEST_F(CreateDirectoryChainTest, ExistingFoldersAndFilesProduceNoRecords) {
    WriteFileBytes(m_target / L"file", "x");
    // Neither an existing folder nor an existing file on the path creates or logs anything, so
    // install.log is never made.
    EXPECT_TRUE(CreateDirectoryChain(m_target.Path() + L"\\", m_log));
    EXPECT_TRUE(CreateDirectoryChain(m_target / L"file\\", m_log));
    EXPECT_FALSE(FileExists(m_target / L"install.log"));
}

TEST_F(CreateDirectoryChainTest, ALeadingSeparatorFailsAtOnce) {
    // A path that starts with a separator returns false before any folder is tried or any record
    // written.
    EXPECT_FALSE(CreateDirectoryChain(L"\\x\\", m_log));
    EXPECT_FALSE(FileExists(m_target / L"install.log"));
}

TEST_F(CreateDirectoryChainTest, AFolderThatCannotBeCreatedStopsTheWalkKeepingWhatWasMade) {
    WriteFileBytes(m_target / L"file", "x");
    // The '|' in "bad|name" cannot appear in a folder name, so the walk stops there with false,
    // and "made2", already created, stays.
    EXPECT_FALSE(CreateDirectoryChain(m_target / L"made2\\bad|name\\under\\", m_log));
    EXPECT_TRUE(FileExists(m_target / L"made2"));
    EXPECT_FALSE(FileExists(m_target / L"made2\\bad|name"));
}

TEST_F(CreateDirectoryChainTest, APathLongerThan259CharactersIsRefusedWithoutCreatingAParent) {
    std::wstring base = m_target / L"long";
    // The path is one backslash, 300 - base.size() characters and one more backslash past base:
    // 302 characters whatever the scratch folder's length.
    std::wstring path = base + L"\\" + std::wstring(300 - base.size(), L'd') + L"\\";
    ASSERT_GT(path.size(), 259u);
    EXPECT_FALSE(CreateDirectoryChain(path, m_log));
    // The length is refused before the walk starts, so even the parent "long" is not created.
    EXPECT_FALSE(FileExists(base));
    EXPECT_FALSE(FileExists(m_target / L"install.log"));
}

}  // namespace

namespace {

// Under Wine a process takes its ANSI code page from the Unix locale it was
// started in; ctest runs this case a second time under a Chinese locale
// (engine_install_log_cp936_test), where it writes the log as a Chinese
// system does.
TEST(InstallLogCodePageTest, AChineseRecordOnAChineseSystemIsStoredInCodePage936) {
    // Without an explicit code page, InstallLog encodes with the process's ANSI code page, so this
    // case can only check the expected bytes where that code page is 936.
    if (GetACP() != 936) GTEST_SKIP() << "needs a Chinese system; the code page here is " << GetACP();
    ScratchFolder target{L"cp936"};
    InstallLog(target.Path()).Write(L"CreateDirectory: \"C:\\\x4E2D\x6587\" created");
    EXPECT_EQ(ReadFileBytes(target / L"install.log"), "\r\r\nCreateDirectory: \"C:\\\xD6\xD0\xCE\xC4\" created");
}

}  // namespace
