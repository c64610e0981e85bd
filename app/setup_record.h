// The setup record: the product's own registry key through which the setup
// hands the installation folder, language and two numbers to the product.
// Written, never read, by the setup.
#pragma once
#include <string>

#include "app/setup_ini.h"

// HKLM, 32-bit view. The name is fixed; it does not follow ProductName.
inline constexpr const wchar_t* kSetupRecordKey = L"SOFTWARE\\Orvanti\\Pelmora\\Pelmora_Setup\\";

// Writes "path" (`folder`), "language", "NUM" (`num`), "NetTest", "RegLang".
// False when the key can be neither opened nor created (nothing is written
// then; the caller tells the user with Text::RegistryCreateFailed).
bool WriteSetupRecord(const ProductInfo& product, const std::wstring& folder, int num);

// "RegLang": the language name with every "_" replaced by "-".
std::wstring RegistryLanguage(const std::wstring& language);
