/*
 * Checks how the program's uninstall registry entry is named and how the bitness written into it
 * reads back. PlatformValue turns an is-64 flag into text, and InstalledIs64 turns that text back
 * into a flag.
 */
#include "app/uninstall_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(UninstallEntry, IsNamedByProductAndLowerLanguageBelowTheListOfPrograms) {
    const ProductInfo product{.ProductName = L"Pelmora2016", .Language = L"zh_CN", .LanguageLower = L"zh_cn"};
    EXPECT_EQ(UninstallEntryName(product), L"Pelmora2016_zh_cn");
    EXPECT_EQ(UninstallKeyPath(product), L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora2016_zh_cn");
}

// Start-up reads back the bitness registration wrote; anything but exactly
// "x86" counts as 64-bit.
TEST(UninstallEntry, PlatformWrittenIsReadBackAsTheSameBitness) {
    EXPECT_EQ(PlatformValue(0), L"x86");
    EXPECT_EQ(PlatformValue(1), L"x64");
    // Only the flag 1 gives "x64"; any other value, such as 2, writes "x86".
    EXPECT_EQ(PlatformValue(2), L"x86");
    // Both flags must come back as the bitness they wrote.
    for (int is64 : {0, 1}) EXPECT_EQ(InstalledIs64(PlatformValue(is64)), is64 == 1);
    EXPECT_TRUE(InstalledIs64(L"X86"));
    EXPECT_TRUE(InstalledIs64(L""));
}

}  // namespace
