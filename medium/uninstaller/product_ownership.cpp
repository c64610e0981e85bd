/*
 * Decides which paths, shortcut records and registry keys read from the logs belong to the
 * product. FindProductAreas fills ProductAreas once from the registered target and the shell's
 * all-users folders. Every other function compares against those areas with IsInsideFolder and
 * SameFolder. Registry keys are compared in lower case.
 */
#include "medium/uninstaller/product_ownership.h"

#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "medium/common/standin.h"
#include "medium/uninstaller/registered_installation.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // On failure the result is empty, and callers treat an empty area as holding nothing.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
    return path;
}

// As the setup finds it: the 32-bit program gets the "(x86)" folder on 64-bit
// Windows by the plain name; the 64-bit build asks for it by name.
std::wstring CommonFilesFolder() {
#ifdef _WIN64
    return SpecialFolder(CSIDL_PROGRAM_FILES_COMMONX86);
#else
    return SpecialFolder(CSIDL_PROGRAM_FILES_COMMON);
#endif
}

bool StrictlyInside(const std::wstring& path, const std::wstring& folder) {
    // An empty area owns nothing. The area folder itself is excluded, so it is never deleted as a
    // file; ClaimFolder gives it OwnFolder instead.
    return !folder.empty() && IsInsideFolder(path, folder) && !SameFolder(path, folder);
}

// "Software\Orvanti\..." in any case, with no empty part (a key path that
// the registry would read differently from the text).
bool HasEmptyPart(const std::wstring& key) {
    // Example: "\Software", "Software\" and "Software\\X" are refused.
    return key.empty() || key.front() == L'\\' || key.back() == L'\\' || key.find(L"\\\\") != std::wstring::npos;
}

bool BeginsWith(const std::wstring& lowerText, const std::wstring& lowerPrefix) {
    // The text must be strictly longer, so a key that equals the prefix (the Uninstall root
    // itself, or the bare software prefix) is never claimed. Callers pass both arguments
    // lowercased.
    return lowerText.size() > lowerPrefix.size() && lowerText.compare(0, lowerPrefix.size(), lowerPrefix) == 0;
}

// Balances a successful CoInitializeEx on every way out.
struct ComApartment {
    // If initialisation fails, for example because the thread already uses another model, the
    // destructor skips CoUninitialize and the caller gives up.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComApartment() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

}  // namespace

ProductAreas FindProductAreas(const std::wstring& productName, const std::wstring& target) {
    ProductAreas areas;
    areas.ProductName = productName;
    areas.Target = target;
    const std::wstring common = CommonFilesFolder();
    if (!common.empty()) areas.CommonOrvanti = common + L"\\Orvanti";
    areas.Desktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    areas.Programs = SpecialFolder(CSIDL_COMMON_PROGRAMS);
    return areas;
}

bool IsProductFile(const ProductAreas& areas, const std::wstring& path) {
    return StrictlyInside(path, areas.Target) || StrictlyInside(path, areas.CommonOrvanti);
}

bool IsProductShortcut(const ProductAreas& areas, const LoggedShortcut& shortcut) {
    if (!standin::EndsWithNoCase(shortcut.Link, L".lnk")) return false;
    const std::wstring folder = standin::ParentFolder(shortcut.Link);
    // A desktop link must lie directly in the desktop folder, while a Programs link may lie at any
    // depth below Programs.
    const bool onDesktop = !areas.Desktop.empty() && !folder.empty() && SameFolder(folder, areas.Desktop);
    if (!onDesktop && !StrictlyInside(shortcut.Link, areas.Programs)) return false;
    // This checks only the logged target; what the file really points to is checked by
    // LinkPointsIntoTarget.
    return StrictlyInside(shortcut.Target, areas.Target);
}

bool LinkPointsIntoTarget(const ProductAreas& areas, const std::wstring& linkFile) {
    ComApartment apartment;
    if (FAILED(apartment.hr)) return false;
    unique_com<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())) ||
        !link)
        return false;
    unique_com<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void())) || !file) return false;
    if (FAILED(file->Load(linkFile.c_str(), STGM_READ))) return false;
    wchar_t path[MAX_PATH] = {};
    // Anything but S_OK, including S_FALSE for a link without a path, is refused.
    if (link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK) return false;
    return StrictlyInside(path, areas.Target);
}

FolderClaim ClaimFolder(const ProductAreas& areas, const std::wstring& folder,
                        const std::vector<LoggedShortcut>& shortcuts) {
    // Checked first, so a folder inside an area gets link-aware removal rather than the
    // empty-folder-only treatment.
    if (StrictlyInside(folder, areas.Target) || StrictlyInside(folder, areas.CommonOrvanti)) return FolderClaim::Inside;
    // The folder itself, or one above it that the installation made on its way.
    if (IsInsideFolder(areas.Target, folder)) return FolderClaim::OwnFolder;
    if (!areas.CommonOrvanti.empty() && IsInsideFolder(areas.CommonOrvanti, folder)) return FolderClaim::OwnFolder;
    // Example: a link Programs\P\Sub\x.lnk claims both Programs\P and Programs\P\Sub, but never
    // Programs itself.
    if (StrictlyInside(folder, areas.Programs)) {
        for (const LoggedShortcut& shortcut : shortcuts)
            if (IsInsideFolder(standin::ParentFolder(shortcut.Link), folder)) return FolderClaim::OwnFolder;
    }
    return FolderClaim::NotOurs;
}

bool IsProductUninstallEntry(const ProductAreas& areas, const std::wstring& entryName) {
    // A backslash would make the name reach a key below another entry.
    if (entryName.empty() || entryName.find(L'\\') != std::wstring::npos) return false;
    // Example: product "Viewer" accepts "Viewer_1033" in any case, but not "Viewer_" alone, since
    // BeginsWith needs more text after the prefix.
    if (!BeginsWith(standin::Lower(entryName), standin::Lower(areas.ProductName + L"_"))) return false;
    const std::wstring location = EntryInstallLocation(entryName);
    return !location.empty() && SameFolder(location, areas.Target);
}

KeyClaim ClaimKey(const ProductAreas& areas, const std::wstring& key, std::wstring& entry) {
    if (HasEmptyPart(key)) return KeyClaim::NotOurs;
    const std::wstring lower = standin::Lower(key);
    const std::wstring uninstallRoot = standin::Lower(kUninstallKeyRoot) + L"\\";
    if (BeginsWith(lower, uninstallRoot)) {
        const size_t end = key.find(L'\\', uninstallRoot.size());
        // Example: for a key Uninstall\Viewer_1033\Sub, the name is Viewer_1033, so claiming a
        // subkey yields the whole entry.
        const std::wstring name = key.substr(uninstallRoot.size(), end == std::wstring::npos ? end : end - uninstallRoot.size());
        if (!IsProductUninstallEntry(areas, name)) return KeyClaim::NotOurs;
        entry = std::wstring(kUninstallKeyRoot) + L"\\" + name;
        return KeyClaim::UninstallEntry;
    }
    // Any key strictly below the product's software prefix, in any case.
    return BeginsWith(lower, L"software\\orvanti\\") ? KeyClaim::ProductKey : KeyClaim::NotOurs;
}
