// Whether the resource library can carry the wizard: every page template,
// bitmap and icon the pages ask for by number must be in it. Texts alone
// fall back to their English defaults; pages cannot.
#pragma once
#include <windows.h>
#include <string>

enum class LibraryState {
    Usable,
    Missing,   // no file at the path
    Damaged,   // a file that does not load, or lacks a page resource
};

// `loaded` is the module start-up loaded from `path` (null when it did not load).
LibraryState CheckResourceLibrary(const std::wstring& path, HMODULE loaded);
