/*
 * Registers a finished installation: the product's Uninstall entry in the 32-bit registry view,
 * then the shortcuts, each recorded in install.log. RegisterInstallation opens or makes the key
 * and builds the values once in ValuesFor. WriteEntry stores them and LogEntry records them; the
 * key is then closed before any shortcut is made. Only a key that cannot be opened or made returns
 * a message. Shortcut failures are not reported, and each CreateShortcut call sets up and tears
 * down its own COM apartment.
 */
#include "engine/registration.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "app/local_text.h"
#include "app/uninstall_entry.h"
#include "engine/install_log.h"
#include "framework/handles.h"

namespace {

void SetString(HKEY key, const wchar_t* name, const std::wstring& data) {
    // The size counts the terminator: "abc" is 4 units, 8 bytes.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

// Balances a successful CoInitializeEx on every way out.
struct ComApartment {
    // S_FALSE (already set up in this mode) counts as success and is balanced; RPC_E_CHANGED_MODE
    // fails, so no CoUninitialize follows.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComApartment() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

std::wstring SpecialFolder(int csidl) {
    unique_com<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.put())) || !allocator) return L"";
    unique_cotaskmem<PIDLIST_ABSOLUTE> items;
    // A failed lookup or a path that cannot be read gives an empty string, which CreateShortcut
    // treats as failure.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, items.put())) || !items) return L"";
    wchar_t path[MAX_PATH] = {};
    return SHGetPathFromIDListW(items.get(), path) ? std::wstring(path) : std::wstring();
}

std::wstring FolderOf(const std::wstring& file) {
    // "C:\P\pelm.exe" gives "C:\P"; a name without a backslash gives an empty working directory.
    size_t slash = file.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash);
}

}  // namespace

bool CreateShortcut(const std::wstring& name, const std::wstring& targetFile, ShortcutFolder kind,
                    const ProductInfo& product, const InstallLog& log) {
    int csidl = 0;
    switch (kind) {
    // The all-users folders. Any other value returns before COM is set up.
    case ShortcutFolder::Desktop: csidl = CSIDL_COMMON_DESKTOPDIRECTORY; break;
    case ShortcutFolder::Programs: csidl = CSIDL_COMMON_PROGRAMS; break;
    default: return false;
    }
    ComApartment apartment;
    if (FAILED(apartment.hr)) return false;
    std::wstring folder = SpecialFolder(csidl);
    if (folder.empty()) return false;
    folder += L"\\";
    if (kind == ShortcutFolder::Programs) {
        // Company "A" and product "B" give "<Programs>\A\B\". The chain is made before Save, and
        // its result is not checked here, so a failure shows up as a failed Save.
        folder += product.CompanyName + L"\\" + product.ProductName + L"\\";
        CreateDirectoryChain(folder, log);
    }
    std::wstring linkFile = folder + name + L".lnk";

    unique_com<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())) ||
        !link) {
        return false;
    }
    link->SetPath(targetFile.c_str());
    link->SetWorkingDirectory(FolderOf(targetFile).c_str());
    unique_com<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void())) || !file) return false;
    // TRUE makes the saved file the link's current file.
    if (FAILED(file->Save(linkFile.c_str(), TRUE))) return false;
    // Written only after a successful Save, so the log names only links that exist.
    log.Write(L"CreateShortCut: out: \"" + linkFile + L"\", in: \"" + targetFile + L" \", icon: ,0, sw=0, hk=0");
    return true;
}

namespace {

// The entry's key, opened for writing or made; null when neither works.
unique_hkey OpenOrCreateEntry(const std::wstring& keyPath) {
    unique_hkey key;
    // KEY_WOW64_32KEY selects the 32-bit view on 64-bit Windows, and the create below uses it too,
    // so both reach the same key.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, key.put()) ==
        ERROR_SUCCESS) {
        return key;
    }
    key.release();  // a failed open may leave anything in it
    unique_hkey created;
    // RegCreateKeyExW also opens an existing key, so an open refused for KEY_ALL_ACCESS may still
    // succeed here with read and write access.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE | KEY_WOW64_32KEY, nullptr, created.put(), nullptr) != ERROR_SUCCESS) {
        created.release();
    }
    return created;
}

// The values as written, in the order the records name them.
struct EntryValues {
    std::wstring DisplayName, Target, Icon, Uninstall, Platform, Publisher, HelpLink;
};

