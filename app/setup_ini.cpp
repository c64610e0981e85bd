/*
 * Reads Setup.ini into a SetupIni, checks its values before they are used, and writes the user's
 * choices back into the installed copy. ReadSetupIniFile reads the product values, the default
 * folder for the package's and system's bitness, and the feature sections sub1 to subN.
 * FindSetupIniProblem then refuses versions, languages and package entries that hold quotes or
 * blanks, or that would not fit the room later reads allow. WriteFeatureChecks and
 * WriteClassicChoice store choices under the same keys that IsFeatureInstalled and
 * ReloadInstalledChoices read back.
 */
#include "app/setup_ini.h"

#include "app/local_text.h"
#include "app/path_checks.h"
#include "framework/strings.h"

#include <windows.h>

#include <cwchar>

namespace {

// The private-profile functions read text into 260 characters, so a value
// holds at most 259; longer values arrive cut.
constexpr DWORD kValueRoom = 260;

std::wstring ReadText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                      const wchar_t* defaultText) {
    wchar_t buffer[kValueRoom] = {};
    GetPrivateProfileStringW(section, key, defaultText, buffer, kValueRoom, file.c_str());
    // The last character is cleared whatever the call returned, so the buffer always ends in a
    // terminator.
    buffer[kValueRoom - 1] = L'\0';
    return buffer;
}

// A package list is read whole, however long, so that an entry beyond the
// usual room is refused by FindSetupIniProblem instead of arriving cut.
std::wstring ReadWholeText(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    // Rooms of 1024, 4096, 16384 and 65536 characters are tried in turn; a length of room minus
    // one means the value was cut, so the next room is tried.
    for (DWORD room = 1024; room <= 65536; room *= 4) {
        std::wstring buffer(room, L'\0');
        DWORD length = GetPrivateProfileStringW(section, key, L"", buffer.data(), room, file.c_str());
        if (length < room - 1) return buffer.substr(0, length);
    }
    // Beyond 65536 characters the value is read once more with ReadText, and so arrives cut to 259
    // characters.
    return ReadText(file, section, key, L"");
}

int ReadInt(const std::wstring& file, const wchar_t* section, const wchar_t* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, file.c_str()));
}

// A value as read decides the fallback; white space is removed afterwards, so
// a value of blanks only ends up empty.
std::wstring ValueOrFallback(const std::wstring& read, const wchar_t* fallback) {
    return Trim(read.empty() ? std::wstring(fallback) : read);
}

bool IsExistingFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring SetupIniPath(const std::wstring& folder) { return folder + L"\\" + kSetupIniName; }

// Feature sections are numbered from 1: number 3 gives 'sub3'.
std::wstring FeatureSection(size_t number) { return L"sub" + DecimalText(number); }

std::vector<std::wstring> SplitFeaturePackages(const std::wstring& packageText) {
    std::vector<std::wstring> entries;
    std::wstring rest = packageText;
    for (;;) {
        size_t semicolon = rest.find(L';');
        // An empty list gives one empty entry, and a semicolon at the start of what remains stops
        // the splitting, so 'a;;b' gives 'a' and ';b', and ';a' stays one entry.
        if (semicolon == std::wstring::npos || semicolon == 0) {
            entries.push_back(rest);
            break;
        }
        entries.push_back(rest.substr(0, semicolon));
        rest = rest.substr(semicolon + 1);
        // A trailing semicolon adds no empty entry: 'a;b;' gives 'a' and 'b'.
        if (rest.empty()) break;
    }
    return entries;
}

bool IsExecutableEntry(const std::wstring& entry) { return EndsWith(entry, L".exe"); }

std::wstring LanguageIdFor(const std::wstring& language) {
    struct Entry {
        const wchar_t* Name;
        const wchar_t* Id;
    };
    static const Entry table[] = {
        {L"zh_cn", L"2052"}, {L"tessaly_cn", L"2052"},
        {L"zh_tw", L"1028"}, {L"tessaly_tw", L"1028"},
        {L"fr_fr", L"1036"},
        {L"vorel", L"1041"}, {L"ja_jp", L"1041"},
    };
    // Names match without regard to case; an unknown or empty name gives 1033.
    std::wstring lower = ToLower(language);
    for (const Entry& entry : table) {
        if (lower == entry.Name) return entry.Id;
    }
    return L"1033";
}

