/*
 * Decides whether the resource library that start-up loaded can serve the wizard's pages. Has asks
 * FindResourceW for one numbered resource of a given type, and HasAll runs a table of ids through
 * it, stopping at the first one that is absent. CheckResourceLibrary first tells a missing file
 * from one that would not load. It then checks the dialog, icon and bitmap tables and the two HTML
 * resources in turn, and the first gap makes the library Damaged.
 */
#include "app/library_check.h"

#include "resources/resource_ids.h"

namespace {

constexpr int kPageTemplates[] = {IDD_WELCOME,     IDD_LICENSE,        IDD_FEATURES,
                                  IDD_START_COPY,  IDD_MAINTENANCE,    IDD_COMPLETE_ERROR,
                                  IDD_FINISH,      IDD_COPY_FILES,     IDD_HTML_PAGE};
// Icons are looked up as RT_GROUP_ICON, the group entry that an icon id names, not as single
// RT_ICON images.
constexpr int kPageIcons[] = {IDI_PAGE, IDI_FEATURE_CHOSEN, IDI_FEATURE_NOT_CHOSEN, IDI_CHOICE_NOT_CHOSEN,
                              IDI_CHOICE_CHOSEN};
// The page backgrounds and the slideshow, then every picture of the buttons.
constexpr int kPageBitmaps[] = {
    IDB_WELCOME, IDB_PAGE, IDB_FINISH_MAINTENANCE, IDB_SLIDE1, IDB_SLIDE2, IDB_SLIDE3, IDB_SLIDE4, IDB_SLIDE5,
    IDB_SLIDE6, IDB_LICENSE, IDB_FINISH_INSTALL,
    IDB_WELCOME_FEATURES_NORMAL, IDB_WELCOME_FEATURES_PRESSED, IDB_WELCOME_FEATURES_HOVER,
    IDB_WELCOME_NEXT_NORMAL, IDB_WELCOME_NEXT_PRESSED, IDB_WELCOME_NEXT_HOVER,
    IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER,
    IDB_CANCEL_LARGE_NORMAL, IDB_CANCEL_LARGE_PRESSED, IDB_CANCEL_LARGE_HOVER,
    IDB_BACK_NORMAL, IDB_BACK_PRESSED, IDB_BACK_HOVER, IDB_BACK_DISABLED,
    IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER, IDB_NEXT_DISABLED,
    IDB_CANCEL_NORMAL, IDB_CANCEL_PRESSED, IDB_CANCEL_HOVER,
    IDB_FINISH_NORMAL, IDB_FINISH_PRESSED, IDB_FINISH_HOVER,
    IDB_INSTALL_NORMAL, IDB_INSTALL_PRESSED, IDB_INSTALL_HOVER,
};

bool Has(HMODULE module, int id, LPCWSTR type) { return FindResourceW(module, MAKEINTRESOURCEW(id), type) != nullptr; }

bool HasAll(HMODULE module, const auto& ids, LPCWSTR type) {
    for (int id : ids) {
        if (!Has(module, id, type)) return false;
    }
    return true;
}

}  // namespace

LibraryState CheckResourceLibrary(const std::wstring& path, HMODULE loaded) {
    // With no module, only the file on disk is consulted: a directory at the path reads as
    // Missing, and a plain file that failed to load reads as Damaged.
    if (!loaded) {
        DWORD attributes = GetFileAttributesW(path.c_str());
        bool present = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        return present ? LibraryState::Damaged : LibraryState::Missing;
    }
    if (!HasAll(loaded, kPageTemplates, RT_DIALOG) || !HasAll(loaded, kPageIcons, RT_GROUP_ICON) ||
        !HasAll(loaded, kPageBitmaps, RT_BITMAP)) {
        return LibraryState::Damaged;
    }
    // The initial page is found by number and the requirement page by the name string REQUIREMENT,
    // which goes to FindResourceW as it stands.
    if (!Has(loaded, IDR_HTML_INITIAL, RT_HTML) || !FindResourceW(loaded, L"REQUIREMENT", RT_HTML)) {
        return LibraryState::Damaged;
    }
    return LibraryState::Usable;
}
