/*
 * Checks how Setup.ini is read and used: each fixture test writes file bytes into its own scratch
 * folder, reads them back with ReadSetupIniFile and compares the resulting SetupIni fields,
 * defaults, bounds and chosen target folder. Pure helpers such as LanguageIdFor,
 * BoundedFeatureCount, SplitFeaturePackages and IsExecutableEntry are checked against tables, and
 * FindSetupIniProblem against values that would alter a command line or overflow a path. A second
 * fixture covers the installed copy of the file: IsFeatureInstalled and ReloadInstalledChoices
 * read it, and what WriteFeatureChecks and WriteClassicChoice write must read back the same way.
 */
#include "app/setup_ini.h"

#include "tests/common/test_paths.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Writes an INI file in the ANSI code page (ASCII content) or, for text with
// other characters, as UTF-16 with a byte order mark, as the platform reads both.
void WriteIni(const std::wstring& path, const std::wstring& content) {
    // The file is written as single bytes only if every character is below 0x80; one wider
    // character switches the whole file to UTF-16.
    bool ascii = true;
    for (wchar_t ch : content) ascii = ascii && ch < 0x80;
    std::string bytes;
    if (ascii) {
        for (wchar_t ch : content) bytes.push_back(static_cast<char>(ch));
    } else {
        // FF FE is the little-endian UTF-16 byte order mark; each character then follows as low
        // byte then high byte, so 0x5965 is written as 65 59.
        bytes = "\xFF\xFE";
        for (wchar_t ch : content) {
            bytes.push_back(static_cast<char>(ch & 0xFF));
            bytes.push_back(static_cast<char>(ch >> 8));
        }
    }
    // A fatal assertion in a void helper only returns from the helper, so the calling test goes on
    // and reads whatever is on disk.
    ASSERT_TRUE(WriteFileBytes(path, bytes));
}

// m_path is declared after m_folder because members are built in declaration order, so the folder
// exists when the path is made from it.
class SetupIniTest : public testing::Test {
protected:
    ScratchFolder m_folder{L"ini"};
    std::wstring m_path = m_folder / L"Setup.ini";
    SetupIni m_ini;

    // m_ini is replaced only on success, so a failed read leaves the earlier values in place; the
    // return value tells whether a SetupIni came back.
    bool Read(const std::wstring& content, bool is64BitSystem = true) {
        WriteIni(m_path, content);
        std::optional<SetupIni> ini = ReadSetupIniFile(m_path, is64BitSystem);
        if (ini) m_ini = *ini;
        return ini.has_value();
    }
};

// Both a missing file and a directory at that path give no SetupIni at all, not an empty one.
TEST_F(SetupIniTest, MissingFileReadsNothing) {
    EXPECT_FALSE(ReadSetupIniFile(m_folder / L"Setup.ini", true).has_value());
    // A folder of that name is not the file either.
    ASSERT_TRUE(CreateDirectoryW(m_path.c_str(), nullptr));
    EXPECT_FALSE(ReadSetupIniFile(m_path, true).has_value());
}

// With no keys at all every field takes its fallback; the folder is the "(x86)" one because the
// package is not 64-bit and the system is, as in the TargetDirTest table.
TEST_F(SetupIniTest, EmptyFileGivesEveryDefault) {
    ASSERT_TRUE(Read(L"", true));
    EXPECT_EQ(m_ini.Product.ProductName, L"Pelmora2016");  // no resource library beside the test
    EXPECT_EQ(m_ini.Product.CompanyName, L"Orvanti");
    EXPECT_EQ(m_ini.Product.Version, L"16.0");
    EXPECT_EQ(m_ini.Product.Is64BitPackage, 0);
    EXPECT_EQ(m_ini.TargetDir, L"C:\\Program Files (x86)\\Orvanti\\Pelmora2016");
    EXPECT_EQ(m_ini.Product.Language, L"");
    EXPECT_EQ(m_ini.Product.LanguageId, L"1033");
    EXPECT_EQ(m_ini.Product.NetTest, 0);
    EXPECT_TRUE(m_ini.Features.empty());
    EXPECT_EQ(m_ini.Classic, 0);
    EXPECT_EQ(m_ini.Num, 1);
}

