// The two languages the page tests show each page in, and what a test
// process needs before it can make a page of one of them.
#pragma once
#include <windows.h>

struct Language {
    const char* Name;
    const wchar_t* SubDir;  // below bin/: "" or "zh_cn"
    bool Chinese;
};

inline constexpr Language kLanguages[] = {{"en", L"", false}, {"zh_cn", L"zh_cn", true}};

// Loads bin[\<SubDir>]\IntallerRes.dll as data and makes it the pages'
// resource module. Null when it is missing.
HMODULE LoadPageLibrary(const Language& language);
// The control classes the pages make: the progress bar, rich edit.
void LoadPageControlClasses();