EntryValues ValuesFor(const ProductInfo& product, const std::wstring& target) {
    const std::wstring suffix = LoadText(Text::DisplayNameSuffix);
    // Product "X" with suffix "Y" gives "X - Y"; an empty suffix leaves "X".
    return {suffix.empty() ? product.ProductName : product.ProductName + L" - " + suffix,
            target,
            target + L"\\pelm.exe",
            target + L"\\setup.exe",
            PlatformValue(product.Is64BitPackage),
            LoadText(Text::Publisher),
            LoadText(Text::HelpLink)};
}

void WriteEntry(HKEY key, const EntryValues& values) {
    SetString(key, kEntryInstallLocation, values.Target);
    SetString(key, kEntryDisplayName, values.DisplayName);
    SetString(key, kEntryDisplayIcon, values.Icon);
    // Quoted: the system runs this text as a command line, and an unquoted
    // path with blanks would start "C:\Program.exe" if such a file existed.
    SetString(key, kEntryUninstallString, L"\"" + values.Uninstall + L"\"");
    SetString(key, kEntryPlatform, values.Platform);
    SetString(key, kEntryPublisher, values.Publisher);
    SetString(key, kEntryHelpLink, values.HelpLink);
}

// The uninstaller removes values by name; the data of its records is
// informational, so DisplayName keeps the product name alone there and
// UninstallString the plain path.
void LogEntry(const InstallLog& log, const std::wstring& keyPath, const ProductInfo& product, const EntryValues& values) {
    const std::wstring prefix = L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + keyPath + L"\" \"";
    auto logString = [&](const wchar_t* name, const std::wstring& data) {
        log.Write(prefix + name + L"\"=\"" + data + L"\"");
    };
    logString(kEntryDisplayName, product.ProductName);
    logString(kEntryInstallLocation, values.Target);
    logString(kEntryDisplayIcon, values.Icon);
    logString(kEntryUninstallString, values.Uninstall);
    logString(kEntryPlatform, values.Platform);
    logString(kEntryPublisher, values.Publisher);
    logString(kEntryHelpLink, values.HelpLink);
    // The Version record goes only to the log, with the value 56; WriteEntry stores no such value.
    log.Write(L"WriteRegDWORD: \"HKEY_LOCAL_MACHINE\\" + keyPath + L"\" \"" + kEntryVersion + L"\"=\"56\"");
}

void CreateShortcuts(const ProductInfo& product, const std::wstring& target, const InstallLog& log) {
    // The results are ignored: a shortcut that fails does not stop the rest. The two product
    // shortcuts share a name but sit in different folders.
    CreateShortcut(product.ProductName, target + L"\\pelm.exe", ShortcutFolder::Desktop, product, log);
    CreateShortcut(product.ProductName, target + L"\\pelm.exe", ShortcutFolder::Programs, product, log);
    CreateShortcut(LoadText(Text::UninstallShortcut), target + L"\\setup.exe", ShortcutFolder::Programs, product, log);
    CreateShortcut(LoadText(Text::WebsiteShortcut), target + L"\\Website.url", ShortcutFolder::Programs, product, log);
    CreateShortcut(LoadText(Text::ConverterShortcut), target + L"\\doconv.exe", ShortcutFolder::Programs, product, log);
}

}  // namespace

std::optional<Message> RegisterInstallation(const InstallRequest& request, const InstallLog& log) {
    const ProductInfo& product = request.Product;
    const std::wstring keyPath = UninstallKeyPath(product);
    unique_hkey key = OpenOrCreateEntry(keyPath);
    // Nothing has been written or logged yet at this point.
    if (!key) return TextMessage(Text::RegistryCreateFailed);
    const EntryValues values = ValuesFor(product, request.TargetDir);
    WriteEntry(key.get(), values);
    LogEntry(log, keyPath, product, values);
    // Closed here, so the key is not held open while the shortcuts are made.
    key.reset();

    CreateShortcuts(product, request.TargetDir, log);
    // These two records only go to the log; this function copies no file.
    log.Write(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"PUninstall\"");
    log.Write(L"File: wrote 341000 to \"" + request.TargetDir + L"\\PUninstall\"");
    // Reached even when every shortcut failed; only the key failure above returns a message.
    return std::nullopt;
}
