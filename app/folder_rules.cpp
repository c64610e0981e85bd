/*
 * Decides whether a folder may receive the installation and returns each refusal as a value. Text
 * checks built on RootOf, SplitComponents and ResolveDotComponents run first and touch nothing on
 * disk. Disk checks then fill a FolderFacts, and FolderFactsVerdict picks the first refusal in a
 * fixed order. JudgeInstallFolder sends the silent road through the complete text check and the
 * disk check. It sends the Welcome and feature pages through their character checks and the
 * ownership check, without the disk walk or write probe. FolderRefusalMessage turns the refusal
 * and its offending text into what the asker is told.
 */
#include "app/folder_rules.h"

#include <windows.h>
#include <shlwapi.h>

#include <vector>

#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "framework/strings.h"

namespace {
std::wstring RootOf(const std::wstring& folder);
std::vector<std::wstring> SplitComponents(std::wstring_view rest);
// The component rules without the length budget.
FolderRefusal CheckComponentNames(const std::wstring& folder, std::wstring& offending);

constexpr std::wstring_view kInvalidPathChars = L"/:*?\"<>|";

bool HasInvalidPathChar(std::wstring_view rest) {
    return rest.find_first_of(kInvalidPathChars) != std::wstring_view::npos;
}

// Only two starts pass. For "X:\" the characters are checked from index 3; for a leading backslash
// they are checked from index 2, so the "\\" of a share is not seen as invalid. "C:Data" (colon
// without backslash) and "D\x" both give PathInputError.
FolderRefusal CheckCharacters(const std::wstring& dir) {
    size_t colon = dir.find(L':');
    size_t backslash = dir.find(L'\\');
    if (colon == 1) {
        if (backslash != 2) return FolderRefusal::PathInputError;
        return HasInvalidPathChar(std::wstring_view(dir).substr(3)) ? FolderRefusal::InvalidChars
                                                                    : FolderRefusal::None;
    }
    if (backslash == 0) {
        std::wstring_view rest = dir.size() > 2 ? std::wstring_view(dir).substr(2) : std::wstring_view();
        return HasInvalidPathChar(rest) ? FolderRefusal::InvalidChars : FolderRefusal::None;
    }
    return FolderRefusal::PathInputError;
}
}  // namespace

// Example: "C:\a\\\b" (three backslashes) becomes "C:\a\b" after two passes of the loop. "\\\x" is
// not a network path because its third character is a backslash, so it collapses to "\x".
std::wstring CollapseDoubledBackslashes(std::wstring text) {
    bool network = StartsWith(text, L"\\\\") && text.size() > 2 && text[2] != L'\\';
    std::wstring body = network ? text.substr(2) : text;
    while (body.find(L"\\\\") != std::wstring::npos) body = ReplaceAll(body, L"\\\\", L"\\");
    return network ? L"\\\\" + body : body;
}

bool KeepOneTrailingBackslash(std::wstring& text) {
    if (!EndsWith(text, L"\\")) return false;
    // "C:\Data\\\" becomes "C:\Data\"; a text without a trailing backslash is left unchanged and
    // false is returned.
    text = TrimRight(text, L'\\') + L"\\";
    return true;
}

FolderRefusal CheckWelcomeFolder(const std::wstring& targetDir, std::wstring* offending) {
    // PathIsFileSpecW is true for a bare name without colon or backslash; PathIsRootW catches a
    // root such as "C:\" before any other test.
    if (PathIsFileSpecW(targetDir.c_str())) return FolderRefusal::PathInputError;
    if (PathIsRootW(targetDir.c_str())) return FolderRefusal::DriveRoot;
    FolderRefusal refusal = CheckCharacters(targetDir);
    if (refusal != FolderRefusal::None) return refusal;
    const std::wstring folder = TrimRight(targetDir, L'\\');
    const std::wstring root = RootOf(folder);
    if (!root.empty()) {
        // A root reached through "..": "C:\Data\.." has root "C:" and resolves to "C:\", so it is
        // refused as DriveRoot like "C:\" itself.
        const std::wstring resolved = ResolveDotComponents(folder);
        if (resolved == root || resolved == root + L"\\") return FolderRefusal::DriveRoot;
    }
    std::wstring component;
    refusal = CheckFolderComponents(targetDir, component);
    if (offending) *offending = component;
    return refusal;
}