TEST_F(SetupIniTest, ReadsEveryKey) {
    // Read with is64BitSystem false, so the [x86] SETUP_DEST gives the folder; [SUB2] sets only
    // NAME, so its check falls back to 0 and enable to 1.
    ASSERT_TRUE(Read(L"[SETUP]\r\nCOMPANYNAME=Acme\r\nVERSION=17.2\r\nWOW64=0\r\nCLASSIC=1\r\nNUM=5\r\n"
                   L"[x86]\r\nSETUP_DEST=D:\\Apps\\Pel\r\n"
                   L"[RES]\r\nLANGUAGE=ZH_CN\r\nNetTest=3\r\n"
                   L"[packnum]\r\ncount=2\r\n"
                   L"[sub1]\r\nname=Samples\r\ndescription=Example drawings\r\npackage=a.exe;b.msi\r\ncheck=1\r\nenable=0\r\n"
                   L"[SUB2]\r\nNAME=Fonts\r\n",
                   false));
    EXPECT_EQ(m_ini.Product.CompanyName, L"Acme");
    EXPECT_EQ(m_ini.Product.Version, L"17.2");
    EXPECT_EQ(m_ini.TargetDir, L"D:\\Apps\\Pel");
    EXPECT_EQ(m_ini.Product.Language, L"ZH_CN");
    EXPECT_EQ(m_ini.Product.LanguageLower, L"zh_cn");
    EXPECT_EQ(m_ini.Product.LanguageId, L"2052");
    EXPECT_EQ(m_ini.Product.NetTest, 3);
    EXPECT_EQ(m_ini.Classic, 1);
    EXPECT_EQ(m_ini.Num, 5);
    ASSERT_EQ(m_ini.Features.size(), static_cast<size_t>(2));
    ASSERT_EQ(m_ini.Features.size(), 2u);
    EXPECT_EQ(m_ini.Features[0].Name, L"Samples");
    EXPECT_EQ(m_ini.Features[0].Description, L"Example drawings");
    EXPECT_EQ(m_ini.Features[0].Package, L"a.exe;b.msi");
    EXPECT_EQ(m_ini.Features[0].Check, 1);
    EXPECT_EQ(m_ini.Features[0].Enable, 0);
    // Section and key names match without regard to case.
    EXPECT_EQ(m_ini.Features[1].Name, L"Fonts");
    EXPECT_EQ(m_ini.Features[1].Check, 0);
    EXPECT_EQ(m_ini.Features[1].Enable, 1);
}

// One table row: the INI text, whether the system is 64-bit (1 or 0), and the folder expected.
struct TargetCase {
    const wchar_t* Content;
    int Is64BitSystem;
    const wchar_t* Expected;
};

class TargetDirTest : public SetupIniTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(TargetDirTest, ComesFromTheRightSectionWithoutTrailingBackslash) {
    ASSERT_TRUE(Read(GetParam().Content, GetParam().Is64BitSystem));
    EXPECT_EQ(m_ini.TargetDir, GetParam().Expected);
}

// WOW64=1 gives the 64-bit Program Files folder on either system; WOW64=0 gives "(x86)" only on a
// 64-bit system. PATH counts only with WOW64=1; otherwise [x64] or [x86] SETUP_DEST is picked by
// the system's bitness. In the quoted row the quotes go first, then the blanks inside them, then
// the trailing backslashes.
INSTANTIATE_TEST_SUITE_P(
    Table, TargetDirTest,
    testing::Values(
        TargetCase{L"[SETUP]\r\nWOW64=1\r\n", 1, L"C:\\Program Files\\Orvanti\\Pelmora2016"},
        TargetCase{L"[SETUP]\r\nWOW64=1\r\n", 0, L"C:\\Program Files\\Orvanti\\Pelmora2016"},
        TargetCase{L"[SETUP]\r\nWOW64=0\r\n", 1, L"C:\\Program Files (x86)\\Orvanti\\Pelmora2016"},
        TargetCase{L"[SETUP]\r\nWOW64=0\r\n", 0, L"C:\\Program Files\\Orvanti\\Pelmora2016"},
        // Blanks around the value and any number of trailing backslashes go.
        TargetCase{L"[SETUP]\r\nWOW64=1\r\nPATH=   D:\\Pel Mora\\\\\\   \r\n", 1, L"D:\\Pel Mora"},
        TargetCase{L"[SETUP]\r\nWOW64=1\r\nPATH=\"  D:\\Quoted\\\\  \"\r\n", 1, L"D:\\Quoted"},
        // WOW64 must be exactly 1 for the PATH key.
        TargetCase{L"[SETUP]\r\nWOW64=2\r\nPATH=E:\\Sixty Four\r\n[x64]\r\nSETUP_DEST=F:\\On64\r\n[x86]\r\nSETUP_DEST=G:\\On32\r\n", 1, L"F:\\On64"},
        TargetCase{L"[SETUP]\r\nWOW64=2\r\nPATH=E:\\Sixty Four\r\n[x64]\r\nSETUP_DEST=F:\\On64\r\n[x86]\r\nSETUP_DEST=G:\\On32\r\n", 0, L"G:\\On32"},
        TargetCase{L"[SETUP]\r\nWOW64=1\r\nPATH=E:\\Sixty Four\r\n[x64]\r\nSETUP_DEST=F:\\On64\r\n", 0, L"E:\\Sixty Four"}));

