// Localised texts: every text the user sees is a string of the resource
// library IntallerRes.dll with an English default that travels with its id.
#pragma once
#include <windows.h>
#include <string>

// TextDef and the table Text::<name>: every text with its id and English
// default, generated from resources/local_texts.txt like the libraries'
// string tables.
#include "texts/local_texts.h"

// Fixed English text that does not go through the loader.
inline constexpr const wchar_t* kNoSetupIniText = L"Error:The lack of configuration file :Setup.ini";

struct LocalText {
    wchar_t Buffer[1000];
    const wchar_t* DefaultText = nullptr;
    int Id = 0;
};

// Fills `text` and returns its Buffer: the library's string `id`, or the
// default when the library, the string or its text is missing.
const wchar_t* LoadLocalText(LocalText& text, int id, const wchar_t* defaultText);

// Convenience for callers that copy the text at once.
std::wstring LoadText(const TextDef& def);

// Loads IntallerRes.dll from the setup program's own folder, by full path and
// as a resource-only data file (it holds no code), unless it is loaded
// already; texts are loaded from it from then on. Null when missing.
HMODULE LoadResourceLibrary();

// The library texts are loaded from (null: none, the defaults are used), and
// another one to load them from (tests; the caller keeps it loaded).
HMODULE TextLibrary();
void SetTextLibrary(HMODULE library);

// Full path of the resource library beside the setup program.
std::wstring ResourceLibraryPath();
