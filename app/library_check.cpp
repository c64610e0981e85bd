#include "app/library_check.h"

namespace {

constexpr int kPageTemplates[] = {102, 103, 105, 107, 108, 109, 110, 111, 112};
constexpr int kPageIcons[] = {128, 131, 132, 137, 138};

bool Has(HMODULE module, int id, LPCWSTR type) { return FindResourceW(module, MAKEINTRESOURCEW(id), type) != nullptr; }

bool HasPageBitmaps(HMODULE module) {
    for (int id : {129, 148}) {
        if (!Has(module, id, RT_BITMAP)) return false;
    }
    for (int id = 139; id <= 146; ++id) {
        if (!Has(module, id, RT_BITMAP)) return false;
    }
    for (int id = 150; id <= 179; ++id) {
        if (!Has(module, id, RT_BITMAP)) return false;
    }
    return true;
}

}  // namespace

LibraryState CheckResourceLibrary(const std::wstring& path, HMODULE loaded) {
    if (!loaded) {
        DWORD attributes = GetFileAttributesW(path.c_str());
        bool present = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        return present ? LibraryState::Damaged : LibraryState::Missing;
    }
    for (int id : kPageTemplates) {
        if (!Has(loaded, id, RT_DIALOG)) return LibraryState::Damaged;
    }
    for (int id : kPageIcons) {
        if (!Has(loaded, id, RT_GROUP_ICON)) return LibraryState::Damaged;
    }
    if (!HasPageBitmaps(loaded)) return LibraryState::Damaged;
    if (!Has(loaded, 113, RT_HTML) || !FindResourceW(loaded, L"REQUIREMENT", RT_HTML)) return LibraryState::Damaged;
    return LibraryState::Usable;
}
