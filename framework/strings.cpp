/*
 * Helpers over std::wstring that return new strings and leave their input alone. Code-page
 * conversions go through Narrow and Widen, which ask the system for the size first and then
 * convert into a string of that size; ModuleFolder builds on ModulePath.
 */
#include "framework/strings.h"

#include <cstdarg>
#include <cwctype>
#include <vector>

// L"  ab \t" gives L"ab"; all-white input gives an empty string, because begin meets end.
std::wstring Trim(std::wstring_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::iswspace(text[begin])) ++begin;
    while (end > begin && std::iswspace(text[end - 1])) --end;
    return std::wstring(text.substr(begin, end - begin));
}

std::wstring TrimRight(std::wstring_view text, wchar_t ch) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ch) --end;
    return std::wstring(text.substr(0, end));
}

std::wstring TrimLeft(std::wstring_view text, wchar_t ch) {
    size_t begin = 0;
    while (begin < text.size() && text[begin] == ch) ++begin;
    return std::wstring(text.substr(begin));
}

std::wstring ToLower(std::wstring_view text) {
    std::wstring result(text);
    for (auto& ch : result) ch = static_cast<wchar_t>(std::towlower(ch));
    return result;
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
    std::wstring result;
    // An empty pattern would match at every position without advancing, so the text comes back as
    // it is.
    if (from.empty()) return std::wstring(text);
    size_t pos = 0;
    // Replaces left to right without overlap and never searches a replacement again: "aaa" with
    // "aa" to "b" gives "ba".
    for (;;) {
        size_t hit = text.find(from, pos);
        if (hit == std::wstring_view::npos) break;
        result.append(text.substr(pos, hit - pos));
        result.append(to);
        pos = hit + from.size();
    }
    result.append(text.substr(pos));
    return result;
}

bool EndsWith(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::wstring FormatText(const wchar_t* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    // Counting consumes a va_list, so it works on a copy and leaves args for the formatting call.
    va_copy(copy, args);
    int needed = _vscwprintf(format, copy);
    va_end(copy);
    std::wstring result;
    // needed excludes the terminator, hence the extra slot; a format error (-1) or empty output
    // leaves the result empty.
    if (needed > 0) {
        std::vector<wchar_t> buffer(static_cast<size_t>(needed) + 1);
        _vsnwprintf(buffer.data(), buffer.size(), format, args);
        result.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    return result;
}

static std::string Narrow(UINT codePage, std::wstring_view text, bool* lossless) {
    if (lossless) *lossless = true;
    if (text.empty()) return {};
    BOOL usedDefault = FALSE;
    // WideCharToMultiByte rejects a used-default flag for UTF-8, and callers that pass no lossless
    // need none.
    BOOL* usedDefaultPtr = (codePage == CP_UTF8 || !lossless) ? nullptr : &usedDefault;
    int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0, nullptr, usedDefaultPtr);
    // A failed size query gives 0 and so an empty string.
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size, nullptr, usedDefaultPtr);
    if (lossless && usedDefault) *lossless = false;
    return result;
}

static std::wstring Widen(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string NarrowAnsi(std::wstring_view text, bool* lossless) { return Narrow(CP_ACP, text, lossless); }
std::string NarrowUtf8(std::wstring_view text) { return Narrow(CP_UTF8, text, nullptr); }
std::wstring WidenUtf8(std::string_view text) { return Widen(CP_UTF8, text); }

std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        // GetModuleFileNameW fills the whole buffer when the path is cut off, so a shorter length
        // means it fit; otherwise the buffer doubles, 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ModuleFolder(HMODULE module) {
    std::wstring path = ModulePath(module);
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring FillPlaceholders(std::wstring_view text, std::initializer_list<std::wstring_view> values) {
    std::wstring filled;
    size_t from = 0;
    // The search goes on in text after the last match, never in inserted values. Surplus values
    // are dropped and surplus %s left in place: "Copy %s to %s" with {"a", "b"} gives "Copy a to
    // b".
    for (std::wstring_view value : values) {
        size_t at = text.find(L"%s", from);
        if (at == std::wstring_view::npos) break;
        filled.append(text.substr(from, at - from)).append(value);
        from = at + 2;
    }
    return filled.append(text.substr(from));
}

std::wstring DecimalText(long long value) {
    // The magnitude as unsigned, so the most negative value has one too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // Twenty digits hold the largest magnitude, one more the sign; they fill from the end, so -42
    // becomes "42" and then "-42".
    wchar_t digits[24];
    size_t at = sizeof(digits) / sizeof(digits[0]);
    do {
        digits[--at] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--at] = L'-';
    return std::wstring(digits + at, digits + sizeof(digits) / sizeof(digits[0]));
}

std::wstring HexText(unsigned long long value, int digits) {
    std::wstring text;
    do {
        text.insert(text.begin(), L"0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    // digits is a minimum width: 0x1F with 4 gives "001F", a longer value is never cut, and 0
    // still gives "0".
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), L'0');
    return text;
}