// Same as the Welcome check but without either root test, so a drive root passes the text checks
// here.
FolderRefusal CheckFeatureFolder(const std::wstring& targetDir, std::wstring* offending) {
    if (PathIsFileSpecW(targetDir.c_str())) return FolderRefusal::PathInputError;
    FolderRefusal refusal = CheckCharacters(targetDir);
    if (refusal != FolderRefusal::None) return refusal;
    std::wstring component;
    refusal = CheckFolderComponents(targetDir, component);
    if (offending) *offending = component;
    return refusal;
}

TextDef RefusalText(FolderRefusal refusal, FolderAsker asker) {
    switch (refusal) {
    case FolderRefusal::DriveRoot: return Text::DriveRootRefused;
    case FolderRefusal::InvalidChars:
        return asker == FolderAsker::FeaturePage ? Text::InvalidPathCharsFeature : Text::InvalidPathCharsWelcome;
    // None and PathInputError both fall through to Text::PathInputError, as does any refusal that
    // is not a text refusal.
    default: break;
    }
    return Text::PathInputError;
}

std::wstring NormaliseTypedFolder(FolderAsker asker, const std::wstring& typed, bool& keptBackslash) {
    // Only the Welcome page collapses doubled backslashes; the feature page keeps the typed text
    // apart from its trailing backslashes.
    std::wstring text = asker == FolderAsker::WelcomePage ? CollapseDoubledBackslashes(typed) : typed;
    keptBackslash = KeepOneTrailingBackslash(text);
    return text;
}

std::wstring DiskSpaceDrive(const std::wstring& targetDir) {
    // "C:\Data" gives "C:". A text without a backslash is returned whole, because find yields npos
    // and substr then takes everything.
    return targetDir.substr(0, targetDir.find(L'\\'));
}

std::wstring BrowseResultFolder(const std::wstring& chosen, const std::wstring& productName) {
    std::wstring folder = TrimRight(Trim(chosen), L'\\');
    // A chosen folder that already ends in "2016" or equals the product name is kept; otherwise
    // "\" and the product name are appended, so "D:\Apps\" becomes "D:\Apps\<productName>".
    if (EndsWith(folder, L"2016") || folder == productName) return folder;
    return folder + L"\\" + productName;
}

namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The root of an absolute folder: "X:" (without its backslash) or
// "\\server\share"; empty when the folder is neither.
std::wstring RootOf(const std::wstring& folder) {
    // A drive needs its backslash as well: "C:" alone or "C:x" has no root.
    if (folder.size() >= 3 && IsDriveLetter(folder[0]) && folder[1] == L':' && folder[2] == L'\\') {
        return folder.substr(0, 2);
    }
    if (folder.size() > 2 && folder[0] == L'\\' && folder[1] == L'\\' && folder[2] != L'\\') {
        size_t shareStart = folder.find(L'\\', 2);
        // "\\server" alone, "\\server\" and "\\server\\x" have no usable share and give an empty
        // root. With no backslash after the share, npos makes substr return the whole
        // "\\server\share".
        if (shareStart == std::wstring::npos || shareStart + 1 >= folder.size() || folder[shareStart + 1] == L'\\') {
            return L"";
        }
        size_t shareEnd = folder.find(L'\\', shareStart + 1);
        return folder.substr(0, shareEnd);
    }
    return L"";
}

