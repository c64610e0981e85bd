// The rules by which an installation folder is accepted, for every road that
// asks (JudgeInstallFolder): the complete check that the silent installation
// makes of its folder (from the command line or Setup.ini) before anything
// changes, and the Welcome and feature pages' checks of the folder typed;
// also the folder a Browse choice turns into. Whose folder it is decides
// app/registered_installation. The decisions are pure functions, tested by
// tables; only the *OnDisk, CheckFolderForInstallation and JudgeInstallFolder
// ask Windows. Nothing here shows a message: refusals are values.
#pragma once
#include <string>

#include "app/local_text.h"
#include "app/message.h"
#include "app/registered_installation.h"

enum class FolderRefusal {
    None,           // the text passed
    PathInputError, // Text::PathInputError: bare name, drive letter alone, no usable start
    DriveRoot,      // Text::DriveRootRefused: a root (Welcome page only)
    InvalidChars,   // Text::InvalidPathChars*: one of / : * ? " < > | after the drive or leading "\\"
    // The complete check of an installation folder adds:
    ReservedName,       // Text::ReservedFolderName: a component that Windows takes for a device (NUL, AUX, CON.txt, COM1...)
    TrailingDotOrBlank, // Text::FolderNameEndsInDot: a component ending in "." or " " (Windows drops them silently)
    TooLong,            // Text::FolderPathTooLong: longer than kMaxInstallFolderLength (also its long, final path)
    FileInTheWay,       // Text::FileInTheWay: the folder, or a folder on the way to it, is a file
    Unreachable,        // Text::FolderUnreachable: the drive or \\server\share does not answer
    NotWritable,        // Text::FolderNotWritable: the folder cannot be created or written
    ForeignContent,     // Text::FolderOfAnotherProgram: not empty, and not the registered installation's folder
    OtherFolderRegistered,  // Text::InstalledInAnotherFolder: the product is installed in another folder
};

// The longest installation folder accepted. A file path may have 259
// characters (MAX_PATH without its terminator); the installation needs room
// below its folder for the longest path it writes there. The setup's own
// longest is a command line in a 260-unit buffer, "\pelm.exe" -UnRegserver
// -nologo (32 characters after the folder); the sample packages' longest file
// is "\MigrationData\migration_settings.txt" (37). 64 characters are kept for
// that, which leaves room for a product package's deeper tree: 259 - 64 = 195.
inline constexpr size_t kRoomBelowInstallFolder = 64;
inline constexpr size_t kMaxInstallFolderLength = 259 - kRoomBelowInstallFolder;

// The text checks of an installation folder, complete: an absolute folder
// below a drive ("C:\...") or a share ("\\server\share\..."), no invalid or
// control characters, no reserved device name and no trailing dot or blank in
// any component, "." and ".." resolved before the root test (C:\Data\.. is the
// root), and within kMaxInstallFolderLength. `resolved` receives the folder
// with "." and ".." resolved and doubled backslashes collapsed (the folder to
// install into); `offending` the component or text a message should name.
FolderRefusal CheckInstallFolderText(const std::wstring& folder, std::wstring& resolved, std::wstring& offending);

// "." and ".." resolved textually, as Windows resolves them: ".." never climbs
// above the drive or the share. Empty components (doubled backslashes) go.
// Expects an absolute folder ("X:\..." or "\\server\share..."); no trailing backslash.
std::wstring ResolveDotComponents(const std::wstring& folder);

// True when a path component names a device: CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, CONIN$, CONOUT$, in any case, also with an extension or trailing
// blanks before it ("nul.txt", "CON .log").
bool IsReservedDeviceName(const std::wstring& component);

// What the disk says about a folder that passed the text checks.
struct FolderFacts {
    bool RootReachable = true;   // the drive root or \\server\share\ exists
    bool FileInTheWay = false;   // the folder or one on the way to it is a file
    size_t FinalPathLength = 0;  // of its long, final path (8.3 names expanded, links followed)
    Ownership Use = Ownership::Accepted;  // DecideFolderUse(FolderUse::Install, ...)
    bool Writable = true;        // missing folders and a probe file could be created
};
FolderRefusal FolderFactsVerdict(const FolderFacts& facts);

