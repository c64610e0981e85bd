// DLL planting: copies of a marker DLL (planted_library.c) under the names of
// the DLLs that Setup.exe loads, put beside Setup.exe and in its current
// folder, must never be loaded into it, on any road.
//
// Wine loads its own built-in DLLs first; "native, builtin" for the planted
// names makes it search the folders the way Windows does for a DLL that is
// not a KnownDLL, so a planted copy would win wherever Windows would take it.
// A started program takes its load order from the Unix environment of the
// wineserver's first process, not from the environment it is given, so the
// order is set per program in the registry (what WINEDLLOVERRIDES="msi=n,b"
// does for a whole session).
//
// What is planted is what a WINEDEBUG=+loaddll trace of every road showed
// loaded into Setup.exe, in three groups:
//  - KnownDLLs: Windows always maps them from the system folder and never
//    searches for them, so they are not planted (native-first would make Wine
//    take a planted copy, which says nothing about Windows);
//  - imports of Wine's own KnownDLLs, resolved before the program's first
//    instruction: a program with the same import table and no code loads
//    them from beside itself too (the twin test below). Of these only
//    version.dll is planted on the roads, as the one a process survives: Wine
//    loads it, and then goes on differently (its user32 no longer loads the
//    theme engine itself, so the controls' delayed import of it is resolved
//    later, by name);
//  - everything else, loaded by name after start-up: planted on every road.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <windows.h>
#include <tlhelp32.h>

#include "app/local_text.h"
#include "framework/handles.h"
#include "framework/strings.h"
#include "tests/e2e/startup_medium.h"
#include "tests/e2e/wizard_e2e.h"

namespace {

using Names = std::vector<std::wstring>;

// KnownDLLs of every Windows from 7 on, and combase and shcore, KnownDLLs
// from Windows 8 on (Windows 7 has neither).
const Names kKnownDlls = {L"advapi32.dll", L"clbcatq.dll",  L"combase.dll", L"comdlg32.dll", L"difxapi.dll",
                          L"gdi32.dll",    L"imagehlp.dll", L"imm32.dll",   L"kernel32.dll", L"msctf.dll",
                          L"msvcrt.dll",   L"normaliz.dll", L"nsi.dll",     L"ole32.dll",    L"oleaut32.dll",
                          L"psapi.dll",    L"rpcrt4.dll",   L"sechost.dll", L"setupapi.dll", L"shcore.dll",
                          L"shell32.dll",  L"shlwapi.dll",  L"user32.dll",  L"wldap32.dll",  L"ws2_32.dll"};

// Loaded while the import table is resolved, as imports of Wine's own
// KnownDLLs: its user32 imports version and zlib1 (a DLL Windows does not
// have) and win32u, its msvcrt ucrtbase, its kernel32 kernelbase. Windows
// resolves the imports of a KnownDLL in the system folder.
const Names kWineStartupImports = {L"version.dll", L"zlib1.dll", L"win32u.dll", L"ucrtbase.dll", L"kernelbase.dll"};

// Planted on the roads and loaded nevertheless, before Setup.exe's first
// instruction (see above).
const Names kLoadedBeforeTheProgram = {L"version.dll"};

// Loaded by name after start-up, on some road, and planted on every road
// with kLoadedBeforeTheProgram.
const Names kPlanted = {
    L"version.dll",
    L"comctl32.dll",                  // the common controls (framework/common_controls)
    L"uxtheme.dll", L"msimg32.dll",   // the controls' theme engine and its drawing helpers
    L"riched20.dll", L"usp10.dll",    // the licence page's rich edit and its script processor
    L"msi.dll",                       // Windows Installer (engine/runners), and what it loads:
    L"cabinet.dll", L"crypt32.dll", L"bcrypt.dll", L"wintrust.dll", L"mspatcha.dll", L"sxs.dll",
    L"odbccp32.dll", L"dbghelp.dll", L"mscoree.dll", L"mpr.dll", L"urlmon.dll", L"wininet.dll", L"ieframe.dll",
    L"winex11.drv",                   // Wine's display driver, loaded with the first window
};

bool Contains(const Names& names, const std::wstring& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Native-first loading of `names` for programs of one file name, for the
// life of the object.
class NativeFirstLoadOrder {
public:
    NativeFirstLoadOrder(const std::wstring& program, const Names& names)
        : m_key(L"Software\\Wine\\AppDefaults\\" + program) {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
        HKEY overrides = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, (m_key + L"\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &overrides, nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot set the load order";
            return;
        }
        unique_hkey key(overrides);
        const std::wstring order = L"native,builtin";
        for (const std::wstring& name : names) {
            // Overrides name a .dll without its extension, anything else with it.
            const std::wstring entry = name.ends_with(L".dll") ? name.substr(0, name.size() - 4) : name;
            RegSetValueExW(key.get(), entry.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
                           static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t)));
        }
    }
    ~NativeFirstLoadOrder() { RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str()); }
    NativeFirstLoadOrder(const NativeFirstLoadOrder&) = delete;
    NativeFirstLoadOrder& operator=(const NativeFirstLoadOrder&) = delete;

