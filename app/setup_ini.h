// Setup.ini: the medium's configuration file, read into a value, and the
// installed copy of it, in which the installation keeps the chosen
// features and the workspace choice for Modify and Repair. Every read and
// write of the file goes through this module, so its section and key names
// stand here alone.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/local_text.h"
#include "app/message.h"

// One optional feature of the medium (section "sub<n>").
struct FeatureRecord {
    std::wstring Name;         // at most 259 characters; empty: no button
    std::wstring Description;  // at most 259 characters
    std::wstring Package;      // ";"-separated package file names
    int Check = 0;             // 1: selected (medium) or installed (installed copy)
    int Enable = 1;            // 0: button disabled on the feature page
};

// Who the product is: the names and numbers the installation hands on to the
// registry, the packages and the configuration tool.
struct ProductInfo {
    std::wstring ProductName;  // the library's Text::ProductName, not the file's
    std::wstring CompanyName;
    std::wstring Version;
    std::wstring Language;       // as written in Setup.ini
    std::wstring LanguageLower;
    std::wstring LanguageId;     // decimal Windows language id
    int Is64BitPackage = 0;      // WOW64 as written; exactly 1 is the 64-bit product
    int NetTest = 0;
};

// What the medium's Setup.ini says.
struct SetupIni {
    ProductInfo Product;
    std::wstring TargetDir;      // the default folder for this system, without trailing "\"
    int Num = 1;
    int Classic = 0;
    std::vector<FeatureRecord> Features;
};

// Features beyond this count are not read: a count that no medium carries
// would otherwise mean minutes of file reads and a huge allocation.
inline constexpr int kMaxFeatureCount = 999;

// The file's name, and its path in `folder` (the medium's or the installation's).
inline constexpr const wchar_t* kSetupIniName = L"Setup.ini";
std::wstring SetupIniPath(const std::wstring& folder);

// The section of feature `number` (1-based): "sub1", "sub2", ...
std::wstring FeatureSection(size_t number);

// Reads the file at `path`; nothing when there is no such file. The default
// folder depends on whether Windows is 64-bit.
std::optional<SetupIni> ReadSetupIniFile(const std::wstring& path, bool is64BitSystem);

// Windows language id ("2052", "1033", ...) for a language name of Setup.ini;
// any case matches, an unknown or empty name gives "1033".
std::wstring LanguageIdFor(const std::wstring& language);

// The entries of a feature's ";"-separated package text, consumed from the
// left: no ";" or one at the very start makes the rest one last entry; a
// final ";" ends the walk. Entries are not trimmed; "" gives one empty entry.
std::vector<std::wstring> SplitFeaturePackages(const std::wstring& packageText);

// A feature entry is run as a program only when it ends in ".exe" exactly
// (case-sensitive); every other entry goes to Windows Installer.
bool IsExecutableEntry(const std::wstring& entry);

// The number of features read for a "packnum"/"count" value: a negative count
// reads none, a huge one at most kMaxFeatureCount.
int BoundedFeatureCount(int count);

// The room a Setup.ini value is read into elsewhere (259 characters and the
// terminator). Package lists are read whole, so an entry beyond it is found
// and refused rather than cut.
inline constexpr size_t kSetupIniValueRoom = 260;

// A Setup.ini value that must not be used: it would change the meaning of a
// command line, or it does not fit the buffer it is started from.
// Checks the values of `ini` that land on command lines: VERSION and
// LANGUAGE go unquoted onto the configuration tool's line, so neither may hold
// a double quote or white space; a package entry lands inside the quotes of a
// program path, so it may hold no double quote; the package list must fit
// kSetupIniValueRoom, and an ".exe" entry's command line
// ("<setupFolder>\files\<entry>" -passive -norestart) its 260-unit buffer,
// as must the path of any other entry (<setupFolder>\Msi\<entry>). The
// message is Text::SetupIniValueRefused (a quote or blank) or
// Text::PackageEntryTooLong (a package entry too long),
// naming the key, its section and value.
std::optional<Message> FindSetupIniProblem(const SetupIni& ini, const std::wstring& setupFolder);

// --- The installed copy ---------------------------------------------------
// A write creates the file when it is missing, so callers write only into an
// installed copy they have found.

// Writes each feature's "check" into its section.
void WriteFeatureChecks(const std::wstring& installedSetupIni, const std::vector<FeatureRecord>& features);

// Writes the workspace choice (CLASSIC, 1 or 0).
void WriteClassicChoice(const std::wstring& installedSetupIni, int classic);

// True when the installed copy records feature `index` (0-based) with a
// check of exactly 1; a missing section is not installed.
bool IsFeatureInstalled(const std::wstring& installedSetupIni, int index);

// Modify and Repair start from what is installed: each feature's check (as
// far as `features` go) and the workspace choice are read from the installed
// copy. Without that file both stay as they are.
void ReloadInstalledChoices(const std::wstring& installedSetupIni, std::vector<FeatureRecord>& features, int& classic);