std::vector<std::wstring> SplitComponents(std::wstring_view rest) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    // The loop runs once past the last backslash so that the final component is taken; empty
    // pieces from doubled or trailing backslashes are skipped. For example "\a\\b\" gives {"a",
    // "b"}, and an empty view gives nothing.
    while (start <= rest.size()) {
        size_t end = rest.find(L'\\', start);
        if (end == std::wstring_view::npos) end = rest.size();
        if (end > start) parts.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

bool IsReservedDeviceName(const std::wstring& component) {
    // Only the part before the first dot counts, with trailing blanks dropped and the case
    // lowered: "CON .log" is compared as "con".
    std::wstring base = ToLower(component.substr(0, component.find(L'.')));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (const wchar_t* name : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"}) {
        if (base == name) return true;
    }
    // COM and LPT need exactly one digit 1 to 9 (or a superscript one to three): "com0" and
    // "com10" are not reserved.
    if (base.size() == 4 && (StartsWith(base, L"com") || StartsWith(base, L"lpt"))) {
        wchar_t digit = base[3];
        // The superscript digits count as well.
        return (digit >= L'1' && digit <= L'9') || digit == L'\x00B9' || digit == L'\x00B2' || digit == L'\x00B3';
    }
    return false;
}

std::wstring ResolveDotComponents(const std::wstring& folder) {
    std::wstring root = RootOf(folder);
    if (root.empty()) return folder;
    std::vector<std::wstring> kept;
    // Without a root the folder is returned unchanged, so relative text is never resolved. A ".."
    // that would climb above the root is dropped: "C:\a\..\..\b" gives "C:\b".
    for (std::wstring& part : SplitComponents(std::wstring_view(folder).substr(root.size()))) {
        if (part == L".") continue;
        if (part == L"..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    std::wstring resolved = root;
    for (const std::wstring& part : kept) resolved += L"\\" + part;
    // A share root gets no backslash: "\\s\sh\.." resolves to "\\s\sh".
    if (kept.empty() && root.size() == 2) resolved += L"\\";  // the drive root keeps its backslash
    return resolved;
}

FolderRefusal CheckInstallFolderText(const std::wstring& folder, std::wstring& resolved, std::wstring& offending) {
    resolved = folder;
    offending.clear();
    const std::wstring root = RootOf(folder);
    if (root.empty()) return FolderRefusal::PathInputError;
    // Index 2 onward skips the drive's "X:" or the share's leading "\\"; control characters below
    // 0x20 are refused as well.
    for (size_t i = 2; i < folder.size(); ++i) {
        wchar_t c = folder[i];
        if (c < 0x20 || wcschr(L"/:*?\"<>|", c)) return FolderRefusal::InvalidChars;
    }
    // From here `resolved` holds the resolved text. Before this point it is the folder as given,
    // which is what a refusal for the start or the characters reports.
    resolved = ResolveDotComponents(folder);
    // The root test uses the resolved text, so a share itself ("\\server\share") is refused like a
    // drive root.
    if (resolved == root || resolved == root + L"\\") return FolderRefusal::DriveRoot;
    // Every component as written, so that a name resolved away by ".." is
    // still refused: nobody means C:\NUL\..\x.
    FolderRefusal refusal = CheckComponentNames(folder, offending);
    if (refusal != FolderRefusal::None) return refusal;
    // The length budget applies to the resolved text, so ".." components do not count against it.
    return resolved.size() > kMaxInstallFolderLength ? FolderRefusal::TooLong : FolderRefusal::None;
}

FolderRefusal CheckFolderComponents(const std::wstring& folder, std::wstring& offending) {
    FolderRefusal refusal = CheckComponentNames(folder, offending);
    if (refusal != FolderRefusal::None) return refusal;
    // Here the length is taken from the text as typed, less its trailing backslashes, not from a
    // resolved folder.
    return TrimRight(folder, L'\\').size() > kMaxInstallFolderLength ? FolderRefusal::TooLong : FolderRefusal::None;
}

namespace {

FolderRefusal CheckComponentNames(const std::wstring& folder, std::wstring& offending) {
    offending.clear();
    // Skipping "X:" keeps the drive from being judged as a component. Parts are never empty, so
    // back() below has a character to read.
    const size_t skip = folder.size() >= 2 && folder[1] == L':' ? 2 : 0;  // the drive's colon
    for (const std::wstring& part : SplitComponents(std::wstring_view(folder).substr(skip))) {
        if (part == L"." || part == L"..") continue;
        if (IsReservedDeviceName(part)) {
            offending = part;
            return FolderRefusal::ReservedName;
        }
        if (part.back() == L'.' || part.back() == L' ') {
            offending = part;
            return FolderRefusal::TrailingDotOrBlank;
        }
    }
    return FolderRefusal::None;
}

}  // namespace

// The first failing fact decides, in this order. Writability is judged last, so a folder that is
// both foreign and not writable is reported as foreign.
FolderRefusal FolderFactsVerdict(const FolderFacts& facts) {
    if (!facts.RootReachable) return FolderRefusal::Unreachable;
    if (facts.FileInTheWay) return FolderRefusal::FileInTheWay;
    if (facts.FinalPathLength > kMaxInstallFolderLength) return FolderRefusal::TooLong;
    switch (facts.Use) {
    case Ownership::NotEmpty: return FolderRefusal::ForeignContent;
    case Ownership::OtherFolderRegistered: return FolderRefusal::OtherFolderRegistered;
    default: break;
    }
    if (!facts.Writable) return FolderRefusal::NotWritable;
    return FolderRefusal::None;
}

namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

bool IsFolderAttributes(DWORD attributes) {
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the missing folders on the way to `folder` and a probe file in it,
// then removes the probe and every folder it created, newest first.
bool ProbeWritable(const std::wstring& folder, const std::wstring& root) {
    std::vector<std::wstring> created;
    bool ok = true;
    std::wstring path = root;
    for (const std::wstring& part : SplitComponents(std::wstring_view(folder).substr(root.size()))) {
        path += L"\\" + part;
        // Existing folders on the way are left alone; only the ones this probe creates are
        // recorded for removal.
        if (IsFolderAttributes(GetFileAttributesW(path.c_str()))) continue;
        if (!CreateDirectoryW(path.c_str(), nullptr)) {
            ok = false;
            break;
        }
        created.push_back(path);
    }
    if (ok) {
        const std::wstring probe = folder + L"\\~setup-write-probe.tmp";
        // CREATE_NEW with delete-on-close: the probe disappears when the handle closes at the end
        // of this block, before the folders are removed.
        unique_hfile file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        DWORD written = 0;
        ok = file && WriteFile(file.get(), "probe", 5, &written, nullptr) && written == 5;
    }
    // Newest first, so each created folder is empty of its created child when its removal is
    // tried.
    for (auto it = created.rbegin(); it != created.rend(); ++it) RemoveDirectoryW(it->c_str());
    return ok;
}

// Fills the ownership facts and the final path's length; `offending` gets the
// registered folder when the verdict will name it.
void AddOwnership(FolderFacts& facts, const std::wstring& folder, const RegisteredInstallation& registered,
                  std::wstring& offending) {
    facts.FinalPathLength = FinalFolderPath(folder).size();
    facts.Use = DecideFolderUse(FolderUse::Install, GatherOwnershipFacts(folder, registered));
    if (facts.Use == Ownership::OtherFolderRegistered) offending = registered.Folder;
}

}  // namespace

FolderRefusal CheckFolderForInstallation(const std::wstring& folder, const RegisteredInstallation& registered,
                                         std::wstring& offending) {
    offending.clear();
    FolderFacts facts;
    AddOwnership(facts, folder, registered, offending);
    return FolderFactsVerdict(facts);
}

FolderRefusal CheckInstallFolderOnDisk(const std::wstring& folder, const RegisteredInstallation& registered,
                                       std::wstring& offending) {
    // By default the message names the folder itself. A file in the way or the registered folder
    // replaces it below.
    offending = folder;
    const std::wstring root = RootOf(folder);
    FolderFacts facts;
    // A missing or empty root counts as unreachable before any component is looked at.
    facts.RootReachable = !root.empty() && IsFolderAttributes(GetFileAttributesW((root + L"\\").c_str()));
    if (facts.RootReachable) {
        std::wstring path = root;
        for (const std::wstring& part : SplitComponents(std::wstring_view(folder).substr(root.size()))) {
            path += L"\\" + part;
            DWORD attributes = GetFileAttributesW(path.c_str());
            // The walk stops at the first missing component; everything below it would be created
            // later, so only a file on the way is a refusal.
            if (attributes == kNoAttributes) break;
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                facts.FileInTheWay = true;
                offending = path;
                break;
            }
        }
    }
    // An unreachable root or a file in the way ends the check before ownership is gathered or
    // anything is created.
    if (FolderFactsVerdict(facts) != FolderRefusal::None) return FolderFactsVerdict(facts);
    AddOwnership(facts, folder, registered, offending);
    // Probe only a folder that would be accepted otherwise, so a refusal changes nothing.
    if (FolderFactsVerdict(facts) == FolderRefusal::None) facts.Writable = ProbeWritable(folder, root);
    return FolderFactsVerdict(facts);
}

Message FolderRefusalMessage(FolderRefusal refusal, FolderAsker asker, const std::wstring& folder,
                             const std::wstring& offending) {
    // An empty offending text falls back to the folder, so each message that names something has a
    // name.
    const std::wstring& named = offending.empty() ? folder : offending;
    switch (refusal) {
    case FolderRefusal::None:
    case FolderRefusal::PathInputError:
    case FolderRefusal::DriveRoot:
    case FolderRefusal::InvalidChars: return TextMessage(RefusalText(refusal, asker));
    case FolderRefusal::ReservedName: return TextMessage(Text::ReservedFolderName, {named});
    case FolderRefusal::TrailingDotOrBlank: return TextMessage(Text::FolderNameEndsInDot, {named});
    case FolderRefusal::TooLong: return TextMessage(Text::FolderPathTooLong, {DecimalText(kMaxInstallFolderLength)});
    case FolderRefusal::FileInTheWay: return TextMessage(Text::FileInTheWay, {named});
    case FolderRefusal::Unreachable: return TextMessage(Text::FolderUnreachable, {folder});
    case FolderRefusal::NotWritable: return TextMessage(Text::FolderNotWritable, {folder});
    case FolderRefusal::ForeignContent: return TextMessage(Text::FolderOfAnotherProgram, {folder});
    // Both are passed: the registered folder first, then the folder that was asked for.
    case FolderRefusal::OtherFolderRegistered: return TextMessage(Text::InstalledInAnotherFolder, {offending, folder});
    }
    return TextMessage(Text::PathInputError);
}

namespace {

FolderJudgement JudgeSilentFolder(const std::wstring& folder, const RegisteredInstallation& registered) {
    FolderJudgement judgement;
    std::wstring resolved;
    judgement.Refusal = CheckInstallFolderText(folder, resolved, judgement.Offending);
    if (judgement.Refusal == FolderRefusal::None) {
        judgement.Refusal = CheckInstallFolderOnDisk(resolved, registered, judgement.Offending);
    }
    // An accepted folder that is the registered one by SameFolder takes the registered spelling. A
    // refused folder keeps the resolved text, or the text as given when the early checks refused
    // it.
    const bool registeredFolder = judgement.Refusal == FolderRefusal::None && registered.Registered() &&
                                  SameFolder(resolved, registered.Folder);
    judgement.Folder = registeredFolder ? registered.Folder : resolved;
    return judgement;
}

FolderJudgement JudgeTypedFolder(FolderAsker asker, const std::wstring& folder, const RegisteredInstallation& registered) {
    FolderJudgement judgement;
    // The pages install into exactly the text they checked; nothing is resolved or respelled.
    judgement.Folder = folder;
    judgement.Refusal = asker == FolderAsker::WelcomePage ? CheckWelcomeFolder(folder, &judgement.Offending)
                                                          : CheckFeatureFolder(folder, &judgement.Offending);
    if (judgement.Refusal == FolderRefusal::None) {
        judgement.Refusal = CheckFolderForInstallation(folder, registered, judgement.Offending);
    }
    return judgement;
}

}  // namespace

FolderJudgement JudgeInstallFolder(FolderAsker asker, const std::wstring& folder,
                                   const RegisteredInstallation& registered) {
    if (asker == FolderAsker::SilentRoad) return JudgeSilentFolder(folder, registered);
    return JudgeTypedFolder(asker, folder, registered);
}

Message FolderJudgementMessage(const FolderJudgement& judgement, FolderAsker asker) {
    return FolderRefusalMessage(judgement.Refusal, asker, judgement.Folder, judgement.Offending);
}
