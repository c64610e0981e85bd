// Setup.ini: the medium's configuration file, read into the setup state.
#pragma once
#include <optional>
#include <string>

#include "app/local_text.h"
#include "app/setup_state.h"

// Features beyond this count are not read: a count that no medium carries
// would otherwise mean minutes of file reads and a huge allocation.
inline constexpr int kMaxFeatureCount = 999;

// Reads SetupFolder()\Setup.ini into State(). 1 when the file exists and was
// read, 0 when there is no such file (nothing is read then). Expects
// State().Is64BitSystem to be set.
int ReadSetupIni();

// Same, from an explicit file into an explicit record.
int ReadSetupIniFile(const std::wstring& path, SetupState& state);

// Windows language id ("2052", "1033", ...) for a language name of Setup.ini;
// any case matches, an unknown or empty name gives "1033".
std::wstring LanguageIdFor(const std::wstring& language);

// The number of features read for a "packnum"/"count" value: a negative count
// reads none, a huge one at most kMaxFeatureCount.
int BoundedFeatureCount(int count);

// The room a Setup.ini value is read into elsewhere (259 characters and the
// terminator). Package lists are read whole, so an entry beyond it is found
// and refused rather than cut.
inline constexpr size_t kSetupIniValueRoom = 260;

// A Setup.ini value that must not be used: it would change the meaning of a
// command line, or it does not fit the buffer it is started from.
struct SetupIniProblem {
    TextDef Text;        // 2108 (a quote or blank) or 2109 (a package entry too long)
    std::wstring Named;  // what the message names: the key, its section and value
};

// Checks the values of `state` that land on command lines: VERSION and
// LANGUAGE go unquoted onto the configuration tool's line, so neither may hold
// a double quote or white space; a package entry lands inside the quotes of a
// program path, so it may hold no double quote; the package list must fit
// kSetupIniValueRoom, and an ".exe" entry's command line
// ("<setupFolder>\files\<entry>" -passive -norestart) its 260-unit buffer,
// as must the path of any other entry (<setupFolder>\Msi\<entry>).
std::optional<SetupIniProblem> FindSetupIniProblem(const SetupState& state, const std::wstring& setupFolder);

// The text of a problem, ready for the message box.
std::wstring SetupIniProblemMessage(const SetupIniProblem& problem);
