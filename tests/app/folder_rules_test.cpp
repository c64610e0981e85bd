/*
 * Tests the rules that decide whether an installation folder is accepted, from typed text to what
 * the disk holds. The pages' text steps are covered first: normalising what was typed, the Welcome
 * and Feature pages' own checks, and the component rules they share with the complete check. The
 * complete text check resolves "." and ".." and refuses wrong form, bad characters, device names,
 * trailing dots or blanks, and an over-long result. FolderFactsVerdict turns gathered disk facts
 * into a refusal, and CheckInstallFolderOnDisk gathers those facts from scratch folders and must
 * leave nothing behind. Messages and JudgeInstallFolder, the one entry for the silent road and
 * both pages, close the file.
 */
#include "app/folder_rules.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "framework/strings.h"
#include "tests/common/test_paths.h"

namespace {

// Runs the Welcome page's text steps 2 and 3 and then its checks.
struct WelcomeOutcome {
    std::wstring Shown;
    FolderRefusal Refusal;
};
// Runs the page's normalisation and then its check. keptBackslash is discarded because only the
// shown text and the refusal are compared.
WelcomeOutcome WelcomeNext(std::wstring typed) {
    bool keptBackslash = false;
    std::wstring dir = NormaliseTypedFolder(FolderAsker::WelcomePage, typed, keptBackslash);
    return {dir, CheckWelcomeFolder(dir)};
}

struct WelcomeCase {
    const wchar_t* Typed;
    const wchar_t* Shown;
    FolderRefusal Refusal;
};

// Runs of backslashes collapse to one ("C:\\\\" -> "C:\"), but a leading UNC "\\" stays. Drive
// roots, "\" and a bare share count as DriveRoot. A bare name, empty text, a relative path or a
// drive letter without a backslash are PathInputError. "\Apps\Pelmora", rooted without a drive,
// passes this page's check, although the complete check below refuses "\Pelmora".
TEST(WelcomeFolderRules, RefusesAndAcceptsAsTheWelcomePageDoes) {
    const WelcomeCase cases[] = {
        {L"Pelmora", L"Pelmora", FolderRefusal::PathInputError},            // bare name
        {L"", L"", FolderRefusal::PathInputError},
        {L"C:\\", L"C:\\", FolderRefusal::DriveRoot},
        {L"C:\\\\", L"C:\\", FolderRefusal::DriveRoot},                    // typed with two backslashes
        {L"\\", L"\\", FolderRefusal::DriveRoot},
        {L"D:", L"D:", FolderRefusal::PathInputError},                       // drive letter alone
        {L"D:Apps", L"D:Apps", FolderRefusal::PathInputError},
        {L"C:\\Apps?\\x", L"C:\\Apps?\\x", FolderRefusal::InvalidChars},
        {L"C:\\a:b", L"C:\\a:b", FolderRefusal::InvalidChars},
        {L"C:\\Apps\\\\\\", L"C:\\Apps\\", FolderRefusal::None},           // three trailing -> one
        {L"C:\\\\Program Files\\\\Orvanti", L"C:\\Program Files\\Orvanti", FolderRefusal::None},
        {L"C:\\Program Files (x86)\\Orvanti\\Pelmora 2016", L"C:\\Program Files (x86)\\Orvanti\\Pelmora 2016",
         FolderRefusal::None},
        {L"Apps\\Pelmora", L"Apps\\Pelmora", FolderRefusal::PathInputError}, // relative
        {L"\\Apps\\Pelmora", L"\\Apps\\Pelmora", FolderRefusal::None},
        {L"\\Apps|x", L"\\Apps|x", FolderRefusal::InvalidChars},
        {L"\\\\server\\share\\Pelmora", L"\\\\server\\share\\Pelmora", FolderRefusal::None},
        {L"\\\\server\\share", L"\\\\server\\share", FolderRefusal::DriveRoot},
        {L"\\\\server\\\\share\\\\Pelmora", L"\\\\server\\share\\Pelmora", FolderRefusal::None},
    };
    for (const auto& c : cases) {
        WelcomeOutcome outcome = WelcomeNext(c.Typed);
        EXPECT_EQ(outcome.Shown, c.Shown) << c.Typed;
        EXPECT_EQ(outcome.Refusal, c.Refusal) << c.Typed;
    }
}

// The Feature page trims only a trailing run of backslashes to one, so "C:\a\\b" keeps its doubled
// backslash. A drive root passes here.
TEST(FeatureFolderRules, AcceptDriveRootsAndKeepDoubledBackslashes) {
    struct Case {
        const wchar_t* Typed;
        const wchar_t* Kept;
        FolderRefusal Refusal;
    };
    const Case cases[] = {
        {L"C:\\", L"C:\\", FolderRefusal::None},          // only the Welcome page refuses a root
        {L"C:\\\\\\", L"C:\\", FolderRefusal::None},
        {L"Pelmora", L"Pelmora", FolderRefusal::PathInputError},
        {L"D:", L"D:", FolderRefusal::PathInputError},
        {L"C:\\x<y", L"C:\\x<y", FolderRefusal::InvalidChars},
        {L"C:\\a\\\\b", L"C:\\a\\\\b", FolderRefusal::None},
    };
    for (const auto& c : cases) {
        std::wstring dir = c.Typed;
        KeepOneTrailingBackslash(dir);
        EXPECT_EQ(dir, c.Kept) << c.Typed;
        EXPECT_EQ(CheckFeatureFolder(dir), c.Refusal) << c.Typed;
    }
}

// The pages keep their own rules and add those of the complete check that
// concern the text: devices, trailing dots or blanks, the length budget, and
// (Welcome page) a root reached through "..".
TEST(PageFolderRules, AddTheComponentRulesOfTheCompleteCheck) {
    struct Case {
        const wchar_t* Folder;
        FolderRefusal Welcome;
        FolderRefusal Feature;
        const wchar_t* Offending;
    };
    // "C:\" plus kMaxInstallFolderLength letters plus "\" is over the budget by at least three
    // characters.
    const std::wstring tooLong = L"C:\\" + std::wstring(kMaxInstallFolderLength, L'x') + L"\\";
    const Case cases[] = {
        {L"C:\\ProgramData\\..", FolderRefusal::DriveRoot, FolderRefusal::None, L""},
        {L"C:\\ProgramData\\..\\", FolderRefusal::DriveRoot, FolderRefusal::None, L""},
        {L"C:\\CON\\x", FolderRefusal::ReservedName, FolderRefusal::ReservedName, L"CON"},
        {L"\\Apps\\nul.txt", FolderRefusal::ReservedName, FolderRefusal::ReservedName, L"nul.txt"},
        {L"C:\\Apps.\\Pelmora\\", FolderRefusal::TrailingDotOrBlank, FolderRefusal::TrailingDotOrBlank, L"Apps."},
        {L"D:\\Pelmora \\", FolderRefusal::TrailingDotOrBlank, FolderRefusal::TrailingDotOrBlank, L"Pelmora "},
        {tooLong.c_str(), FolderRefusal::TooLong, FolderRefusal::TooLong, L""},
        {L"C:\\Program Files (x86)\\Orvanti\\Pelmora2016\\", FolderRefusal::None, FolderRefusal::None, L""},
    };
    // offending is the offending component as given, e.g. "CON" or "Apps.". It stays empty for
    // refusals that name no component, and for DriveRoot reached through "..", which only the
    // Welcome page refuses.
    for (const Case& c : cases) {
        std::wstring offending;
        EXPECT_EQ(CheckWelcomeFolder(c.Folder, &offending), c.Welcome) << NarrowUtf8(c.Folder);
        EXPECT_EQ(offending, c.Offending) << NarrowUtf8(c.Folder);
        EXPECT_EQ(CheckFeatureFolder(c.Folder, &offending), c.Feature) << NarrowUtf8(c.Folder);
    }
    // The reserved component found by the check is put into the message between brackets.
    EXPECT_EQ(MessageText(FolderRefusalMessage(FolderRefusal::ReservedName, FolderAsker::WelcomePage, L"C:\\CON\\x", L"CON")),
              L"The path contains a name that Windows reserves for a device (CON), please input again.");
    EXPECT_EQ(MessageText(FolderRefusalMessage(FolderRefusal::InvalidChars, FolderAsker::FeaturePage, L"C:\\a?", L"")),
              Text::InvalidPathCharsFeature.DefaultText);
}

// Both pages use text 2028, but their default texts differ: only the Feature page's has a blank
// after the colon.
TEST(FolderRefusalTexts, EachPageHasItsOwnDefaultFor2028) {
    TextDef welcome = RefusalText(FolderRefusal::InvalidChars, FolderAsker::WelcomePage);
    TextDef feature = RefusalText(FolderRefusal::InvalidChars, FolderAsker::FeaturePage);
    EXPECT_EQ(welcome.Id, 2028);
    EXPECT_EQ(feature.Id, 2028);
    EXPECT_EQ(std::wstring(welcome.DefaultText),
              L"Invalid characters in path name.\nThe following characters are not valid in path names:/ : * ? \" < > |");
    EXPECT_EQ(std::wstring(feature.DefaultText),
              L"Invalid characters in path name.\nThe following characters are not valid in path names: / : * ? \" < > |");
    EXPECT_EQ(RefusalText(FolderRefusal::PathInputError, FolderAsker::WelcomePage).Id, 2027);
    EXPECT_EQ(RefusalText(FolderRefusal::DriveRoot, FolderAsker::WelcomePage).Id, 2029);
}

// The drive for the free-space test is the text before the first backslash, or the whole text when
// there is none.
TEST(DiskSpaceDrive, IsTheTextBeforeTheFirstBackslash) {
    EXPECT_EQ(DiskSpaceDrive(L"D:\\Apps"), L"D:");
    EXPECT_EQ(DiskSpaceDrive(L"C:\\Program Files\\Orvanti\\"), L"C:");
    EXPECT_EQ(DiskSpaceDrive(L"C:"), L"C:");
}

// Surrounding blanks and trailing backslashes go before the product folder is appended, so "C:\"
// gives "C:\<product>" with no doubled backslash. A folder ending in the product name, a bare
// product name and "D:\Tools2016" come back as chosen, while "D:\pelmora", which differs in case,
// gets the product folder appended.
TEST(BrowseResultFolder, AppendsTheProductNameUnlessTheFolderAlreadyNamesIt) {
    const std::wstring product = L"Pelmora 2016";
    struct Case {
        const wchar_t* Chosen;
        const wchar_t* Result;
    };
    const Case cases[] = {
        {L"D:\\Apps", L"D:\\Apps\\Pelmora 2016"},
        {L"D:\\Apps\\", L"D:\\Apps\\Pelmora 2016"},
        {L"  D:\\Apps\\\\  ", L"D:\\Apps\\Pelmora 2016"},
        {L"C:\\", L"C:\\Pelmora 2016"},
        {L"D:\\Tools2016", L"D:\\Tools2016"},
        {L"D:\\Orvanti\\Pelmora 2016\\", L"D:\\Orvanti\\Pelmora 2016"},
        {L"Pelmora 2016", L"Pelmora 2016"},
        {L"D:\\pelmora", L"D:\\pelmora\\Pelmora 2016"},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowseResultFolder(c.Chosen, product), c.Result) << c.Chosen;
    // The product name is compared exactly, case included.
    EXPECT_EQ(BrowseResultFolder(L"Apps", L"Apps"), L"Apps");
    EXPECT_EQ(BrowseResultFolder(L"apps", L"Apps"), L"apps\\Apps");
}

// --- The complete check of an installation folder ---------------------------

TEST(InstallFolderText, RefusesWhatWouldInstallSomewhereElseOrNowhere) {
    struct Case {
        const wchar_t* Folder;
        FolderRefusal Refusal;
        const wchar_t* Resolved;   // checked when the folder passes
        const wchar_t* Offending;  // checked when not null
    };
    // "C:\" plus kMaxInstallFolderLength - 3 letters is exactly kMaxInstallFolderLength long, the
    // longest text accepted.
    const std::wstring longest = L"C:\\" + std::wstring(kMaxInstallFolderLength - 3, L'a');
    const Case cases[] = {
        {L"C:\\Program Files (x86)\\Orvanti\\Pelmora2016", FolderRefusal::None,
         L"C:\\Program Files (x86)\\Orvanti\\Pelmora2016", nullptr},
        {L"\\\\server\\share\\Pelmora", FolderRefusal::None, L"\\\\server\\share\\Pelmora", nullptr},
        // ".." and "." are resolved before the root test.
        {L"C:\\ProgramData\\..", FolderRefusal::DriveRoot, nullptr, nullptr},
        {L"C:\\a\\..\\..\\..", FolderRefusal::DriveRoot, nullptr, nullptr},
        {L"C:\\.", FolderRefusal::DriveRoot, nullptr, nullptr},
        {L"\\\\server\\share\\P\\..", FolderRefusal::DriveRoot, nullptr, nullptr},
        {L"\\\\server\\share", FolderRefusal::DriveRoot, nullptr, nullptr},
        {L"C:\\Apps\\.\\Old\\..\\Pelmora", FolderRefusal::None, L"C:\\Apps\\Pelmora", nullptr},
        {L"C:\\Apps\\\\Pelmora", FolderRefusal::None, L"C:\\Apps\\Pelmora", nullptr},
        // Not an absolute folder below a drive or a share.
        {L"", FolderRefusal::PathInputError, nullptr, nullptr},
        {L"Pelmora", FolderRefusal::PathInputError, nullptr, nullptr},
        {L"C:Pelmora", FolderRefusal::PathInputError, nullptr, nullptr},
        {L"\\Pelmora", FolderRefusal::PathInputError, nullptr, nullptr},
        {L"\\\\server", FolderRefusal::PathInputError, nullptr, nullptr},
        {L"1:\\x", FolderRefusal::PathInputError, nullptr, nullptr},
        {L"C:\\a\"b", FolderRefusal::InvalidChars, nullptr, nullptr},
        {L"C:\\a\tb", FolderRefusal::InvalidChars, nullptr, nullptr},
        {L"C:\\a:b", FolderRefusal::InvalidChars, nullptr, nullptr},
        {L"\\\\s\\sh\\a|b", FolderRefusal::InvalidChars, nullptr, nullptr},
        // Devices, in any component, any case, with an extension.
        {L"NUL", FolderRefusal::PathInputError, nullptr, nullptr},
        {L"C:\\NUL", FolderRefusal::ReservedName, nullptr, L"NUL"},
        {L"C:\\CON\\x", FolderRefusal::ReservedName, nullptr, L"CON"},
        {L"C:\\Apps\\aux.txt", FolderRefusal::ReservedName, nullptr, L"aux.txt"},
        {L"D:\\x\\Com1\\y", FolderRefusal::ReservedName, nullptr, L"Com1"},
        {L"C:\\NUL\\..\\Pelmora", FolderRefusal::ReservedName, nullptr, L"NUL"},
        {L"\\\\server\\PRN\\x", FolderRefusal::ReservedName, nullptr, L"PRN"},
        {L"C:\\Console\\Com10\\nullable", FolderRefusal::None, L"C:\\Console\\Com10\\nullable", nullptr},
        // Trailing dots and blanks, which Windows would silently drop.
        {L"C:\\Pelmora.", FolderRefusal::TrailingDotOrBlank, nullptr, L"Pelmora."},
        {L"C:\\Apps \\Pelmora", FolderRefusal::TrailingDotOrBlank, nullptr, L"Apps "},
        {L"C:\\Apps\\...", FolderRefusal::TrailingDotOrBlank, nullptr, L"..."},
        // The length budget.
        {longest.c_str(), FolderRefusal::None, longest.c_str(), nullptr},
    };
    // resolved and offending are checked only when the case sets them.
    for (const Case& c : cases) {
        std::wstring resolved, offending;
        // The form is judged before device names, so a bare "NUL" is PathInputError. Device names
        // are judged on the components as given, before ".." is resolved, so "C:\NUL\..\Pelmora"
        // is refused even though its resolved path holds no NUL.
        EXPECT_EQ(CheckInstallFolderText(c.Folder, resolved, offending), c.Refusal) << NarrowUtf8(c.Folder);
        if (c.Resolved) {
            EXPECT_EQ(resolved, c.Resolved) << NarrowUtf8(c.Folder);
        }
        if (c.Offending) {
            EXPECT_EQ(offending, c.Offending) << NarrowUtf8(c.Folder);
        }
    }
    std::wstring resolved, offending;
    // One letter past the longest accepted text is TooLong.
    EXPECT_EQ(CheckInstallFolderText(longest + L"b", resolved, offending), FolderRefusal::TooLong);
    // The budget counts the resolved folder, not the text as given.
    EXPECT_EQ(CheckInstallFolderText(longest + L"\\..\\" + std::wstring(kMaxInstallFolderLength - 3, L'b'), resolved,
                                     offending),
              FolderRefusal::None);
}

// Device names match in any case, with an extension, and with blanks before the extension ("CON
// .log"). COM and LPT match only with a single digit 1 to 9. Longer names, a prefix or suffix, a
// device name after a dot, and empty text do not match.
TEST(InstallFolderText, ReservedDeviceNames) {
    for (const wchar_t* name : {L"CON", L"con", L"PRN", L"AUX", L"NUL", L"nul.txt", L"CON .log", L"COM1", L"com9",
                                L"LPT1", L"lpt9.x", L"CONIN$", L"conout$", L"COM\x00B9"}) {
        EXPECT_TRUE(IsReservedDeviceName(name)) << NarrowUtf8(name);
    }
    for (const wchar_t* name : {L"CONS", L"Console", L"COM0", L"COM10", L"LPT", L"nul_", L"xNUL", L"A.NUL", L""}) {
        EXPECT_FALSE(IsReservedDeviceName(name)) << NarrowUtf8(name);
    }
}

TEST(InstallFolderFacts, TheVerdictOfWhatTheDiskSays) {
    struct Case {
        const char* Name;
        FolderFacts Facts;
        FolderRefusal Refusal;
    };
    // Builds facts with everything reachable, owned and writable except the one fact a case
    // changes.
    auto facts = [](bool reachable, bool fileInWay, size_t finalLength, Ownership use, bool writable) {
        FolderFacts f;
        f.RootReachable = reachable;
        f.FileInTheWay = fileInWay;
        f.FinalPathLength = finalLength;
        f.Use = use;
        f.Writable = writable;
        return f;
    };
    // An unreachable root is Unreachable even though its other facts read as accepted. A final
    // length of 195 passes and 196 is refused, the same limit the TooLong message names.
    const Case cases[] = {
        {"accepted", facts(true, false, 40, Ownership::Accepted, true), FolderRefusal::None},
        {"somebody else's folder", facts(true, false, 40, Ownership::NotEmpty, true), FolderRefusal::ForeignContent},
        {"installed elsewhere", facts(true, false, 40, Ownership::OtherFolderRegistered, true),
         FolderRefusal::OtherFolderRegistered},
        {"share that does not answer", facts(false, false, 0, Ownership::Accepted, false), FolderRefusal::Unreachable},
        {"file in the way", facts(true, true, 40, Ownership::Accepted, true), FolderRefusal::FileInTheWay},
        {"long final path at the budget", facts(true, false, 195, Ownership::Accepted, true), FolderRefusal::None},
        {"long final path past the budget", facts(true, false, 196, Ownership::Accepted, true), FolderRefusal::TooLong},
        {"read-only place", facts(true, false, 40, Ownership::Accepted, false), FolderRefusal::NotWritable},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderFactsVerdict(c.Facts), c.Refusal) << c.Name;
}

// The thin part against the real disk: what it finds, and that it leaves
// nothing behind whatever it finds.
TEST(InstallFolderOnDisk, AsksTheDiskAndLeavesNothingBehind) {
    // The scratch tree holds a plain file and three folders: "own" with files of the product's
    // names, "foreign" with somebody else's file, and an empty one. Without a registration, "own"
    // is still ForeignContent, so file names alone never make a folder the product's.
    ScratchFolder root{L"ondisk"};
    WriteFileBytes(root / L"afile", "x");
    // Files of the product's names make no folder the product's.
    CreateDirectoryW((root / L"own").c_str(), nullptr);
    WriteFileBytes(root / L"own\\install.log", "");
    WriteFileBytes(root / L"own\\other.txt", "x");
    CreateDirectoryW((root / L"foreign").c_str(), nullptr);
    WriteFileBytes(root / L"foreign\\readme.txt", "somebody else's");
    CreateDirectoryW((root / L"empty").c_str(), nullptr);
    struct Case {
        std::wstring Folder;
        std::wstring Registered;  // the registered installation's folder, or none
        FolderRefusal Refusal;
        std::wstring Offending;
    };
    const std::wstring registered = root / L"own";
    const Case cases[] = {
        {root / L"new\\deeper\\Pelmora", L"", FolderRefusal::None, {}},
        {root / L"empty", L"", FolderRefusal::None, {}},
        {root / L"own", L"", FolderRefusal::ForeignContent, {}},
        {root / L"foreign", L"", FolderRefusal::ForeignContent, {}},
        // The registered folder, however it is spelled, whatever it holds.
        {root / L"own", registered, FolderRefusal::None, {}},
        {ToLower(root / L"OWN"), registered + L"\\", FolderRefusal::None, {}},
        // Any other folder while the product is registered, even a new one.
        {root / L"new\\Pelmora", registered, FolderRefusal::OtherFolderRegistered, registered},
        {root / L"empty", registered, FolderRefusal::OtherFolderRegistered, registered},
        {root / L"afile", L"", FolderRefusal::FileInTheWay, root / L"afile"},
        {root / L"afile\\Pelmora", L"", FolderRefusal::FileInTheWay, root / L"afile"},
        {L"\\\\nosuchserver\\noshare\\Pelmora", L"", FolderRefusal::Unreachable, {}},
    };
    // TrimRight drops the registered folder's trailing backslash, so the case registered as "own\"
    // matches "own" spelled in lower case.
    for (const Case& c : cases) {
        std::wstring offending;
        RegisteredInstallation installed{TrimRight(c.Registered, L'\\')};
        EXPECT_EQ(CheckInstallFolderOnDisk(c.Folder, installed, offending), c.Refusal)
            << NarrowUtf8(c.Folder) << " registered: " << NarrowUtf8(c.Registered);
        // Where offending is expected it names the registered folder or the file in the way, even
        // when that file is an ancestor ("afile\Pelmora" gives "afile").
        if (!c.Offending.empty()) {
            EXPECT_EQ(offending, c.Offending);
        }
        // The pages' check decides the same about whose folder it is.
        if (c.Refusal == FolderRefusal::None || c.Refusal == FolderRefusal::ForeignContent ||
            c.Refusal == FolderRefusal::OtherFolderRegistered) {
            // The pages' check gets the folder with a trailing backslash, as a page passes it. It
            // must agree only on the ownership verdicts; the other verdicts it is not required to
            // match.
            EXPECT_EQ(CheckFolderForInstallation(c.Folder + L"\\", installed, offending), c.Refusal)
                << NarrowUtf8(c.Folder);
        }
    }
    // The probe's folders and file are gone again; what was there stays.
    EXPECT_FALSE(FileExists(root / L"new"));
    EXPECT_EQ(GetFileAttributesW((root / L"empty\\~setup-write-probe.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(FileExists(root / L"empty"));
    EXPECT_TRUE(FileExists(root / L"own\\other.txt"));
}

// An 8.3 name is short text for a long folder: the budget is measured on the
// long, final path, which is what the installation's files really get.
TEST(InstallFolderOnDisk, TheBudgetHoldsForTheLongPathBehindAShortName) {
    // Nests 40-letter folder names until the long path exceeds the budget. The 8.3 short path must
    // still fit, and it passes the text check.
    ScratchFolder root{L"short"};
    std::wstring longFolder = root.Path();
    while (longFolder.size() <= kMaxInstallFolderLength) {
        longFolder += L"\\" + std::wstring(40, L'n') + L" long name";
        ASSERT_TRUE(CreateDirectoryW(longFolder.c_str(), nullptr));
    }
    wchar_t shortPath[MAX_PATH] = {};
    DWORD length = GetShortPathNameW(longFolder.c_str(), shortPath, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LE(length, kMaxInstallFolderLength) << NarrowUtf8(shortPath);
    std::wstring resolved, offending;
    ASSERT_EQ(CheckInstallFolderText(shortPath, resolved, offending), FolderRefusal::None);
    // On disk the budget is measured on the long final path, so the existing folder and a new
    // child of it are both TooLong for both checks.
    for (const std::wstring& folder : {std::wstring(shortPath), std::wstring(shortPath) + L"\\Pelmora"}) {
        EXPECT_EQ(CheckInstallFolderOnDisk(folder, {}, offending), FolderRefusal::TooLong) << NarrowUtf8(folder);
        EXPECT_EQ(CheckFolderForInstallation(folder, {}, offending), FolderRefusal::TooLong) << NarrowUtf8(folder);
    }
}

// Message text as the silent road gives it for a refusal, filling in the folder and the offending
// part.
std::wstring SilentRoadMessage(FolderRefusal refusal, const std::wstring& folder, const std::wstring& offending) {
    return MessageText(FolderRefusalMessage(refusal, FolderAsker::SilentRoad, folder, offending));
}

// Each message names what is wrong: the device component, the 195-character budget, the file in
// the way, the non-empty folder, or the registered folder together with the folder asked for.
TEST(InstallFolderMessages, NameWhatIsWrong) {
    EXPECT_EQ(SilentRoadMessage(FolderRefusal::ReservedName, L"C:\\CON\\x", L"CON"),
              L"The path contains a name that Windows reserves for a device (CON), please input again.");
    EXPECT_EQ(SilentRoadMessage(FolderRefusal::TooLong, L"C:\\x", L""),
              L"The path is too long, please input again. The installation folder may have at most 195 characters.");
    EXPECT_EQ(SilentRoadMessage(FolderRefusal::FileInTheWay, L"C:\\a\\b", L"C:\\a"),
              L"C:\\a is a file, not a folder, please input again.");
    EXPECT_EQ(SilentRoadMessage(FolderRefusal::ForeignContent, L"D:\\Tools", L"D:\\Tools"),
              L"D:\\Tools is not empty and holds no installation of this product. Setup installs only into an empty "
              L"folder or into the product's own folder.");
    EXPECT_EQ(SilentRoadMessage(FolderRefusal::OtherFolderRegistered, L"D:\\B", L"C:\\PT\\A"),
              L"Pelmora 2016 is installed in C:\\PT\\A. Setup installs it again only into that folder; to install it "
              L"into D:\\B, remove it first.");
    EXPECT_EQ(SilentRoadMessage(FolderRefusal::DriveRoot, L"C:\\", L""),
              L"The software is not installed on the disk root directory, please input again.");
}

// One entry for every road that asks: the silent road takes the registered
// folder in its registered spelling, a page keeps the text typed; only the
// Welcome page and the silent road refuse a drive root.
TEST(JudgeInstallFolder, OneEntryForEveryAsker) {
    // The registered folder exists and holds a file, so only its registration makes it acceptable.
    ScratchFolder root{L"judge"};
    const std::wstring installed = root / L"Pelmora 2016";
    ASSERT_TRUE(CreateDirectoryW(installed.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(installed + L"\\pelm.exe", "x"));
    const RegisteredInstallation registered{installed};

    const std::wstring spelled = ToLower(installed);
    // The silent road resolves "x\.." and answers with the registered spelling, not the
    // lower-cased text it was given.
    FolderJudgement silent = JudgeInstallFolder(FolderAsker::SilentRoad, spelled + L"\\x\\..", registered);
    EXPECT_EQ(silent.Refusal, FolderRefusal::None);
    EXPECT_EQ(silent.Folder, installed);
    for (FolderAsker page : {FolderAsker::WelcomePage, FolderAsker::FeaturePage}) {
        // The pages accept the same folder but keep the text as typed, trailing backslash
        // included.
        FolderJudgement judged = JudgeInstallFolder(page, spelled + L"\\", registered);
        EXPECT_EQ(judged.Refusal, FolderRefusal::None);
        EXPECT_EQ(judged.Folder, spelled + L"\\");
    }

    const std::wstring other = root / L"other";
    // Every asker refuses another folder while the product is registered elsewhere, with the same
    // message naming both folders.
    for (FolderAsker asker : {FolderAsker::SilentRoad, FolderAsker::WelcomePage, FolderAsker::FeaturePage}) {
        FolderJudgement judged = JudgeInstallFolder(asker, other, registered);
        EXPECT_EQ(judged.Refusal, FolderRefusal::OtherFolderRegistered);
        EXPECT_EQ(MessageText(FolderJudgementMessage(judged, asker)),
                  L"Pelmora 2016 is installed in " + installed + L". Setup installs it again only into that folder; "
                  L"to install it into " + other + L", remove it first.");
    }
    EXPECT_FALSE(FileExists(other)) << "the silent road's write probe leaves nothing";

    // Only the silent road and the Welcome page refuse a drive root. The Feature page may refuse
    // "C:\" for another reason, hence EXPECT_NE rather than None.
    EXPECT_EQ(JudgeInstallFolder(FolderAsker::SilentRoad, L"C:\\", {}).Refusal, FolderRefusal::DriveRoot);
    EXPECT_EQ(JudgeInstallFolder(FolderAsker::WelcomePage, L"C:\\", {}).Refusal, FolderRefusal::DriveRoot);
    EXPECT_NE(JudgeInstallFolder(FolderAsker::FeaturePage, L"C:\\", {}).Refusal, FolderRefusal::DriveRoot);
}

}  // namespace