// Matching ignores case but nothing else: a leading blank or a hyphen instead of the underscore
// falls back to 1033, as do unknown and empty names.
TEST(LanguageIdFor, FollowsTheTableInAnyCase) {
    const std::pair<const wchar_t*, const wchar_t*> table[] = {
        {L"zh_cn", L"2052"}, {L"ZH_CN", L"2052"}, {L"Tessaly_CN", L"2052"}, {L"tessaly_cn", L"2052"},
        {L"zh_TW", L"1028"}, {L"TESSALY_TW", L"1028"},
        {L"fr_fr", L"1036"}, {L"FR_FR", L"1036"},
        {L"vorel", L"1041"}, {L"Ja_Jp", L"1041"},
        {L"de_de", L"1033"}, {L"", L"1033"}, {L"zh", L"1033"}, {L" zh_cn", L"1033"}, {L"zh-cn", L"1033"},
    };
    // The printed language shows which row failed.
    for (const auto& [language, id] : table) EXPECT_EQ(LanguageIdFor(language), id) << testing::PrintToString(std::wstring(language));
}

TEST_F(SetupIniTest, FallbacksLookAtTheValueAsRead) {
    // Present but empty gives the fallback; blanks inside quotes are a value
    // and are then trimmed away.
    ASSERT_TRUE(Read(L"[SETUP]\r\nCOMPANYNAME=\r\nVERSION=\"   \"\r\n[RES]\r\nLANGUAGE=Vorel\r\n"));
    EXPECT_EQ(m_ini.Product.CompanyName, L"Orvanti");
    EXPECT_EQ(m_ini.Product.Version, L"");
    EXPECT_EQ(m_ini.Product.Language, L"Vorel");
    EXPECT_EQ(m_ini.Product.LanguageId, L"1041");
}

TEST_F(SetupIniTest, MissingFeatureSectionGivesDefaults) {
    // count=12 with [sub7] left out: the list still gets 12 entries, because sections are looked
    // up by number from 1 to count rather than collected as found.
    std::wstring content = L"[packnum]\r\ncount=12\r\n";
    for (int n = 1; n <= 12; ++n) {
        if (n == 7) continue;
        content += L"[sub" + std::to_wstring(n) + L"]\r\nname=F" + std::to_wstring(n) + L"\r\ncheck=1\r\nenable=0\r\n";
    }
    ASSERT_TRUE(Read(content));
    ASSERT_EQ(m_ini.Features.size(), 12u);
    // Index 11 is [sub12]; the number is written in plain decimal, so neither a padded name nor a
    // truncated one is read.
    EXPECT_EQ(m_ini.Features[11].Name, L"F12");  // sub12, not sub012 or sub1 again
    EXPECT_EQ(m_ini.Features[9].Name, L"F10");
    // Index 6 stands for the missing [sub7] and carries every default: empty texts, check 0,
    // enable 1.
    const FeatureRecord& missing = m_ini.Features[6];
    EXPECT_EQ(missing.Name, L"");
    EXPECT_EQ(missing.Description, L"");
    EXPECT_EQ(missing.Package, L"");
    EXPECT_EQ(missing.Check, 0);
    EXPECT_EQ(missing.Enable, 1);
}

