// The product's entry in the system's list of installed programs: below
// HKEY_LOCAL_MACHINE, in the 32-bit view, ...\Uninstall\<product>_<language>.
// Start-up reads it to find an installed product (DetectInstalledProduct);
// the registration after an installation writes it, and install.log records
// its values by name so that the uninstaller removes them. Distribution
// systems detect the product by the same key, so the names stand here once.
#pragma once
#include <string>

#include "app/setup_ini.h"

// Folder of the system's list of installed programs (HKLM, 32-bit view).
inline constexpr const wchar_t* kUninstallKeyRoot = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The values of the entry. "Platfrom" is spelled so in every installed
// entry; a corrected name would not find them.
inline constexpr const wchar_t* kEntryDisplayName = L"DisplayName";
inline constexpr const wchar_t* kEntryInstallLocation = L"InstallLocation";
inline constexpr const wchar_t* kEntryUninstallString = L"UninstallString";
inline constexpr const wchar_t* kEntryDisplayIcon = L"DisplayIcon";
inline constexpr const wchar_t* kEntryPlatform = L"Platfrom";
inline constexpr const wchar_t* kEntryPublisher = L"Publisher";
inline constexpr const wchar_t* kEntryHelpLink = L"HelpLink";
// Only recorded in install.log (as a DWORD record), never written.
inline constexpr const wchar_t* kEntryVersion = L"Version";

// Name of the entry below kUninstallKeyRoot, e.g. Pelmora2016_zh_cn: the
// product's name and its language (each language version is an entry).
std::wstring UninstallEntryName(const ProductInfo& product);

// The entry's key below HKEY_LOCAL_MACHINE: kUninstallKeyRoot + UninstallEntryName.
std::wstring UninstallKeyPath(const ProductInfo& product);

// The "Platfrom" value of an installation: "x64" for a 64-bit package, else "x86".
std::wstring PlatformValue(int is64BitPackage);
// The bitness start-up reads from it: false for exactly "x86", true for anything else.
bool InstalledIs64(const std::wstring& platform);
