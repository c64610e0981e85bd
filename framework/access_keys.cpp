/*
 * Reads, strips and hands out "&" access-key marks in window texts. CaptionWithAccessKey keeps a
 * caller-owned string of the keys already used, so the keys it hands out for one set of captions
 * stay distinct.
 */
#include "framework/access_keys.h"

namespace {
bool IsLatinLetterOrDigit(wchar_t ch) {
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9');
}

wchar_t Upper(wchar_t ch) { return (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - L'a' + L'A') : ch; }

bool IsFree(wchar_t ch, const std::wstring& taken) { return taken.find(Upper(ch)) == std::wstring::npos; }
}  // namespace

wchar_t AccessKeyOf(std::wstring_view text) {
    // The loop stops before the last character, so a lone trailing "&" gives no key. A "&&" pair
    // is skipped and the search goes on, so "Tools && &Samples" gives 'S'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;   // a literal ampersand
            continue;
        }
        return Upper(text[i + 1]);
    }
    return 0;
}

std::wstring WithoutAccessKeyMarks(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 >= text.size()) break;   // a lone mark at the end shows nothing
            ++i;
        }
        out += text[i];
    }
    return out;
}

std::wstring CaptionWithAccessKey(std::wstring_view name, std::wstring& taken) {
    // First the word starts, then any letter or digit.
    size_t chosen = std::wstring_view::npos;
    for (size_t i = 0; i < name.size() && chosen == std::wstring_view::npos; ++i) {
        // A word starts at the first character or after any character that is not a Latin letter
        // or digit, so "Save as" tries S, then A.
        const bool wordStart = i == 0 || !IsLatinLetterOrDigit(name[i - 1]);
        if (wordStart && IsLatinLetterOrDigit(name[i]) && IsFree(name[i], taken)) chosen = i;
    }
    for (size_t i = 0; i < name.size() && chosen == std::wstring_view::npos; ++i) {
        if (IsLatinLetterOrDigit(name[i]) && IsFree(name[i], taken)) chosen = i;
    }

    std::wstring caption;
    for (size_t i = 0; i < name.size(); ++i) {
        if (i == chosen) caption += L'&';
        caption += name[i];
        // The name's own ampersands are doubled so they show literally; the key mark goes before
        // the chosen character.
        if (name[i] == L'&') caption += L'&';
    }
    if (chosen != std::wstring_view::npos) {
        taken += Upper(name[chosen]);
        return caption;
    }
    // Reached only when no Latin letter or digit of the name is free. With "ABC" taken, "(&D)" is
    // appended.
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        if (!IsFree(letter, taken)) continue;
        taken += letter;
        return caption + L"(&" + letter + L")";
    }
    return caption;
}
