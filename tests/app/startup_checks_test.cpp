/*
 * Checks the start-up decisions: whether the process counts as an elevated administrator, which
 * processor architectures are 64-bit, which mixes of system, medium and installed bitness are
 * refused, how registry data becomes a string, how the installed product is found from its
 * uninstall entry, and how a running process is found by name. The detection tests write real
 * entries through UninstallEntryFixture under a name containing the process id, and the fixture
 * deletes the entry again when each test ends.
 */
#include "app/startup_checks.h"

#include "tests/app/registry_fixture.h"
#include "tests/common/test_paths.h"
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Before version 6.0 only group membership decides; from 6.0 only the elevation flag does, and
// only when the query succeeded.
TEST(ElevationVerdict, UsesTheTokenFromVersion6AndGroupMembershipBefore) {
    struct Case {
        DWORD Major, Minor;
        bool Queried;
        DWORD Elevated;
        bool Member;
        bool Expected;
    };
    const Case table[] = {
        {5, 1, false, 0, 1, 1},  // XP administrator: membership is enough
        {5, 2, false, 0, 0, 0},  // XP user
        {5, 1, true, 1, 0, 0},   // before 6.0 the elevation flag is not asked
        {6, 0, true, 1, 0, 1},   // Vista, elevated
        {6, 0, true, 0, 1, 0},   // Vista administrator not started elevated
        {6, 1, false, 1, 1, 0},  // query failed or wrong size
        {10, 0, true, 1, 0, 1},
        {10, 0, true, 0, 1, 0},
    };
    for (const Case& c : table) {
        EXPECT_EQ(ElevationVerdict(c.Major, c.Minor, c.Queried, c.Elevated, c.Member), c.Expected)
            << c.Major << "." << c.Minor << " queried=" << c.Queried << " elevated=" << c.Elevated
            << " member=" << c.Member;
    }
}

// Expects the environment the tests run in to report an elevated member of the administrators
// group.
TEST(ElevationChecks, WineGivesAnElevatedAdministrator) {
    EXPECT_TRUE(IsElevated());
    EXPECT_TRUE(IsMemberOfAdministrators());
}

// Only AMD64 and IA64 count; ARM64 and unknown values do not.
TEST(Is64BitArchitecture, OnlyAmd64AndItanium) {
    EXPECT_TRUE(Is64BitArchitecture(PROCESSOR_ARCHITECTURE_AMD64));
    EXPECT_TRUE(Is64BitArchitecture(PROCESSOR_ARCHITECTURE_IA64));
    EXPECT_FALSE(Is64BitArchitecture(PROCESSOR_ARCHITECTURE_INTEL));
    EXPECT_FALSE(Is64BitArchitecture(PROCESSOR_ARCHITECTURE_ARM64));
    EXPECT_FALSE(Is64BitArchitecture(PROCESSOR_ARCHITECTURE_UNKNOWN));
}

TEST(BitnessRefusal, RefusesExactlyTheThreeCombinations) {
    struct Case {
        int System64, Package64, Installed, Installed64;
        int ExpectedId;  // 0: runs
    };
    // A package of 1 on a 32-bit system is refused whatever is installed. On a 64-bit system an
    // installed 64-bit product is refused with package 0, and an installed 32-bit one with any
    // non-zero package. With nothing installed, nothing else is refused.
    const Case table[] = {
        {0, 1, 0, 0, Text::Medium64OnSystem32.Id}, {0, 1, 1, 1, Text::Medium64OnSystem32.Id},  // 64-bit medium on a 32-bit system, whatever is installed
        {0, 2, 0, 0, 0},                         // WOW64=2 is not a 64-bit medium for this check
        {0, 0, 0, 0, 0},    {0, 0, 1, 0, 0},     {0, 0, 1, 1, 0},
        {1, 0, 1, 1, Text::Installed64On32Medium.Id},                      // 64-bit installed, 32-bit medium
        {1, 0, 1, 0, 0},                         // 32-bit installed, 32-bit medium
        {1, 1, 1, 0, Text::Installed32On64Medium.Id},                      // 32-bit installed, 64-bit medium
        {1, 2, 1, 0, Text::Installed32On64Medium.Id},                      // any non-zero package counts here
        {1, 1, 1, 1, 0},                         // 64-bit installed, 64-bit medium: maintenance
        {1, 0, 0, 1, 0},    {1, 1, 0, 0, 0},     // nothing installed: no refusal
    };
    for (const Case& c : table) {
        const InstalledProduct installed{c.Installed == 1, c.Installed64 == 1, L"D:\\P"};
        const TextDef* refusal = BitnessRefusal(c.System64 == 1, c.Package64, installed);
        EXPECT_EQ(refusal ? refusal->Id : 0, c.ExpectedId)
            << "system64=" << c.System64 << " package64=" << c.Package64 << " installed=" << c.Installed
            << " installed64=" << c.Installed64;
    }
    // Two of the refusals share one default text.
    EXPECT_STREQ(Text::Medium64OnSystem32.DefaultText, Text::Installed64On32Medium.DefaultText);
}