TEST_F(SetupIniTest, FeatureCountIsBounded) {
    // A negative count yields no features rather than an error.
    ASSERT_TRUE(Read(L"[packnum]\r\ncount=-5\r\n"));
    EXPECT_TRUE(m_ini.Features.empty());

    auto start = std::chrono::steady_clock::now();
    // count=2147483647 must be clamped before sections are looked up; the time limit below guards
    // that reading stops at kMaxFeatureCount instead of asking for about two billion sections.
    ASSERT_TRUE(Read(L"[packnum]\r\ncount=2147483647\r\n[sub999]\r\nname=Last\r\n[sub1000]\r\nname=Beyond\r\n"));
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(m_ini.Features.size(), static_cast<size_t>(kMaxFeatureCount));
    // [sub999] is the last one read and [sub1000] is beyond the limit, so kMaxFeatureCount is 999,
    // matching BoundedFeatureCount below.
    EXPECT_EQ(m_ini.Features.back().Name, L"Last");
    EXPECT_LT(seconds, 30);

    // Bounds: anything below 1 gives 0 and anything above 999 gives 999.
    EXPECT_EQ(BoundedFeatureCount(-1), 0);
    EXPECT_EQ(BoundedFeatureCount(0), 0);
    EXPECT_EQ(BoundedFeatureCount(999), 999);
    EXPECT_EQ(BoundedFeatureCount(1000), 999);
}

TEST_F(SetupIniTest, LongValuesAreCutTo259CharactersButPackageListsAreReadWhole) {
    std::wstring longName(400, L'n');
    std::wstring longPath = L"D:\\" + std::wstring(300, L'p');
    // Company name, target folder and feature name are cut to 259 characters, while the package
    // list of 400 characters is kept whole.
    ASSERT_TRUE(Read(L"[SETUP]\r\nCOMPANYNAME=" + std::wstring(300, L'c') + L"\r\n[x64]\r\nSETUP_DEST=" + longPath +
                   L"\r\n[packnum]\r\ncount=1\r\n[sub1]\r\nname=" + longName + L"\r\npackage=" + longName + L"\r\n"));
    EXPECT_EQ(m_ini.Product.CompanyName, std::wstring(259, L'c'));
    EXPECT_EQ(m_ini.TargetDir, longPath.substr(0, 259));
    EXPECT_EQ(m_ini.Features[0].Name, std::wstring(259, L'n'));
    // A cut package entry would run some other file; the whole list is kept
    // so that the check below refuses it by name.
    EXPECT_EQ(m_ini.Features[0].Package, longName);
    // FindSetupIniProblem then names the whole entry in quotes together with its section.
    std::optional<Message> problem = FindSetupIniProblem(m_ini, L"C:\\m");
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->Text.Id, Text::PackageEntryTooLong.Id);
    EXPECT_EQ(problem->Args, std::vector<std::wstring>{L"'" + longName + L"' ([sub1])"});
}

TEST(SetupIniProblems, ValuesThatWouldChangeACommandLineAreFound) {
    // Each row fills only Version, Language and the package lists; each list becomes one feature
    // in order, so a problem in the second list is named as [sub2].
    struct Case {
        const char* Name;
        const wchar_t* Version;
        const wchar_t* Language;
        std::vector<std::wstring> Packages;
        int TextId;  // 0: no problem
        const wchar_t* Named;
    };
    const std::wstring medium = L"D:\\medium";
    // "<medium>\files\<entry>" -passive -norestart must fit 259 characters.
    const std::wstring fitting(259 - 2 - medium.size() - 7 - 20 - 4, L'e');
    const Case cases[] = {
        {"sample medium", L"16.0", L"en_us", {L"pelm_express.exe", L"pelm_samples.msi", L"pelm_migrate.exe;pelm_migrate.msi"}, 0, nullptr},
        {"quote in VERSION", L"16.0\"", L"en_us", {}, Text::SetupIniValueRefused.Id, L"VERSION=16.0\" ([SETUP])"},
        {"blank in VERSION", L"16.0 -x", L"en_us", {}, Text::SetupIniValueRefused.Id, L"VERSION=16.0 -x ([SETUP])"},
        {"quote in LANGUAGE", L"16.0", L"en\"us", {}, Text::SetupIniValueRefused.Id, L"LANGUAGE=en\"us ([RES])"},
        {"tab in LANGUAGE", L"16.0", L"en\tus", {}, Text::SetupIniValueRefused.Id, L"LANGUAGE=en\tus ([RES])"},
        {"quote in a package entry", L"16.0", L"en_us", {L"a.exe", L"b.exe;c\" -x.exe"}, Text::SetupIniValueRefused.Id, L"'c\" -x.exe' ([sub2])"},
        {"exe entry that just fits", L"16.0", L"en_us", {fitting + L".exe"}, 0, nullptr},
        {"exe entry one too long", L"16.0", L"en_us", {L"e" + fitting + L".exe"}, Text::PackageEntryTooLong.Id, nullptr},
        {"msi entry beyond the read room", L"16.0", L"en_us", {std::wstring(200, L'a') + L".msi;" + std::wstring(60, L'b') + L".msi"}, Text::PackageEntryTooLong.Id, nullptr},
    };
    for (const Case& c : cases) {
        SetupIni ini;
        ini.Product.Version = c.Version;
        ini.Product.Language = c.Language;
        for (const std::wstring& package : c.Packages) {
            FeatureRecord feature;
            feature.Package = package;
            ini.Features.push_back(feature);
        }
        std::optional<Message> problem = FindSetupIniProblem(ini, medium);
        // No problem compares as id 0, the value the table uses for "runs".
        EXPECT_EQ(problem ? problem->Text.Id : 0, c.TextId) << c.Name;
        if (problem && c.Named) {
            EXPECT_EQ(problem->Args, std::vector<std::wstring>{c.Named}) << c.Name;
        }
    }
    // MessageText puts the refused value and its section into the default text of the message.
    SetupIni ini;
    ini.Product.Version = L"16\"";
    std::optional<Message> problem = FindSetupIniProblem(ini, medium);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(MessageText(*problem),
              L"Setup.ini: the value VERSION=16\" ([SETUP]) contains a double quote or a blank, which would change the "
              L"command line it is passed on. Nothing was changed.");
}

