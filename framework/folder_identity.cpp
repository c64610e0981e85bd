/*
 * Resolves folder paths to one canonical form, so that different spellings of the same folder
 * compare equal. FullPath makes text absolute and strips trailing separators. ExistingFinalPath
 * opens an existing item and asks the system for its final path with links followed, and falls
 * back to long names. FinalFolderPath climbs to the deepest existing ancestor, resolves it and
 * appends the missing names again. SameFolder and IsInsideFolder compare these resolved forms
 * without regard to case; IsInsideFolder resolves only the parent of the path.
 */
#include "framework/folder_identity.h"

#include <windows.h>

#include <vector>

#include "framework/handles.h"

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// Length of the root that a path keeps: "C:\" (3), or "\\server\share" up to
// the separator after the share name.
size_t RootLength(const std::wstring& path) {
    // "C:\Data" gives 3, "\\srv\share\x" gives 11 (the separator after "share"), and a relative
    // path gives 0.
    if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) return 3;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        size_t server = path.find_first_of(L"\\/", 2);
        if (server == std::wstring::npos) return path.size();
        size_t share = path.find_first_of(L"\\/", server + 1);
        return share == std::wstring::npos ? path.size() : share;
    }
    return 0;
}

std::wstring WithoutTrailingSeparators(std::wstring path) {
    const size_t root = RootLength(path);
    while (path.size() > root && IsSeparator(path.back())) path.pop_back();
    return path;
}

std::wstring FullPath(const std::wstring& path) {
    // The first call only asks for the buffer size. A second result of 0, or one not below that
    // size, counts as failure and gives an empty string.
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return L"";
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return L"";
    full.resize(length);
    return WithoutTrailingSeparators(full);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The final path of an existing file or folder, links followed; "\\?\" and
// "\\?\UNC\" are turned back into the forms users write.
std::wstring ExistingFinalPath(const std::wstring& path) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened. Only attributes are requested
    // and every kind of sharing is allowed, so items in use by others can still be resolved.
    unique_hfile handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring final;
    if (handle) {
        DWORD size = GetFinalPathNameByHandleW(handle.get(), nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size != 0) {
            final.resize(size);
            DWORD length = GetFinalPathNameByHandleW(handle.get(), final.data(), size,
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            // The text is kept only when the second call fit into the buffer.
            final.resize(length != 0 && length < size ? length : 0);
        }
    }
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        // "\\?\UNC\srv\share" becomes "\\srv\share", and "\\?\C:\x" becomes "C:\x".
        final = L"\\\\" + final.substr(8);
    } else if (final.rfind(L"\\\\?\\", 0) == 0) {
        final = final.substr(4);
    }
    if (final.empty()) {
        // No final path (an old system, a file system without it): long names at least.
        DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
        if (size != 0) {
            final.resize(size);
            DWORD length = GetLongPathNameW(path.c_str(), final.data(), size);
            final.resize(length != 0 && length < size ? length : 0);
        }
    }
    return final.empty() ? path : WithoutTrailingSeparators(final);
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && IsSeparator(folder.back())) return folder + name;
    return folder + L"\\" + name;
}

bool EqualIgnoringCase(const std::wstring& first, const std::wstring& second) {
    return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring FinalFolderPath(const std::wstring& folder) {
    if (folder.empty()) return L"";
    std::wstring existing = FullPath(folder);
    if (existing.empty()) return L"";
    // The names that do not exist yet, deepest first.
    std::vector<std::wstring> missing;
    const size_t root = RootLength(existing);
    // Climbs until an existing folder is found or only the root is left. With only "C:\a"
    // existing, "C:\a\b" records "b" and continues from "C:\a".
    while (existing.size() > root && !Exists(existing)) {
        size_t separator = existing.find_last_of(L"\\/");
        if (separator == std::wstring::npos || separator < root) break;
        missing.push_back(existing.substr(separator + 1));
        // When the separator belongs to the root, as in "C:\x", the root keeps its separator.
        existing = WithoutTrailingSeparators(existing.substr(0, separator == root - 1 ? root : separator));
    }
    // If even the root does not exist, the absolute text is used without resolving it.
    std::wstring result = Exists(existing) ? ExistingFinalPath(existing) : existing;
    // The names were collected deepest first, so they are appended in reverse.
    for (auto name = missing.rbegin(); name != missing.rend(); ++name) result = Joined(result, *name);
    return WithoutTrailingSeparators(result);
}

bool SameFolder(const std::wstring& first, const std::wstring& second) {
    const std::wstring a = FinalFolderPath(first), b = FinalFolderPath(second);
    // A side that fails to resolve makes the folders unequal, even when both fail.
    return !a.empty() && !b.empty() && EqualIgnoringCase(a, b);
}

bool IsInsideFolder(const std::wstring& path, const std::wstring& folder) {
    const std::wstring full = FullPath(path);
    const std::wstring owner = FinalFolderPath(folder);
    if (full.empty() || owner.empty()) return false;
    const size_t separator = full.find_last_of(L"\\/");
    const size_t root = RootLength(full);
    std::wstring candidate;
    // A path with no separator, or one that is only a root, is resolved whole.
    if (separator == std::wstring::npos || full.size() <= root) {
        candidate = FinalFolderPath(full);
    } else {
        // The parent is resolved, the last name is not: a link is judged by
        // where it lies, not by what it points to.
        std::wstring parent = full.substr(0, separator + 1 == root ? root : separator);
        candidate = Joined(FinalFolderPath(parent), full.substr(separator + 1));
    }
    if (candidate.size() < owner.size()) return false;
    if (!EqualIgnoringCase(candidate.substr(0, owner.size()), owner)) return false;
    // A matching prefix is not enough; the next character must be a separator, so "C:\App2" is not
    // inside "C:\App".
    return candidate.size() == owner.size() || IsSeparator(owner.back()) || IsSeparator(candidate[owner.size()]);
}