TEST(StringFromRegistryData, AcceptsOnlyTerminatedStringTypes) {
    struct Case {
        DWORD Type;
        std::wstring Data;  // raw characters, terminators included as given
        size_t ExtraByte;   // 1: an odd trailing byte
        bool Ok;
        const wchar_t* Text;
    };
    using namespace std::string_literals;
    // Success needs a string type and a whole UTF-16 terminator within the byte count; the text
    // then ends at the first terminator.
    const Case table[] = {
        {REG_SZ, L"x86\0"s, 0, true, L"x86"},
        {REG_EXPAND_SZ, L"x86\0"s, 0, true, L"x86"},
        {REG_MULTI_SZ, L"x86\0\0"s, 0, true, L"x86"},
        {REG_SZ, L"x86\0junk\0"s, 0, true, L"x86"},  // the text ends at the first terminator
        {REG_SZ, L"\0"s, 0, true, L""},
        {REG_SZ, L"x86"s, 0, false, L""},             // no terminator inside the data
        {REG_SZ, L""s, 0, false, L""},                // no data at all
        {REG_SZ, L"x86"s, 1, false, L""},             // half a character is no terminator
        {REG_BINARY, L"x86\0"s, 0, false, L""},
        {REG_DWORD, L"\0\0"s, 0, false, L""},
        {REG_NONE, L"x86\0"s, 0, false, L""},
    };
    for (const Case& c : table) {
        // The buffer is zero-filled, so the odd extra byte is 0, yet half a character still does
        // not count as a terminator.
        std::vector<BYTE> bytes(c.Data.size() * sizeof(wchar_t) + c.ExtraByte, 0);
        if (!c.Data.empty()) std::memcpy(bytes.data(), c.Data.data(), c.Data.size() * sizeof(wchar_t));
        std::wstring text = L"before";
        bool ok = StringFromRegistryData(c.Type, bytes.data(), static_cast<DWORD>(bytes.size()), text);
        EXPECT_EQ(ok, c.Ok) << "type " << c.Type << " data " << testing::PrintToString(c.Data);
        if (c.Ok) {
            EXPECT_EQ(text, c.Text);
        }
    }
}

class DetectInstalledProductTest : public testing::Test {
protected:
    // m_entry is declared after m_name so that it is built with this name, and its destructor
    // removes the key after each test.
    std::wstring m_name = L"PelmTest" + std::to_wstring(GetCurrentProcessId());
    UninstallEntryFixture m_entry{m_name, L"t_det"};
    // The lower-case language "t_det" matches the suffix given to m_entry, so detection looks at
    // this entry.
    ProductInfo m_product{.ProductName = m_name, .Language = L"T_DET", .LanguageLower = L"t_det"};
    InstalledProduct m_installed;

    void Detect() { m_installed = DetectInstalledProduct(m_product); }
};

TEST_F(DetectInstalledProductTest, NoEntryIsNotInstalled) {
    Detect();
    EXPECT_FALSE(m_installed.Installed);
    EXPECT_FALSE(m_installed.Is64);
    EXPECT_EQ(m_installed.Location, L"");
}

TEST_F(DetectInstalledProductTest, ThirtyTwoBitProductWithLocation) {
    ASSERT_TRUE(m_entry.SetString(L"Platfrom", L"x86"));
    ASSERT_TRUE(m_entry.SetString(L"InstallLocation", L" D:\\Pel Mora\\ "));
    Detect();
    EXPECT_TRUE(m_installed.Installed);
    EXPECT_FALSE(m_installed.Is64);
    // The location is taken exactly as stored, blanks and backslash included.
    EXPECT_EQ(m_installed.Location, L" D:\\Pel Mora\\ ");  // taken without any trimming
}

TEST_F(DetectInstalledProductTest, AnyPlatformButExactlyX86IsTheSixtyFourBitProduct) {
    // Only exactly "x86", with that case and no blanks, marks the 32-bit product; upper case,
    // empty, "x64" and a trailing blank all give 64-bit. Each pass overwrites the same two values.
    for (const wchar_t* platform : {L"X86", L"", L"x64", L"x86 "}) {
        ASSERT_TRUE(m_entry.SetString(L"Platfrom", platform));
        ASSERT_TRUE(m_entry.SetString(L"InstallLocation", L"D:\\P"));
        Detect();
        EXPECT_TRUE(m_installed.Installed) << testing::PrintToString(std::wstring(platform));
        EXPECT_TRUE(m_installed.Is64) << testing::PrintToString(std::wstring(platform));
    }
}

TEST_F(DetectInstalledProductTest, PlatformWithoutLocationIsNotInstalledButKeepsItsBitness) {
    ASSERT_TRUE(m_entry.SetString(L"Platfrom", L"x64"));
    // The platform value alone sets the bitness, but without a location the product counts as not
    // installed.
    Detect();
    EXPECT_FALSE(m_installed.Installed);
    EXPECT_TRUE(m_installed.Is64);
    EXPECT_EQ(m_installed.Location, L"");
}

