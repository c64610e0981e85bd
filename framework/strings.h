// Small string helpers over std::wstring: the few operations the setup needs
// from a string class (trimming, case, replacing, formatting, code pages).
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <windows.h>

// Removes white space (as the C runtime's iswspace classifies it) at both ends.
std::wstring Trim(std::wstring_view text);
std::wstring TrimRight(std::wstring_view text, wchar_t ch);
std::wstring TrimLeft(std::wstring_view text, wchar_t ch);
std::wstring ToLower(std::wstring_view text);
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to);
bool EndsWith(std::wstring_view text, std::wstring_view suffix);
bool StartsWith(std::wstring_view text, std::wstring_view prefix);

// Replaces each "%s" of `text` in turn with the next value. For texts that are
// data (the resource library's translations, a value from Setup.ini): nothing
// in them or in the values is ever read as a printf directive.
std::wstring FillPlaceholders(std::wstring_view text, std::initializer_list<std::wstring_view> values);

// Decimal and hexadecimal digits of a number. Used instead of std::to_wstring
// and swprintf, which bring the C library's whole printf (with its floating-point
// formatting) into the shipped program.
std::wstring DecimalText(long long value);
std::wstring HexText(unsigned long long value, int digits);

// printf-style formatting of wide strings; the format must be a literal of ours ("%s" takes a wide string, as with
// the wide printf family of the system runtime).
std::wstring FormatText(const wchar_t* format, ...);

// Conversions to and from the system ANSI code page. NarrowAnsi reports
// through `lossless` whether every character had a representation.
std::string NarrowAnsi(std::wstring_view text, bool* lossless = nullptr);
std::string NarrowUtf8(std::wstring_view text);
std::wstring WidenUtf8(std::string_view text);

// Folder of the running program, without trailing backslash.
std::wstring ModuleFolder(HMODULE module = nullptr);
std::wstring ModulePath(HMODULE module = nullptr);
