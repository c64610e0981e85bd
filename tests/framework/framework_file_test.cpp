// The byte streams behind the licence text: short reads at the end of memory
// and of a disk file, and missing files.
#include <gtest/gtest.h>

#include <string>

#include "framework/file.h"
#include "tests/common/test_paths.h"

namespace {
TEST(MemoryFile, ReadsShortAtTheEnd) {
    const char data[] = "abcdef";
    CMemFile file(data, 6);
    char buffer[8] = {};
    EXPECT_EQ(4u, file.Read(buffer, 4));
    EXPECT_EQ(2u, file.Read(buffer, 4)) << "read past the end";
    EXPECT_EQ(0u, file.Read(buffer, 4));
    EXPECT_EQ(std::string("efcd"), std::string(buffer, 4));
}

TEST(DiskFile, ReadsShortAtTheEndAndRefusesMissingFiles) {
    ScratchFolder folder(L"file");
    const std::wstring path = folder / L"data.bin";
    ASSERT_TRUE(WriteFileBytes(path, "0123456789"));
    CFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(10u, file.GetLength());
    char buffer[8] = {};
    EXPECT_EQ(8u, file.Read(buffer, 8));
    EXPECT_EQ(2u, file.Read(buffer, 8));
    EXPECT_EQ(std::string("89"), std::string(buffer, 2));
    file.Close();
    EXPECT_EQ(0u, file.Read(buffer, 8)) << "read from a closed file";

    CFile missing;
    EXPECT_FALSE(missing.Open(folder / L"missing.bin"));
    EXPECT_EQ(0u, missing.GetLength());
    EXPECT_EQ(0u, missing.Read(buffer, 8));
}
}  // namespace
