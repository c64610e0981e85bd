// Folder identity: every spelling of one folder compares equal, a copy does
// not, and a link is judged by where it lies.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/folder_identity.h"
#include "tests/common/file_links.h"
#include "tests/common/test_paths.h"

namespace {

std::wstring ShortName(const std::wstring& path) {
    wchar_t buffer[MAX_PATH] = {};
    DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? L"" : std::wstring(buffer, length);
}

std::wstring Upper(std::wstring text) {
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

TEST(FolderIdentity, EverySpellingOfOneFolderIsTheSameFolder) {
    ScratchFolder scratch(L"identity");
    const std::wstring real = scratch / L"Pelmora Installation Folder";
    ASSERT_TRUE(CreateDirectoryW(real.c_str(), nullptr));
    const std::wstring shortName = ShortName(real);
    ASSERT_FALSE(shortName.empty());
    ASSERT_NE(shortName, real) << "Windows gave no 8.3 name to compare with";

    struct Case { const wchar_t* what; std::wstring spelling; };
    const Case cases[] = {
        {L"itself", real},
        {L"8.3 short name", shortName},
        {L"upper case", Upper(real)},
        {L"trailing backslash", real + L"\\"},
        {L"trailing slashes", real + L"//"},
        {L"dot and dot-dot", scratch / L"sub\\..\\.\\Pelmora Installation Folder"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameFolder(c.spelling, real)) << c.what;
        EXPECT_TRUE(SameFolder(real, c.spelling)) << c.what;
    }
    EXPECT_EQ(FinalFolderPath(real), FinalFolderPath(shortName)) << "the short name was not made long";
    EXPECT_EQ(real.size(), FinalFolderPath(shortName).size());
}

TEST(FolderIdentity, ACopyOrANeighbourIsAnotherFolder) {
    ScratchFolder scratch(L"identity");
    const std::wstring real = scratch / L"real";
    const std::wstring copy = scratch / L"real copy";
    ASSERT_TRUE(CreateDirectoryW(real.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(copy.c_str(), nullptr));
    EXPECT_FALSE(SameFolder(real, copy));
    EXPECT_FALSE(SameFolder(real, scratch / L"rea"));
    EXPECT_FALSE(SameFolder(real, scratch.Path()));
    EXPECT_FALSE(SameFolder(L"", real));
    EXPECT_FALSE(SameFolder(L"", L""));
}

TEST(FolderIdentity, AMissingFolderResolvesThroughItsExistingAncestor) {
    ScratchFolder scratch(L"identity");
    const std::wstring parent = scratch / L"Existing Parent Folder";
    ASSERT_TRUE(CreateDirectoryW(parent.c_str(), nullptr));
    const std::wstring viaShort = ShortName(parent) + L"\\New\\Deeper\\";
    EXPECT_EQ(FinalFolderPath(parent) + L"\\New\\Deeper", FinalFolderPath(viaShort));
    EXPECT_TRUE(SameFolder(viaShort, parent + L"\\new\\deeper"));
    EXPECT_EQ(L"C:\\", FinalFolderPath(L"C:\\"));
    EXPECT_EQ(L"C:\\", FinalFolderPath(L"C:\\Windows\\.."));
}

TEST(FolderIdentity, InsideIsDecidedOnTheResolvedParentAndTheName) {
    ScratchFolder scratch(L"identity");
    const std::wstring owner = scratch / L"Owner Folder";
    ASSERT_TRUE(CreateDirectoryW(owner.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((owner + L"\\sub").c_str(), nullptr));
    const std::wstring shortOwner = ShortName(owner);

    struct Case { const wchar_t* what; std::wstring path; bool inside; };
    const Case cases[] = {
        {L"a file in it", owner + L"\\pelm.exe", true},
        {L"a file below it", owner + L"\\sub\\a.txt", true},
        {L"the folder itself", owner, true},
        {L"through its short name", shortOwner + L"\\SUB\\a.txt", true},
        {L"climbing out with ..", owner + L"\\sub\\..\\..\\victim.txt", false},
        {L"a neighbour sharing the prefix", owner + L" 2\\a.txt", false},
        {L"the parent", scratch.Path(), false},
        {L"another drive", L"Z:\\Owner Folder\\a.txt", false},
        {L"windows", L"C:\\windows\\win.ini", false},
        {L"empty", L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inside, IsInsideFolder(c.path, owner)) << c.what;
    EXPECT_FALSE(IsInsideFolder(owner + L"\\a.txt", L""));
}

// A junction or symbolic link inside the folder that points outside: the
// link itself is inside (removing it removes the link); what lies below it is
// outside, and a folder reached through a link is the link's target.
TEST(FolderIdentity, LinksAreFollowedOnTheWayButNotAtTheEnd) {
    ScratchFolder scratch(L"identity");
    const std::wstring owner = scratch / L"owner";
    const std::wstring outside = scratch / L"outside";
    ASSERT_TRUE(CreateDirectoryW(owner.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
    const std::wstring link = owner + L"\\link";
    ASSERT_TRUE(MakeSymbolicLink(link, outside));
    EXPECT_TRUE(IsInsideFolder(link, owner)) << "the link itself lies in the folder";
    EXPECT_FALSE(IsInsideFolder(link + L"\\victim.txt", owner)) << "a file reached through the link";
    EXPECT_TRUE(SameFolder(link, outside)) << "a folder reached through a link is its target";
    RemoveDirectoryW(link.c_str());
}

}  // namespace
