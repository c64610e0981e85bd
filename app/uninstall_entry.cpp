#include "app/uninstall_entry.h"

std::wstring UninstallEntryName(const SetupState& state) { return state.ProductName + L"_" + state.LanguageLower; }

std::wstring UninstallKeyPath(const SetupState& state) { return kUninstallKeyRoot + UninstallEntryName(state); }

std::wstring UninstallKeyPath() { return UninstallKeyPath(State()); }

std::wstring PlatformValue(int is64BitPackage) { return is64BitPackage == 1 ? L"x64" : L"x86"; }

int InstalledIs64(const std::wstring& platform) { return platform == L"x86" ? 0 : 1; }