private:
    std::wstring m_key;
};

std::wstring PlantedLibrary() { return BuildDir() + L"\\tests\\planted_library.dll"; }

// Puts a copy of the marker DLL under each name into `folder`.
void Plant(const std::wstring& folder, const Names& names) {
    for (const std::wstring& name : names) {
        const std::wstring path = folder + L"\\" + name;
        ASSERT_TRUE(CopyFileW(PlantedLibrary().c_str(), path.c_str(), FALSE)) << NarrowUtf8(path);
    }
}

struct LoadedPlant {
    std::wstring Name;
    std::wstring Program;
};

// The markers in `folder` of each of `names`; they are removed, so the next
// road reports only its own.
std::vector<LoadedPlant> TakeLoadedPlants(const std::wstring& folder, const Names& names) {
    std::vector<LoadedPlant> loaded;
    for (const std::wstring& name : names) {
        const std::wstring marker = folder + L"\\" + name + L".loaded";
        if (!FileExists(marker)) continue;
        const std::string bytes = ReadFileBytes(marker);
        loaded.push_back({name, std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t))});
        DeleteFileW(marker.c_str());
    }
    return loaded;
}

std::string Describe(const std::vector<LoadedPlant>& loaded) {
    std::string text;
    for (const LoadedPlant& plant : loaded) text += "\n  " + NarrowUtf8(plant.Name + L" loaded by " + plant.Program);
    return text;
}

// Folders planted with kPlanted, native-first for Setup.exe (the installed
// copy, setup.exe, goes by the same key: registry names ignore case).
class PlantedFolders {
public:
    explicit PlantedFolders(Names folders) : m_folders(std::move(folders)) {
        for (const std::wstring& folder : m_folders) Plant(folder, kPlanted);
    }
    const Names& Folders() const { return m_folders; }
    void Add(const std::wstring& folder) {
        Plant(folder, kPlanted);
        m_folders.push_back(folder);
    }
    // Since the last call, no planted DLL was loaded from any planted folder
    // but what Wine loads before the program's first instruction (only
    // beside the program: the current folder is not searched then).
    void ExpectNoneLoaded(const std::string& road) const {
        for (const std::wstring& folder : m_folders) {
            std::vector<LoadedPlant> loaded = TakeLoadedPlants(folder, kPlanted);
            std::erase_if(loaded, [](const LoadedPlant& plant) { return Contains(kLoadedBeforeTheProgram, plant.Name); });
            EXPECT_TRUE(loaded.empty()) << road << ", planted in " << NarrowUtf8(folder) << ":" << Describe(loaded);
        }
    }

private:
    Names m_folders;
    NativeFirstLoadOrder m_order{L"Setup.exe", kPlanted};
};

// Lower-case paths of the modules loaded in a running process.
Names ModulesOf(DWORD processId) {
    Names modules;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return modules;
    unique_hfile closer(snapshot);
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
        std::wstring path = entry.szExePath;
        CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
        modules.push_back(path);
    }
    return modules;
}