// Asks Windows for the facts of `folder` (resolved, as CheckInstallFolderText
// gives it) and returns their verdict. To learn whether the folder can be
// written it creates the missing folders and a probe file, then removes all
// of them again, so nothing is left whatever the answer. `offending` receives
// the path a message should name (the file in the way, the registered folder).
FolderRefusal CheckInstallFolderOnDisk(const std::wstring& folder, const RegisteredInstallation& registered,
                                       std::wstring& offending);

// What the folder pages check of a folder once its text passed: the long,
// final path within the budget, and whose folder it is (DecideFolderUse).
// `offending` receives the registered folder when another one is registered.
FolderRefusal CheckFolderForInstallation(const std::wstring& folder, const RegisteredInstallation& registered,
                                         std::wstring& offending);

// Welcome step 2: collapses doubled backslashes until none is left. The
// leading "\\" of a network path survives, so \\server\share\folder stays a
// network path (and is then spared the disk-space check).
std::wstring CollapseDoubledBackslashes(std::wstring text);

// A text ending in "\" keeps exactly one trailing backslash. Returns true when
// the text ended in "\" (the page then writes it back into its edit box).
bool KeepOneTrailingBackslash(std::wstring& text);

// The character checks common to both pages (steps "bare name" and
// "colon/backslash index"); the Welcome page also refuses a root first, also
// one reached through "..". Both then apply the component rules of the
// complete check (CheckFolderComponents); `offending` receives the component
// a message names.
FolderRefusal CheckWelcomeFolder(const std::wstring& targetDir, std::wstring* offending = nullptr);
FolderRefusal CheckFeatureFolder(const std::wstring& targetDir, std::wstring* offending = nullptr);

// Reserved device names and trailing dots or blanks in any component, and the
// length budget (trailing backslashes not counted).
FolderRefusal CheckFolderComponents(const std::wstring& folder, std::wstring& offending);

// Who asks about a folder: the rules differ a little between them.
enum class FolderAsker { SilentRoad, WelcomePage, FeaturePage };

// The text of the three refusals of the folder's text (Text::PathInputError,
// the invalid characters' text, Text::DriveRootRefused); the invalid
// characters' text has a different English default on the feature page.
TextDef RefusalText(FolderRefusal refusal, FolderAsker asker);

// What the asker is told about a refusal: the text, with the folder or the
// offending component (for OtherFolderRegistered: the registered folder)
// put into those texts that name one.
Message FolderRefusalMessage(FolderRefusal refusal, FolderAsker asker, const std::wstring& folder,
                             const std::wstring& offending);

// The folder text a page goes on with: the Welcome page collapses doubled
// backslashes; both keep exactly one trailing backslash. `keptBackslash`
// tells that the text ended in "\" (the page then shows the text again).
std::wstring NormaliseTypedFolder(FolderAsker asker, const std::wstring& typed, bool& keptBackslash);

struct FolderJudgement {
    FolderRefusal Refusal = FolderRefusal::None;
    std::wstring Folder;     // the folder to install into (refused: the folder judged)
    std::wstring Offending;  // refused: what the message names
};

// The one check of an installation folder before anything is installed into it.
// The silent road makes the complete check of the folder as given (its text,
// then the disk: reachable, no file in the way, the final path's length,
// whose folder it is, a write probe that leaves nothing); the registered
// folder keeps the spelling it was registered with, so that the entry, the
// setup record and the uninstaller's target stay one text. The pages check the
// text typed (NormaliseTypedFolder's), then the final path's length and whose
// folder it is; the folder is the text.
FolderJudgement JudgeInstallFolder(FolderAsker asker, const std::wstring& folder,
                                   const RegisteredInstallation& registered);
// What the asker is told about a refused folder.
Message FolderJudgementMessage(const FolderJudgement& judgement, FolderAsker asker);

// The drive part handed to the disk-space check: the text before the first "\".
std::wstring DiskSpaceDrive(const std::wstring& targetDir);

// The folder text after the folder dialog returned `chosen`: trimmed of white
// space and trailing backslashes, then "\" + productName appended unless the
// text already ends in "2016" or is the product name itself.
std::wstring BrowseResultFolder(const std::wstring& chosen, const std::wstring& productName);