TEST_F(DetectInstalledProductTest, EntryOfAnotherLanguageIsNotFound) {
    // The same product under another language suffix is a different key, which the detection does
    // not read.
    UninstallEntryFixture other(m_name, L"t_other");
    ASSERT_TRUE(other.SetString(L"Platfrom", L"x86"));
    ASSERT_TRUE(other.SetString(L"InstallLocation", L"D:\\Other"));
    Detect();
    EXPECT_FALSE(m_installed.Installed);
}

TEST_F(DetectInstalledProductTest, WrongTypesAndMissingTerminatorsCountAsMissing) {
    struct Case {
        const char* What;
        DWORD Type;
        std::vector<BYTE> Data;
    };
    auto chars = [](const wchar_t* text, size_t count) {
        const auto* bytes = reinterpret_cast<const BYTE*>(text);
        return std::vector<BYTE>(bytes, bytes + count * sizeof(wchar_t));
    };
    // Each row rewrites only the platform value; every row must give not installed and an empty
    // location. The last row is 131 characters, 262 bytes, over the 260-byte limit.
    const Case table[] = {
        {"dword", REG_DWORD, {1, 0, 0, 0}},
        {"binary x86 with terminator", REG_BINARY, chars(L"x86", 4)},
        {"string without terminator", REG_SZ, chars(L"x86", 3)},
        {"empty data", REG_SZ, {}},
        {"longer than 260 bytes", REG_SZ, chars(std::wstring(130, L'a').c_str(), 131)},
    };
    for (const Case& c : table) {
        ASSERT_TRUE(m_entry.SetRaw(L"Platfrom", c.Type, c.Data.data(), static_cast<DWORD>(c.Data.size())));
        ASSERT_TRUE(m_entry.SetString(L"InstallLocation", L"D:\\P"));
        Detect();
        EXPECT_FALSE(m_installed.Installed) << c.What;
        EXPECT_EQ(m_installed.Location, L"") << c.What;
    }
}

TEST_F(DetectInstalledProductTest, StringTypesAreAllAccepted) {
    // Lengths include terminators: "x86" plus two of them is 5 characters, and the 16-character
    // location plus one is 17.
    ASSERT_TRUE(m_entry.SetRaw(L"Platfrom", REG_MULTI_SZ, L"x86\0\0", 5 * sizeof(wchar_t)));
    ASSERT_TRUE(m_entry.SetRaw(L"InstallLocation", REG_EXPAND_SZ, L"%ProgramFiles%\\P", 17 * sizeof(wchar_t)));
    Detect();
    EXPECT_TRUE(m_installed.Installed);
    EXPECT_FALSE(m_installed.Is64);
    EXPECT_EQ(m_installed.Location, L"%ProgramFiles%\\P");  // not expanded
}

TEST_F(DetectInstalledProductTest, LocationMustFitInto260Characters) {
    ASSERT_TRUE(m_entry.SetString(L"Platfrom", L"x86"));
    // 3 + 256 = 259 characters, and with the terminator exactly 260.
    std::wstring fits = L"D:\\" + std::wstring(256, L'f');  // 259 characters and the terminator
    ASSERT_TRUE(m_entry.SetString(L"InstallLocation", fits));
    Detect();
    EXPECT_TRUE(m_installed.Installed);
    EXPECT_EQ(m_installed.Location, fits);

    // One more character makes 261 with the terminator, and the detection then reports nothing
    // installed rather than a cut folder.
    ASSERT_TRUE(m_entry.SetString(L"InstallLocation", fits + L"x"));
    Detect();
    EXPECT_FALSE(m_installed.Installed);
    EXPECT_EQ(m_installed.Location, L"");  // never a cut folder
}

// A copy of the stub program under a name of this test's own: the exact,
// case-sensitive name finds it; the same name in other case does not.
TEST(FindProcessByExactName, MatchesTheFileNameExactly) {
    // The copy has a name containing the process id, so no other process should share it; before
    // it starts, nothing is found.
    ScratchFolder folder(L"proc");
    std::wstring name = L"pelmfind" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    std::wstring path = folder / name;
    ASSERT_TRUE(CopyFileW((BuildDir() + L"\\tests\\stub_program.exe").c_str(), path.c_str(), FALSE));

    EXPECT_EQ(FindProcessByExactName(name), 0u);
    driver::Process sleeper = driver::Process::Start(L"\"" + path + L"\" sleep-ms=20000");
    ASSERT_TRUE(sleeper.Started());
    DWORD found = 0;
    // A process started a moment ago may not be listed yet, so the lookup is retried up to 100
    // times, 50 ms apart, about 5 seconds.
    for (int i = 0; i < 100 && found == 0; ++i) {
        found = FindProcessByExactName(name);
        if (!found) Sleep(50);
    }
    EXPECT_EQ(found, sleeper.Id());
    std::wstring upper = name;
    for (auto& ch : upper) ch = static_cast<wchar_t>(towupper(ch));
    // The same name in upper case finds nothing, so the match is case-sensitive.
    EXPECT_EQ(FindProcessByExactName(upper), 0u);
    sleeper.Kill();
}

}  // namespace
