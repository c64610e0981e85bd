/*
 * Derives the names of the Uninstall entry from ProductInfo and maps bitness to and from its
 * Platfrom value; only WOW64 exactly 1 writes "x64".
 */
#include "app/uninstall_entry.h"

std::wstring UninstallEntryName(const ProductInfo& product) { return product.ProductName + L"_" + product.LanguageLower; }

std::wstring UninstallKeyPath(const ProductInfo& product) { return kUninstallKeyRoot + UninstallEntryName(product); }

std::wstring PlatformValue(int is64BitPackage) { return is64BitPackage == 1 ? L"x64" : L"x86"; }

bool InstalledIs64(const std::wstring& platform) { return platform != L"x86"; }