// A negative count gives no features and a count above kMaxFeatureCount is capped, so the feature
// vector never grows past that limit.
int BoundedFeatureCount(int count) {
    if (count < 0) return 0;
    return count > kMaxFeatureCount ? kMaxFeatureCount : count;
}

namespace {

// The product's names, bitness and flags; the product name comes from the library.
ProductInfo ReadProduct(const std::wstring& file) {
    ProductInfo product;
    // A missing or empty library text falls back to the given name, and a text of blanks only ends
    // up empty.
    product.ProductName = ValueOrFallback(LoadText(Text::ProductName), L"Pelmora 2016");
    product.CompanyName = ValueOrFallback(ReadText(file, L"SETUP", L"COMPANYNAME", L""), L"Orvanti");
    product.Version = ValueOrFallback(ReadText(file, L"SETUP", L"VERSION", L""), L"16.0");
    // The int is kept as read; only a value of exactly 1 selects [SETUP] PATH in
    // ReadDefaultFolder.
    product.Is64BitPackage = ReadInt(file, L"SETUP", L"WOW64", 0);
    product.Language = ReadText(file, L"RES", L"LANGUAGE", L"");
    product.LanguageLower = ToLower(product.Language);
    product.LanguageId = LanguageIdFor(product.Language);
    product.NetTest = ReadInt(file, L"RES", L"NetTest", 0);
    return product;
}

// The 64-bit product's folder comes from [SETUP] PATH; the 32-bit product's
// from the section of the system's bitness.
std::wstring ReadDefaultFolder(const std::wstring& file, int is64BitPackage, bool is64BitSystem) {
    std::wstring target;
    if (is64BitPackage == 1) {
        target = ReadText(file, L"SETUP", L"PATH", L"C:\\Program Files\\Orvanti\\Pelmora2016\\");
    } else if (is64BitSystem) {
        target = ReadText(file, L"x64", L"SETUP_DEST", L"C:\\Program Files (x86)\\Orvanti\\Pelmora2016");
    } else {
        target = ReadText(file, L"x86", L"SETUP_DEST", L"C:\\Program Files\\Orvanti\\Pelmora2016");
    }
    // Blanks are trimmed before separators, so the 64-bit default, which ends in a backslash,
    // loses it.
    return TrimRight(Trim(target), L'\\');
}

std::vector<FeatureRecord> ReadFeatures(const std::wstring& file) {
    // The count comes from [packnum] count and is bounded before sizing, so each section from sub1
    // up to that count fills one record.
    std::vector<FeatureRecord> features(static_cast<size_t>(BoundedFeatureCount(ReadInt(file, L"packnum", L"count", 0))));
    for (size_t n = 1; n <= features.size(); ++n) {
        const std::wstring section = FeatureSection(n);
        FeatureRecord& feature = features[n - 1];
        feature.Name = ReadText(file, section.c_str(), L"name", L"");
        feature.Description = ReadText(file, section.c_str(), L"description", L"");
        feature.Package = ReadWholeText(file, section.c_str(), L"package");
        feature.Check = ReadInt(file, section.c_str(), L"check", 0);
        // A feature is enabled unless its section says otherwise, and unchecked unless check is
        // set.
        feature.Enable = ReadInt(file, section.c_str(), L"enable", 1);
    }
    return features;
}

}  // namespace

std::optional<SetupIni> ReadSetupIniFile(const std::wstring& path, bool is64BitSystem) {
    // A missing file, or a directory at the path, gives nullopt rather than an empty SetupIni.
    if (!IsExistingFile(path)) return std::nullopt;
    SetupIni ini;
    ini.Product = ReadProduct(path);
    ini.TargetDir = ReadDefaultFolder(path, ini.Product.Is64BitPackage, is64BitSystem);
    ini.Features = ReadFeatures(path);
    ini.Classic = ReadInt(path, L"SETUP", L"CLASSIC", 0);
    ini.Num = ReadInt(path, L"SETUP", L"NUM", 1);
    return ini;
}

