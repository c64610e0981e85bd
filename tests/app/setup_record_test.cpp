/*
 * Checks WriteSetupRecord, which stores the folder, the language id, NUM, NetTest and the
 * language's registry form under kSetupRecordKey in the 32-bit view of HKLM. Each test deletes
 * that key before and after it runs, writes through a ProductInfo and folder held by the fixture,
 * and reads every value back with RegEnumValueW to compare types and raw bytes by name.
 */
#include "app/setup_record.h"

#include "framework/handles.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct RawValue {
    std::wstring Name;
    DWORD Type = 0;
    std::vector<BYTE> Data;
};

// A key that cannot be opened yields an empty list.
std::vector<RawValue> ReadAllValues(REGSAM view) {
    std::vector<RawValue> values;
    unique_hkey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupRecordKey, 0, KEY_READ | view, key.put()) != ERROR_SUCCESS) {
        key.release();
        return values;
    }
    // Enumeration stops at the first failing call, which includes the end of the values and any
    // value too large for these buffers.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        BYTE data[2048];
        DWORD bytes = sizeof(data);
        RawValue value;
        if (RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &value.Type, data, &bytes) != ERROR_SUCCESS)
            break;
        value.Name.assign(name, nameLength);
        value.Data.assign(data, data + bytes);
        values.push_back(std::move(value));
    }
    return values;
}

// The registry does not keep the order of writing, so values are compared by name.
std::map<std::wstring, RawValue> ValuesByName(REGSAM view) {
    std::map<std::wstring, RawValue> byName;
    for (RawValue& value : ReadAllValues(view)) byName[value.Name] = value;
    return byName;
}

// Bytes include the terminator, so "1028" gives 5 characters, 10 bytes.
std::vector<BYTE> StringBytes(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

// A DWORD's 4 bytes in memory order, as REG_DWORD data is compared.
std::vector<BYTE> DwordBytes(DWORD value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    return std::vector<BYTE>(bytes, bytes + sizeof(value));
}

class SetupRecordTest : public testing::Test {
protected:
    void SetUp() override { DeleteRecord(); }
    void TearDown() override { DeleteRecord(); }
    // Deletes from the 32-bit view, the view the record is written to, so no values from an
    // earlier run remain.
    static void DeleteRecord() {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Orvanti\\Pelmora\\Pelmora_Setup", KEY_WOW64_32KEY, 0);
    }
    ProductInfo m_product;
    std::wstring m_folder;
    int m_num = 1;
    bool Write() { return WriteSetupRecord(m_product, m_folder, m_num); }
};

TEST_F(SetupRecordTest, WritesTheFiveValuesIntoThe32BitView) {
    m_folder = L"D:\\Pel Mora\\\x8f6f\x4ef6";
    m_product.LanguageId = L"1028";
    m_product.Language = L"zh_TW";
    m_num = 7;
    // -1 is stored as REG_DWORD data 0xFFFFFFFF.
    m_product.NetTest = -1;
    EXPECT_TRUE(Write());

    std::map<std::wstring, RawValue> values = ValuesByName(KEY_WOW64_32KEY);
    ASSERT_EQ(values.size(), 5u);
    // Strings are stored with their terminator: 2 x (characters + 1) bytes.
    EXPECT_EQ(values[L"path"].Type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(values[L"path"].Data, StringBytes(m_folder));
    EXPECT_EQ(values[L"language"].Type, static_cast<DWORD>(REG_SZ));
    // "language" holds LanguageId, while RegLang below is made from Language with '_' turned into
    // '-'.
    EXPECT_EQ(values[L"language"].Data, StringBytes(L"1028"));
    EXPECT_EQ(values[L"NUM"].Type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(values[L"NUM"].Data, DwordBytes(7));
    EXPECT_EQ(values[L"NetTest"].Type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(values[L"NetTest"].Data, DwordBytes(0xFFFFFFFFu));
    EXPECT_EQ(values[L"RegLang"].Type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(values[L"RegLang"].Data, StringBytes(L"zh-TW"));

    // The 64-bit view of a 64-bit Windows does not see it.
    EXPECT_TRUE(ReadAllValues(KEY_WOW64_64KEY).empty());
}

// A second write replaces the values: there are still five, each carrying the new data.
TEST_F(SetupRecordTest, WritingAgainOverwrites) {
    m_folder = L"D:\\First";
    EXPECT_TRUE(Write());
    m_folder = L"E:\\Second";
    m_product.Language = L"vorel";
    EXPECT_TRUE(Write());
    std::map<std::wstring, RawValue> values = ValuesByName(KEY_WOW64_32KEY);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[L"path"].Data, StringBytes(L"E:\\Second"));
    EXPECT_EQ(values[L"RegLang"].Data, StringBytes(L"vorel"));
}

// Every underscore is replaced, not only the first; a name without one stays as it is.
TEST(RegistryLanguage, ReplacesEveryUnderscore) {
    EXPECT_EQ(RegistryLanguage(L"zh_cn"), L"zh-cn");
    EXPECT_EQ(RegistryLanguage(L"zh_TW"), L"zh-TW");
    EXPECT_EQ(RegistryLanguage(L"vorel"), L"vorel");
    EXPECT_EQ(RegistryLanguage(L"a__b_"), L"a--b-");
    EXPECT_EQ(RegistryLanguage(L""), L"");
}

}  // namespace