// The common controls are in the process (so what they depend on was
// resolved too), and no module of a planted name comes from a planted folder.
void ExpectControlsLoadedFromElsewhere(DWORD processId, const Names& plantedFolders) {
    const Names modules = ModulesOf(processId);
    bool controls = false;
    for (const std::wstring& module : modules) {
        const size_t slash = module.rfind(L'\\');
        const std::wstring folder = module.substr(0, slash);
        const std::wstring name = module.substr(slash + 1);
        if (name == L"comctl32.dll") controls = true;
        if (!Contains(kPlanted, name) || Contains(kLoadedBeforeTheProgram, name)) continue;
        for (std::wstring plantedFolder : plantedFolders) {
            CharLowerBuffW(plantedFolder.data(), static_cast<DWORD>(plantedFolder.size()));
            EXPECT_NE(folder, plantedFolder) << "loaded a planted copy: " << NarrowUtf8(module);
        }
    }
    EXPECT_TRUE(controls) << "comctl32.dll is not loaded; " << modules.size() << " modules";
}

// A PE file read from disk: the DLLs its import table names and the
// DependentLoadFlags of its load configuration.
class PeFile {
public:
    explicit PeFile(const std::wstring& path) : m_bytes(ReadFileBytes(path)) {
        const auto* dos = At<IMAGE_DOS_HEADER>(0);
        if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
        m_headers = At<IMAGE_NT_HEADERS>(static_cast<size_t>(dos->e_lfanew));
        if (m_headers && m_headers->Signature != IMAGE_NT_SIGNATURE) m_headers = nullptr;
    }
    bool Valid() const { return m_headers != nullptr; }

    std::set<std::wstring> ImportedDlls() const {
        std::set<std::wstring> names;
        const IMAGE_DATA_DIRECTORY& entry = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
        for (size_t offset = OffsetOf(entry.VirtualAddress); offset != kNowhere;
             offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(offset);
            if (!import || import->Name == 0) break;
            const size_t name = OffsetOf(import->Name);
            if (name == kNowhere) break;
            std::wstring dll;
            for (size_t i = name; i < m_bytes.size() && m_bytes[i]; ++i) {
                dll.push_back(static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(m_bytes[i]))));
            }
            names.insert(dll);
        }
        return names;
    }

    // 0 when the file has no load configuration or it ends before the field.
    WORD DependentLoadFlags() const {
        const IMAGE_DATA_DIRECTORY& entry = Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG);
        const size_t offset = OffsetOf(entry.VirtualAddress);
        if (entry.VirtualAddress == 0 || offset == kNowhere) return 0;
        const auto* config = At<IMAGE_LOAD_CONFIG_DIRECTORY>(offset);
        // The field after CSDVersion: DependentLoadFlags, "Reserved1" in older headers.
        constexpr size_t kEnd = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) + sizeof(WORD);
        if (!config || config->Size < kEnd || entry.Size < kEnd) return 0;
        return config->Reserved1;
    }

private:
    static constexpr size_t kNowhere = static_cast<size_t>(-1);

    template <typename T>
    const T* At(size_t offset) const {
        if (offset == kNowhere || offset > m_bytes.size() || m_bytes.size() - offset < sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(m_bytes.data() + offset);
    }
    const IMAGE_DATA_DIRECTORY& Directory(int index) const {
        static const IMAGE_DATA_DIRECTORY none{};
        if (!m_headers || m_headers->OptionalHeader.NumberOfRvaAndSizes <= static_cast<DWORD>(index)) return none;
        return m_headers->OptionalHeader.DataDirectory[index];
    }
    // File offset of a relative virtual address, through the section table.
    size_t OffsetOf(DWORD rva) const {
        if (!m_headers || rva == 0) return kNowhere;
        const size_t table = reinterpret_cast<const char*>(IMAGE_FIRST_SECTION(m_headers)) - m_bytes.data();
        for (WORD i = 0; i < m_headers->FileHeader.NumberOfSections; ++i) {
            const auto* section = At<IMAGE_SECTION_HEADER>(table + i * sizeof(IMAGE_SECTION_HEADER));
            if (!section) return kNowhere;
            if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData) {
                return section->PointerToRawData + (rva - section->VirtualAddress);
            }
        }
        return kNowhere;
    }

    std::string m_bytes;
    const IMAGE_NT_HEADERS* m_headers = nullptr;
};

