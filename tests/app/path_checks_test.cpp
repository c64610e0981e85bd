/*
 * Tests the install path checks. DiskSpaceVerdict maps a query result and byte count to Enough,
 * NotEnough or QueryFailed, with 500 MiB as the threshold. CheckDiskSpace only returns a verdict,
 * and DiskSpaceMessage turns it into the text a page shows. PathExists and IsFolderEmpty are
 * tested on real folders, including hidden entries, names outside the ANSI code page and paths
 * longer than 259 characters.
 */
#include "app/path_checks.h"

#include "app/local_text.h"
#include "framework/strings.h"
#include "tests/common/test_paths.h"
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

namespace {

TEST(DiskSpaceVerdict, NeedsFiveHundredMebibytes) {
    struct Case {
        bool Queried;
        ULONGLONG Available;
        DiskSpace Expected;
    };
    using enum DiskSpace;
    const Case table[] = {
        {true, 524288000ULL, Enough},       // exactly enough
        {true, 524287999ULL, NotEnough},    // one byte short
        {true, 0, NotEnough},
        {true, 1ULL << 40, Enough},
        {false, 1ULL << 40, QueryFailed},   // a failed query never counts as enough
        {false, 0, QueryFailed},
    };
    // 524288000 is 500 × 1024 × 1024, so the first two rows pin the boundary to the exact byte.
    for (const Case& c : table) EXPECT_EQ(DiskSpaceVerdict(c.Queried, c.Available), c.Expected) << c.Available;
}

// The check shows nothing: its verdict carries the message the page shows.
TEST(CheckDiskSpace, ReportsAFailedQueryWithItsMessage) {
    // The answerer collects any message box shown while it lives, so its empty Boxes() below shows
    // the check displayed none.
    driver::InProcessBoxAnswerer answerer;
    // A UNC path to a host that does not exist makes the free-space query fail.
    const DiskSpace verdict = CheckDiskSpace(L"\\\\nohost\\noshare\\nofolder");
    EXPECT_EQ(verdict, DiskSpace::QueryFailed);
    std::optional<Message> message = DiskSpaceMessage(verdict);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(MessageText(*message), Text::DiskSpaceQueryFailed.DefaultText);
    EXPECT_EQ(MessageText(*DiskSpaceMessage(DiskSpace::NotEnough)), Text::NotEnoughSpace.DefaultText);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST(CheckDiskSpace, TheTestDriveHasRoom) {
    // Depends on the test machine's C: drive having at least 500 MiB free.
    EXPECT_EQ(CheckDiskSpace(L"C:"), DiskSpace::Enough);
    EXPECT_FALSE(DiskSpaceMessage(DiskSpace::Enough).has_value());
}

class PathChecksTest : public testing::Test {
protected:
    ScratchFolder m_folder{L"paths"};
};

TEST_F(PathChecksTest, PathExists) {
    ASSERT_TRUE(WriteFileBytes(m_folder / L"file.txt", "x"));
    EXPECT_TRUE(PathExists(m_folder.Path()));
    EXPECT_TRUE(PathExists(m_folder / L"file.txt"));
    EXPECT_FALSE(PathExists(m_folder / L"missing"));
    EXPECT_FALSE(PathExists(L""));
}

TEST_F(PathChecksTest, FolderEmptiness) {
    EXPECT_TRUE(IsFolderEmpty(m_folder.Path()));
    // A folder that does not exist counts as empty.
    EXPECT_TRUE(IsFolderEmpty(m_folder / L"missing"));

    std::wstring withSub = m_folder / L"withsub";
    ASSERT_TRUE(CreateDirectoryW(withSub.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((withSub + L"\\empty").c_str(), nullptr));
    EXPECT_FALSE(IsFolderEmpty(withSub));

    std::wstring withHidden = m_folder / L"withhidden";
    ASSERT_TRUE(CreateDirectoryW(withHidden.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(withHidden + L"\\h.sys", ""));
    // Hidden and system attributes do not hide an entry from the emptiness check.
    SetFileAttributesW((withHidden + L"\\h.sys").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_FALSE(IsFolderEmpty(withHidden));

    // A file is not a folder with entries.
    ASSERT_TRUE(WriteFileBytes(m_folder / L"file.txt", "x"));
    EXPECT_TRUE(IsFolderEmpty(m_folder / L"file.txt"));
}

TEST_F(PathChecksTest, PathsOutsideTheAnsiCodePageDoNotExist) {
    // CJK characters have no representation in the single-byte code page Wine runs with here.
    std::wstring folder = m_folder / L"\x4e2d\x6587";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\content.txt", "x"));
    bool lossless = true;
    // The lossless flag reports whether every character survived narrowing to the ANSI code page.
    // If they all did, the test proves nothing and is skipped.
    NarrowAnsi(folder, &lossless);
    if (lossless) GTEST_SKIP() << "the ANSI code page represents these characters";
    EXPECT_FALSE(PathExists(folder));
    EXPECT_TRUE(IsFolderEmpty(folder));
}

TEST_F(PathChecksTest, LongPathsAreTestedWholeNotCut) {
    // The first 259 bytes name an existing file; the whole path does not exist.
    std::wstring existing = m_folder.Path();
    // Each pass adds a 101-character segment until at most 201 characters remain, so the final
    // name stays under 200. For a 40-character folder: one pass gives 141, then 118 characters (a
    // backslash and 117 'e') make 259.
    while (259 - existing.size() > 201) {
        existing += L"\\" + std::wstring(100, L'd');
        ASSERT_TRUE(CreateDirectoryW(existing.c_str(), nullptr));
    }
    existing += L"\\" + std::wstring(259 - existing.size() - 1, L'e');
    ASSERT_TRUE(WriteFileBytes(existing, "x"));
    ASSERT_EQ(existing.size(), 259u);
    // Adds 41 'z' characters, so the first 259 characters of this path name the existing file.
    std::wstring longer = existing + std::wstring(300 - existing.size(), L'z');
    EXPECT_TRUE(PathExists(existing));
    EXPECT_FALSE(PathExists(longer));
}

}  // namespace
