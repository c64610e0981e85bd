/*
 * Loads one language's resource library as data and makes it the pages' resource module, and loads
 * the progress-bar and rich-edit control classes the pages create.
 */
#include "tests/gallery/page_languages.h"

#include <commctrl.h>

#include <string>

#include "framework/win_app.h"
#include "tests/common/test_paths.h"

HMODULE LoadPageLibrary(const Language& language) {
    std::wstring path = BinDir();
    // An empty SubDir leaves the path at the bin folder itself.
    if (*language.SubDir) path += std::wstring(L"\\") + language.SubDir;
    HMODULE library = LoadLibraryExW((path + L"\\IntallerRes.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (library) SetResourceModule(library);
    return library;
}

void LoadPageControlClasses() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    LoadLibraryW(L"riched20.dll");
}