namespace {

bool HoldsQuoteOrBlank(const std::wstring& value) {
    return value.find_first_of(L"\" \t\r\n") != std::wstring::npos;
}

}  // namespace

std::optional<Message> FindSetupIniProblem(const SetupIni& ini, const std::wstring& setupFolder) {
    const ProductInfo& product = ini.Product;
    if (HoldsQuoteOrBlank(product.Version)) {
        return TextMessage(Text::SetupIniValueRefused, {L"VERSION=" + product.Version + L" ([SETUP])"});
    }
    if (HoldsQuoteOrBlank(product.Language)) {
        return TextMessage(Text::SetupIniValueRefused, {L"LANGUAGE=" + product.Language + L" ([RES])"});
    }
    // "<setup>\files\<entry>" -passive -norestart, and <setup>\Msi\<entry>.
    const size_t programLineAround = 2 + setupFolder.size() + wcslen(L"\\files\\") + wcslen(L" -passive -norestart");
    const size_t packagePathAround = setupFolder.size() + wcslen(L"\\Msi\\");
    for (size_t i = 0; i < ini.Features.size(); ++i) {
        const std::wstring section = L"[" + FeatureSection(i + 1) + L"]";
        size_t offset = 0;  // where the entry starts in the list as read
        for (const std::wstring& entry : SplitFeaturePackages(ini.Features[i].Package)) {
            const std::wstring named = L"'" + entry + L"' (" + section + L")";
            if (entry.find(L'"') != std::wstring::npos) return TextMessage(Text::SetupIniValueRefused, {named});
            const size_t needed = entry.size() + (IsExecutableEntry(entry) ? programLineAround : packagePathAround);
            // The first test catches an entry that ends past the usual room within the whole list,
            // where it would arrive cut; the second checks the full command line or package path
            // built from it.
            if (offset + entry.size() > kSetupIniValueRoom - 1 || needed > kSetupIniValueRoom - 1) {
                return TextMessage(Text::PackageEntryTooLong, {named});
            }
            // One more for the semicolon that followed the entry.
            offset += entry.size() + 1;
        }
    }
    return std::nullopt;
}

void WriteFeatureChecks(const std::wstring& installedSetupIni, const std::vector<FeatureRecord>& features) {
    for (size_t i = 0; i < features.size(); ++i) {
        WritePrivateProfileStringW(FeatureSection(i + 1).c_str(), L"check", DecimalText(features[i].Check).c_str(),
                                   installedSetupIni.c_str());
    }
}

void WriteClassicChoice(const std::wstring& installedSetupIni, int classic) {
    WritePrivateProfileStringW(L"SETUP", L"CLASSIC", classic != 0 ? L"1" : L"0", installedSetupIni.c_str());
}

bool IsFeatureInstalled(const std::wstring& installedSetupIni, int index) {
    const std::wstring section = FeatureSection(static_cast<size_t>(index) + 1);
    // The index counts from 0 while sections count from 1, so index 0 reads [sub1]; only a check
    // of exactly 1 counts as installed.
    return ReadInt(installedSetupIni, section.c_str(), L"check", 0) == 1;
}

void ReloadInstalledChoices(const std::wstring& installedSetupIni, std::vector<FeatureRecord>& features, int& classic) {
    // Without the installed file the choices read from Setup.ini stay as they are; with it, any
    // missing check or CLASSIC key reads as 0.
    if (!PathExists(installedSetupIni)) return;
    for (size_t i = 0; i < features.size(); ++i) {
        features[i].Check = ReadInt(installedSetupIni, FeatureSection(i + 1).c_str(), L"check", 0);
    }
    classic = ReadInt(installedSetupIni, L"SETUP", L"CLASSIC", 0);
}
