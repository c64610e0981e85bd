// Access keys in window texts, as the dialog manager reads them: "&Next"
// makes N the access key (Alt+N presses the control, and N is underlined
// while the keyboard cues are shown); "&&" is a literal ampersand.
#pragma once
#include <string>
#include <string_view>

// The access key of `text` in upper case, or 0 when it has none.
wchar_t AccessKeyOf(std::wstring_view text);

// `text` as it reads without access-key marks: "&Next" -> "Next",
// "Tools && Samples" -> "Tools & Samples".
std::wstring WithoutAccessKeyMarks(std::wstring_view text);

// A window text that shows `name` as it is (its own ampersands doubled) with
// an access key that is not yet in `taken` (upper-case keys, one character
// each): the first letter or digit of a word, else any Latin letter or digit of
// the name; a name without a free one (a Chinese name, for instance) gets a
// free letter in brackets at its end, "(&A)", as Chinese Windows writes them.
// The key chosen is added to `taken`; `name` is returned unmarked (doubled
// ampersands only) when no letter at all is free.
std::wstring CaptionWithAccessKey(std::wstring_view name, std::wstring& taken);