std::string Joined(const std::set<std::wstring>& names) {
    std::string text;
    for (const std::wstring& name : names) {
        if (!text.empty()) text += ' ';
        text += NarrowUtf8(name);
    }
    return text;
}


struct BesidePlants {
    std::vector<LoadedPlant> Loaded;
    bool EndedWell = false;   // ended by itself with exit code 0
};

// Starts a copy of `program` from a folder that holds a planted copy of
// each of `names`, native-first for them.
BesidePlants RunBesidePlants(const std::wstring& program, const Names& names, const std::wstring& hint) {
    BesidePlants result;
    ScratchFolder folder(hint);
    Plant(folder.Path(), names);
    const std::wstring name = program.substr(program.rfind(L'\\') + 1);
    const std::wstring copy = folder / name;
    if (!CopyFileW(program.c_str(), copy.c_str(), FALSE)) {
        ADD_FAILURE() << "cannot copy " << NarrowUtf8(program);
        return result;
    }
    NativeFirstLoadOrder order(name, names);
    driver::RunOptions options;
    options.TimeoutMs = 30000;
    options.Start.WorkingFolder = folder.Path();
    driver::RunResult run = driver::RunAnswering(L"\"" + copy + L"\"", options);
    EXPECT_TRUE(run.Exited) << NarrowUtf8(name) << " did not end";
    result.EndedWell = run.Exited && run.ExitCode == 0;
    result.Loaded = TakeLoadedPlants(folder.Path(), names);
    return result;
}

// Without this the checks below could pass because Wine ignored the planted
// copies: a program that imports comctl32 and msimg32 through its import
// table does pick them up from its own folder.
TEST(DllPlanting, APlainImportTablePicksUpPlantedCopies) {
    const Names names = {L"comctl32.dll", L"msimg32.dll"};
    const BesidePlants run = RunBesidePlants(BuildDir() + L"\\tests\\planting_witness.exe", names, L"plantw");
    EXPECT_EQ(run.Loaded.size(), names.size()) << Describe(run.Loaded);
}

