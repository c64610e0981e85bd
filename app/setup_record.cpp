/*
 * Writes the setup record into the product's key in the 32-bit view of HKEY_LOCAL_MACHINE:
 * WriteSetupRecord opens the key, or creates it when the open fails, then stores three strings and
 * two numbers through the local WriteString and WriteNumber helpers.
 */
#include "app/setup_record.h"

#include "framework/handles.h"
#include "framework/strings.h"

namespace {

// String values are stored with their terminator: 2 x (characters + 1) bytes.
void WriteString(HKEY key, const wchar_t* name, const std::wstring& value) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void WriteNumber(HKEY key, const wchar_t* name, int value) {
    // A negative int keeps its bit pattern in the DWORD, so -1 is stored as 0xFFFFFFFF.
    DWORD data = static_cast<DWORD>(value);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
}

}  // namespace

// Example: "zh_cn" becomes "zh-cn"; text without "_" is returned unchanged.
std::wstring RegistryLanguage(const std::wstring& language) { return ReplaceAll(language, L"_", L"-"); }

bool WriteSetupRecord(const ProductInfo& product, const std::wstring& folder, int num) {
    unique_hkey key;
    HKEY raw = nullptr;
    // Opening first leaves an existing key as it is; creation is tried only when the open fails,
    // and it asks for read and write access rather than all access.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &raw) ==
        ERROR_SUCCESS) {
        key.reset(raw);
    } else if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_READ | KEY_WRITE | KEY_WOW64_32KEY, nullptr, &raw, nullptr) == ERROR_SUCCESS) {
        key.reset(raw);
    } else {
        return false;
    }
    // A single failed write is ignored: the product falls back to its own defaults.
    WriteString(key.get(), L"path", folder);
    WriteString(key.get(), L"language", product.LanguageId);
    WriteNumber(key.get(), L"NUM", num);
    WriteNumber(key.get(), L"NetTest", product.NetTest);
    WriteString(key.get(), L"RegLang", RegistryLanguage(product.Language));
    return true;
}
