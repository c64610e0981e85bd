/*
 * Splits the bytes into lines at each line feed and trims carriage returns from both ends, so the
 * 0D 0D 0A separator leaves nothing behind. Each non-empty line is widened from the ANSI code page
 * and given to ParseRecord. ParseRecord picks the record form by prefix with Consume and
 * TakeUntil, which advance a string_view, and appends to the matching list. A line that fits no
 * form, or that is malformed, only raises UnknownRecords.
 */
#include "medium/uninstaller/install_log_records.h"

#include "medium/common/standin.h"

#include <windows.h>

namespace {

bool Consume(std::wstring_view& text, std::wstring_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal
    // instead of throwing.
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Text up to `delimiter`, which is consumed as well.
bool TakeUntil(std::wstring_view& text, std::wstring_view delimiter, std::wstring& taken) {
    size_t at = text.find(delimiter);
    if (at == std::wstring_view::npos) return false;
    taken.assign(text.substr(0, at));
    text.remove_prefix(at + delimiter.size());
    return true;
}

// `"HKEY_LOCAL_MACHINE\<key>" "<name>"="<data>"`
bool ParseRegistryRecord(std::wstring_view text, LoggedRegistryValue& value) {
    std::wstring fullKey;
    // Example: `"HKLM\Software\X" "Path"="C:\A"` gives fullKey HKLM\Software\X and Name Path, and
    // leaves C:\A" with its closing quote. The first `" "` ends the key.
    if (!Consume(text, L"\"") || !TakeUntil(text, L"\" \"", fullKey)) return false;
    if (!TakeUntil(text, L"\"=\"", value.Name)) return false;
    if (text.empty() || text.back() != L'"') return false;
    value.Data.assign(text.substr(0, text.size() - 1));
    for (std::wstring_view root : {L"HKEY_LOCAL_MACHINE\\", L"HKLM\\"}) {
        // The key must be longer than the root, so a bare root is refused, and any case of either
        // root matches. Keys under other roots return false and are counted as unknown.
        if (fullKey.size() > root.size() && standin::Lower(fullKey.substr(0, root.size())) == standin::Lower(root)) {
            value.Key = fullKey.substr(root.size());
            return true;
        }
    }
    return false;
}

void ParseRecord(std::wstring_view text, InstallLogRecords& records) {
    std::wstring taken;
    std::wstring_view rest = text;
    if (Consume(rest, L"CreateDirectory: \"")) {
        if (TakeUntil(rest, L"\" ", taken)) {
            // Example: `CreateDirectory: "C:\P" created` takes C:\P and leaves "created". Any
            // other ending after the quote is consumed without being counted.
            if (rest == L"created") records.CreatedFolders.push_back(taken);
            return;  // the "(0)" record only announces the "created" one
        }
    } else if (Consume(rest, L"CreateShortCut: out: \"")) {
        LoggedShortcut shortcut;
        if (TakeUntil(rest, L"\", in: \"", shortcut.Link) && TakeUntil(rest, L"\", icon:", shortcut.Target)) {
            // The record holds a blank after the target, inside the quotes.
            if (!shortcut.Target.empty() && shortcut.Target.back() == L' ') shortcut.Target.pop_back();
            records.Shortcuts.push_back(shortcut);
            return;
        }
    } else if (Consume(rest, L"WriteRegStr: ") || Consume(rest, L"WriteRegDWORD: ")) {
        LoggedRegistryValue value;
        if (ParseRegistryRecord(rest, value)) {
            records.RegistryValues.push_back(value);
            return;
        }
    } else if (Consume(rest, L"File: wrote ")) {
        // Example: `File: wrote 123 to "C:\P\a.dll"` takes and discards 123, then keeps C:\P\a.dll
        // without its closing quote.
        if (TakeUntil(rest, L" to \"", taken) && !rest.empty() && rest.back() == L'"') {
            records.WrittenFiles.emplace_back(rest.substr(0, rest.size() - 1));
            return;
        }
    } else if (Consume(rest, L"File: overwriteflag=")) {
        return;  // announces the "File: wrote" record
    }
    // Also reached when a known prefix matched but the rest of its record did not parse.
    ++records.UnknownRecords;
}

}  // namespace

InstallLogRecords ParseInstallLog(std::string_view bytes) {
    InstallLogRecords records;
    size_t start = 0;
    // With `<=` and the break below, a last line that has no line feed is still parsed. Example:
    // "a\r\r\nb" gives "a" and then "b".
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && line.front() == '\r') line.remove_prefix(1);
        if (!line.empty()) ParseRecord(standin::Widen(line, CP_ACP), records);
        if (end == bytes.size()) break;
    }
    return records;
}