// Setup.exe imports only KnownDLLs, and its load configuration tells Windows
// to resolve the imports' own dependencies in the system folder only
// (LOAD_LIBRARY_SEARCH_SYSTEM32). Wine 8 does not read that field, so here
// it is checked as a file; check_i686.sh checks the shipped build the same way.
TEST(DllPlanting, SetupImportsOnlyKnownDllsAndLimitsTheirDependenciesToTheSystemFolder) {
    const PeFile setup(BinDir() + L"\\Setup.exe");
    ASSERT_TRUE(setup.Valid());
    const std::set<std::wstring> imports = setup.ImportedDlls();
    EXPECT_FALSE(imports.empty());
    for (const std::wstring& name : imports) EXPECT_TRUE(Contains(kKnownDlls, name)) << "imports " << NarrowUtf8(name);
    EXPECT_EQ(setup.DependentLoadFlags(), LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Wine resolves the imports of its own system DLLs along the program's
// search path, its own folder first, before the program's first instruction:
// a program with Setup.exe's import table and no code takes a planted copy
// of each of these. They are Wine's doing, not Setup.exe's (Windows' user32
// does not even import version or zlib1), so the roads below do not plant
// them; a planted kernelbase, win32u or ucrtbase ends any program at once.
// Should Wine stop doing this, the name belongs with the others in kPlanted.
TEST(DllPlanting, WineLoadsImportsOfItsOwnSystemDllsFromBesideAnyProgram) {
    const std::wstring twin = BuildDir() + L"\\tests\\planting_twin.exe";
    const PeFile setupFile(BinDir() + L"\\Setup.exe"), twinFile(twin);
    ASSERT_EQ(Joined(twinFile.ImportedDlls()), Joined(setupFile.ImportedDlls()))
        << "the twin's import table must be Setup.exe's";
    for (const std::wstring& name : kWineStartupImports) {
        SCOPED_TRACE(NarrowUtf8(name));
        EXPECT_FALSE(Contains(kKnownDlls, name));
        const BesidePlants run = RunBesidePlants(twin, {name}, L"plantt");
        // The twin only returns 0. A planted kernelbase ends it before the
        // marker's own calls (kernel32 forwards them to kernelbase) can write
        // anything; the others leave their marker.
        EXPECT_TRUE(run.Loaded.size() == 1 || !run.EndedWell)
            << "Wine no longer loads " << NarrowUtf8(name)
            << " from beside a program with Setup.exe's import table: plant it on every road";
    }
}

// The usage text and the refusals at start-up, with and without a box.
TEST(DllPlanting, NothingPlantedIsLoadedByTheUsageTextOrARefusal) {
    struct Case {
        const char* Road;
        std::wstring Arguments;
        DWORD ExitCode;
        size_t Boxes;
    };
    const Case cases[] = {
        {"usage text", L"/?", 0, 1},
        {"refusal with a box (no Setup.ini)", L"", 1603, 1},
        {"silent refusal with a box", L"quiet=1", 1603, 1},
        {"unattended refusal", L"quiet=1 SUPPRESSMSGBOXES=1", 1603, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Road);
        StartupMedium medium;
        ScratchFolder current(L"plantc");
        PlantedFolders plants({medium.Folder(), current.Path()});
        driver::RunOptions options;
        options.Start.WorkingFolder = current.Path();
        options.OnMessageBox = [&](const driver::MessageBoxInfo& box) {
            DWORD processId = 0;
            GetWindowThreadProcessId(box.Window, &processId);
            ExpectControlsLoadedFromElsewhere(processId, plants.Folders());
        };
        driver::RunResult run = medium.Run(c.Arguments, options);
        ASSERT_TRUE(run.Exited);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Boxes.size(), c.Boxes);
        plants.ExpectNoneLoaded(c.Road);
    }
}

// A silent installation of the sample medium (Windows Installer packages
// included), then its silent removal, whose uninstaller ends with a box.
TEST(DllPlanting, NothingPlantedIsLoadedBySilentInstallationOrRemoval) {
    wizard_e2e::WizardMedium medium;
    ScratchFolder current(L"plantc");
    PlantedFolders plants({medium.Folder(), current.Path()});
    const std::wstring target = L" TARGETDIR=\"" + medium.Target() + L"\"";
    for (const auto& [road, arguments] : {std::pair<const char*, std::wstring>{"silent installation", L"quiet=1" + target},
                                          {"silent removal", L"Uninstall=1" + target}}) {
        driver::RunOptions options;
        options.TimeoutMs = 180000;
        options.Descendants = true;
        options.Start.WorkingFolder = current.Path();
        driver::RunResult run = driver::RunAnswering(medium.SetupCommand() + L" " + arguments, options);
        ASSERT_TRUE(run.Exited) << road;
        EXPECT_EQ(run.ExitCode, 0u) << road;
        plants.ExpectNoneLoaded(road);
    }
}

// Every control of a page gets the mouse (the buttons ask for mouse-leave
// notices and draw their hover state).
void HoverEveryControl(HWND page) {
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(child, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2), SMTO_ABORTIFHUNG, 5000, &ignored);
    }
}

// Waits for a page and hovers its controls; null when it did not come.
HWND Visit(wizard_e2e::WizardRun& run, const wchar_t* title, DWORD timeoutMs = 20000, HWND previous = nullptr) {
    HWND page = run.WaitPage(title, timeoutMs, previous);
    if (page) HoverEveryControl(page);
    return page;
}