TEST_F(SetupIniTest, NonAsciiTextIsKept) {
    // Non-ASCII content makes WriteIni write UTF-16; the trailing backslash is still removed from
    // the target folder.
    ASSERT_TRUE(Read(L"[SETUP]\r\nCOMPANYNAME=\x5965\x6587\x63d0\r\n[x64]\r\nSETUP_DEST=D:\\\x8f6f\x4ef6\\\r\n"
                   L"[packnum]\r\ncount=1\r\n[sub1]\r\nname=\x6837\x4f8b \x0421\x044d\x043c\x043f\x043b\r\n"));
    EXPECT_EQ(m_ini.Product.CompanyName, L"\x5965\x6587\x63d0");
    EXPECT_EQ(m_ini.TargetDir, L"D:\\\x8f6f\x4ef6");
    EXPECT_EQ(m_ini.Features[0].Name, L"\x6837\x4f8b \x0421\x044d\x043c\x043f\x043b");
}

TEST_F(SetupIniTest, BinaryGarbageIsReadWithoutHarm) {
    // 64 KiB from a linear congruential generator with a fixed seed, so every run reads the same
    // bytes; the read must still succeed and stay within its bounds.
    std::string garbage;
    unsigned seed = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 of the seed become each byte.
        garbage.push_back(static_cast<char>(seed >> 16));
    }
    ASSERT_TRUE(WriteFileBytes(m_path, garbage));
    std::optional<SetupIni> ini = ReadSetupIniFile(m_path, true);
    ASSERT_TRUE(ini.has_value());
    EXPECT_LE(ini->Product.CompanyName.size(), 259u);
    EXPECT_LE(ini->Features.size(), static_cast<size_t>(kMaxFeatureCount));
}

// Pieces are split at ';'; an empty last piece is dropped, a leading ';' stays in the first piece,
// ";;" gives a piece starting with ';', an empty list gives one empty piece, and blanks are kept.
// IsExecutableEntry wants a lower-case ".exe" at the very end.
TEST(FeaturePackagesTest, SplitsFromTheLeftAsTheWalkConsumesIt) {
    using List = std::vector<std::wstring>;
    EXPECT_EQ(SplitFeaturePackages(L"a.exe;b.msi;c.EXE"), (List{L"a.exe", L"b.msi", L"c.EXE"}));
    EXPECT_EQ(SplitFeaturePackages(L"a.exe;"), (List{L"a.exe"}));
    EXPECT_EQ(SplitFeaturePackages(L";a.exe"), (List{L";a.exe"}));
    EXPECT_EQ(SplitFeaturePackages(L"a.exe;;b.msi"), (List{L"a.exe", L";b.msi"}));
    EXPECT_EQ(SplitFeaturePackages(L""), (List{L""}));
    EXPECT_EQ(SplitFeaturePackages(L" a.exe ; b"), (List{L" a.exe ", L" b"}));
    EXPECT_TRUE(IsExecutableEntry(L"a.exe"));
    EXPECT_FALSE(IsExecutableEntry(L"c.EXE"));
    EXPECT_FALSE(IsExecutableEntry(L"a.exe "));
}

