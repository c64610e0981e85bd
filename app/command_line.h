// The key=value pairs of the setup's command line.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

// Keys compare by plain character codes, so they are case-sensitive.
using CommandLineMap = std::map<std::wstring, std::wstring>;

// The keys the setup knows. Every other key is ignored (and named in the log).
inline constexpr wchar_t kKeyQuiet[] = L"quiet";
inline constexpr wchar_t kKeyUninstall[] = L"Uninstall";
inline constexpr wchar_t kKeyTargetDir[] = L"TARGETDIR";
inline constexpr wchar_t kKeyNum[] = L"NUM";
inline constexpr wchar_t kKeyLog[] = L"LOG";
// The unattended switch. Administrators already write SUPPRESSMSGBOXES=1 in
// the command lines of other installers they deploy; it has the key=value
// form and upper case of TARGETDIR and NUM.
inline constexpr wchar_t kKeyUnattended[] = L"SUPPRESSMSGBOXES";
// PLAN=1 with a silent road: the run writes the plan of what it would do to
// the log and to standard output, makes its checks, and changes nothing.
inline constexpr wchar_t kKeyPlan[] = L"PLAN";

// The whole process command line (program path included), parsed once.
struct CommandLine {
    // The key=value pairs in the order they were written, repeated keys included.
    std::vector<std::pair<std::wstring, std::wstring>> Pairs;
    // The pairs by key; a later pair with the same key replaces the earlier value.
    CommandLineMap Map;
    // An argument asks for the usage text: "/?", "-?", "/h", "-h", "/help",
    // "-help" or "--help", in any case.
    bool HelpRequested = false;

    // Every value given for `key`, in order (the map keeps only the last).
    std::vector<std::wstring> ValuesOf(const std::wstring& key) const;
    // The value of `key`, or nothing.
    const std::wstring* Find(const std::wstring& key) const;
};

CommandLine ParseCommandLine(const std::wstring& commandLine);

// The folder of a TARGETDIR value: the parser keeps quotes, so leading and
// then trailing double quotes are removed, then trailing backslashes.
std::wstring TargetDirFromCommandLine(const std::wstring& value);

// A path value as typed: leading, then trailing double quotes removed.
std::wstring UnquotedValue(const std::wstring& value);

// The keys of `map` that the setup does not know, in map order.
std::vector<std::wstring> UnknownKeys(const CommandLineMap& map);

// SUPPRESSMSGBOXES with the value exactly "1".
bool IsUnattendedRun(const CommandLineMap& map);