// Every page of the wizard, the requirement window and the folder dialog: a
// new installation, then the maintenance pages over it, and the installed
// copy's removal question.
TEST(DllPlanting, NothingPlantedIsLoadedOnAnyWizardPage) {
    using namespace wizard_e2e;
    WizardMedium medium;
    ScratchFolder current(L"plantc");
    PlantedFolders plants({medium.Folder(), current.Path()});
    {
        WizardRun run(medium.SetupCommand(), current.Path());
        HWND welcome = Visit(run, kWelcome);
        ASSERT_TRUE(welcome);
        ExpectControlsLoadedFromElsewhere(run.Process().Id(), plants.Folders());
        driver::ClickButton(welcome, IDC_REQUIREMENT_LINK);
        HWND requirements = run.WaitPage(driver::ControlText(welcome, IDC_REQUIREMENT_LINK).c_str(), 15000);
        ASSERT_TRUE(requirements) << "no requirement window";
        driver::CloseWindowLikeUser(requirements);
        ASSERT_TRUE(run.WaitGone(requirements));
        driver::ClickButton(welcome, IDC_WELCOME_BROWSE);
        HWND browse = run.Process().WaitForWindowMatching(
            [&](HWND window) {
                return window != welcome && driver::ClassName(window) == L"#32770" && !driver::IsMessageBox(window);
            },
            15000);
        ASSERT_TRUE(browse) << "no folder dialog";
        driver::AnswerDialog(browse, IDCANCEL);
        ASSERT_TRUE(run.WaitGone(browse));
        driver::ClickButton(welcome, IDC_WELCOME_FEATURES);
        HWND features = Visit(run, kFeatures);
        ASSERT_TRUE(features);
        driver::SetControlText(features, IDC_FEATURE_FOLDER, medium.Target());
        driver::ClickButton(features, IDC_NEXT);
        HWND welcome2 = Visit(run, kWelcome, 20000, welcome);
        ASSERT_TRUE(welcome2);
        driver::ClickButton(welcome2, IDC_WELCOME_NEXT);
        HWND license = Visit(run, kLicense);
        ASSERT_TRUE(license);
        driver::ClickButton(license, IDC_ACCEPT);
        ASSERT_TRUE(WaitUntil([&] { return driver::IsControlEnabled(license, IDC_NEXT); }, 5000));
        driver::ClickButton(license, IDC_NEXT);
        HWND start = Visit(run, kStartCopy);
        ASSERT_TRUE(start);
        driver::ClickButton(start, IDC_NEXT);
        ASSERT_TRUE(Visit(run, kCopyFiles));
        HWND finish = Visit(run, kFinish, 120000);
        ASSERT_TRUE(finish);
        driver::ClickButton(finish, IDC_NEXT);
        ASSERT_TRUE(run.WaitExit(60000));
        plants.ExpectNoneLoaded("new installation");
    }
    {
        // Maintenance: Modify to the feature page, Cancel on the start page, the error page.
        WizardRun run(medium.SetupCommand(), current.Path());
        HWND maintenance = Visit(run, kMaintenance);
        ASSERT_TRUE(maintenance);
        driver::ClickButton(maintenance, IDC_MODIFY);
        driver::ClickButton(maintenance, IDC_NEXT);
        HWND features = Visit(run, kFeatures);
        ASSERT_TRUE(features);
        driver::ClickButton(features, IDC_NEXT);
        HWND start = Visit(run, kStartCopy);
        ASSERT_TRUE(start);
        driver::ClickButton(start, IDCANCEL);
        HWND error = Visit(run, kError);
        ASSERT_TRUE(error);
        driver::ClickButton(error, IDC_NEXT);
        ASSERT_TRUE(run.WaitExit());
        plants.ExpectNoneLoaded("maintenance");
    }
    {
        // The installed copy, started from the product's folder, asks about removal only.
        plants.Add(medium.Target());
        WizardRun run(L"\"" + medium.Target() + L"\\setup.exe\"", medium.Target());
        driver::MessageBoxInfo question = run.AnswerBox(IDNO);
        ASSERT_TRUE(question.Window) << "no removal question";
        HWND error = Visit(run, kError);
        ASSERT_TRUE(error) << NarrowUtf8(question.Text);
        driver::ClickButton(error, IDC_NEXT);
        ASSERT_TRUE(run.WaitExit());
        plants.ExpectNoneLoaded("the installed copy's removal question");
    }
}

}  // namespace