// The installed product's Setup.ini decides what Modify locks and what the
// maintenance page reloads.
class InstalledIni : public testing::Test {
protected:
    void SetUp() override {
        // Written as plain bytes: sub1 check=1, sub2 check=0, sub3 check=2, and no [sub4]; the
        // write's result is not checked.
        WriteFileBytes(m_folder / L"Setup.ini",
                       "[SETUP]\r\nCLASSIC=1\r\n[sub1]\r\ncheck=1\r\n[sub2]\r\ncheck=0\r\n[sub3]\r\ncheck=2\r\n");
    }

    ScratchFolder m_folder{L"ini"};
    std::vector<FeatureRecord> m_features;
    int m_classic = 0;
};

TEST_F(InstalledIni, OnlyACheckOfOneCountsAsInstalled) {
    const std::wstring ini = m_folder / L"Setup.ini";
    // Index 0 is [sub1]; only a check of exactly 1 counts, so 0, 2 and a missing section do not.
    EXPECT_TRUE(IsFeatureInstalled(ini, 0));
    EXPECT_FALSE(IsFeatureInstalled(ini, 1));
    EXPECT_FALSE(IsFeatureInstalled(ini, 2));
    EXPECT_FALSE(IsFeatureInstalled(ini, 3)) << "a missing section is not installed";
}

TEST_F(InstalledIni, ModifyAndRepairStartFromWhatIsInstalled) {
    m_features.assign(4, FeatureRecord{});
    for (auto& feature : m_features) feature.Check = 1;
    m_classic = 0;
    ReloadInstalledChoices(m_folder / L"Setup.ini", m_features, m_classic);
    std::vector<int> checks;
    for (const auto& feature : m_features) checks.push_back(feature.Check);
    // All four started at 1; after the reload they follow the file, and the missing [sub4] gives
    // 0.
    EXPECT_EQ(checks, (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(m_classic, 1);

    // Without an installed Setup.ini the medium's choices stay.
    for (auto& feature : m_features) feature.Check = 1;
    m_classic = 0;
    // A missing file changes neither the checks nor the classic choice.
    ReloadInstalledChoices(m_folder / L"missing\\Setup.ini", m_features, m_classic);
    EXPECT_EQ(m_features[1].Check, 1);
    EXPECT_EQ(m_classic, 0);
}

// What the installation writes into the installed copy is what Modify and
// Repair read back; the copy's other values stay as the medium had them.
TEST_F(InstalledIni, WrittenChoicesAreReadBack) {
    // SetupIniPath builds the path of the Setup.ini inside the given folder.
    const std::wstring ini = SetupIniPath(m_folder.Path());
    ASSERT_TRUE(WriteFileBytes(ini, "[SETUP]\r\nVERSION=17.2\r\n[packnum]\r\ncount=2\r\n[sub2]\r\nname=Fonts\r\ncheck=1\r\n"));
    std::vector<FeatureRecord> written(3);
    written[0].Check = 0;
    written[1].Check = 2;
    written[2].Check = 1;
    // Three checks are written into a file whose count is 2 and which has only [sub2].
    WriteFeatureChecks(ini, written);
    WriteClassicChoice(ini, 5);

    m_features.assign(3, FeatureRecord{});
    ReloadInstalledChoices(ini, m_features, m_classic);
    EXPECT_EQ(m_features[0].Check, 0);
    EXPECT_EQ(m_features[1].Check, 2);
    EXPECT_EQ(m_features[2].Check, 1);
    EXPECT_EQ(m_classic, 1) << "any choice but 0 is written as 1";
    EXPECT_FALSE(IsFeatureInstalled(ini, 1));
    EXPECT_TRUE(IsFeatureInstalled(ini, 2));

    // Read as a medium, the same file keeps VERSION and count=2, so only two features appear
    // although three checks were written; [sub2] keeps its name and now has check 2.
    std::optional<SetupIni> medium = ReadSetupIniFile(ini, true);
    ASSERT_TRUE(medium.has_value());
    EXPECT_EQ(medium->Product.Version, L"17.2");
    EXPECT_EQ(medium->Classic, 1);
    ASSERT_EQ(medium->Features.size(), 2u);
    EXPECT_EQ(medium->Features[1].Name, L"Fonts");
    EXPECT_EQ(medium->Features[1].Check, 2);
}

}  // namespace
