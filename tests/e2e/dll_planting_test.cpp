// DLL planting: copies of a marker DLL (planted_library.c) under the names of
// system DLLs that Windows does not pin to the system folder, put beside
// Setup.exe and in its current folder, must never be loaded into it.
//
// Wine loads its own built-in DLLs first; "native, builtin" for the planted
// names makes it search the folders the way Windows does, so a planted copy
// would win wherever Windows would take it. A started program takes its load
// order from the Unix environment of the wineserver's first process, not from
// the environment it is given, so the order is set per program in the
// registry (what WINEDLLOVERRIDES="comctl32,...=n,b" does for a whole session).
#include <gtest/gtest.h>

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

// Not version.dll: Wine's own user32 imports it (Windows' does not), so under
// native-first loading every program with a window would take a planted copy.
// That it is not in Setup.exe's import table is checked by check_i686.sh.
constexpr const wchar_t* kPlantedNames[] = {L"comctl32", L"msimg32", L"uxtheme", L"riched20", L"msi"};

// Native-first loading of the planted names for programs of one file name,
// for the life of the object.
class NativeFirstLoadOrder {
public:
    explicit NativeFirstLoadOrder(const std::wstring& program)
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
        for (const wchar_t* name : kPlantedNames) {
            RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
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

// Puts a copy of the marker DLL under every planted name into `folder`.
void Plant(const std::wstring& folder) {
    for (const wchar_t* name : kPlantedNames) {
        const std::wstring path = folder + L"\\" + name + L".dll";
        ASSERT_TRUE(CopyFileW(PlantedLibrary().c_str(), path.c_str(), FALSE)) << NarrowUtf8(path);
    }
}

// "<name>.dll loaded by <program>" for each marker in `folder`.
std::vector<std::string> LoadedPlants(const std::wstring& folder) {
    std::vector<std::string> loaded;
    for (const wchar_t* name : kPlantedNames) {
        const std::wstring marker = folder + L"\\" + name + L".dll.loaded";
        if (!FileExists(marker)) continue;
        const std::string bytes = ReadFileBytes(marker);
        const std::wstring program(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        loaded.push_back(NarrowUtf8(std::wstring(name) + L".dll loaded by " + program));
    }
    return loaded;
}

// Lower-case paths of the modules loaded in a running process.
std::vector<std::wstring> ModulesOf(DWORD processId) {
    std::vector<std::wstring> modules;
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
void ExpectControlsLoadedFromElsewhere(DWORD processId, const std::vector<std::wstring>& plantedFolders) {
    const std::vector<std::wstring> modules = ModulesOf(processId);
    bool controls = false;
    for (const std::wstring& module : modules) {
        const size_t slash = module.rfind(L'\\');
        const std::wstring folder = module.substr(0, slash);
        const std::wstring name = module.substr(slash + 1);
        if (name == L"comctl32.dll") controls = true;
        for (const wchar_t* planted : kPlantedNames) {
            if (name != std::wstring(planted) + L".dll") continue;
            for (std::wstring plantedFolder : plantedFolders) {
                CharLowerBuffW(plantedFolder.data(), static_cast<DWORD>(plantedFolder.size()));
                EXPECT_NE(folder, plantedFolder) << "loaded a planted copy: " << NarrowUtf8(module);
            }
        }
    }
    EXPECT_TRUE(controls) << "comctl32.dll is not loaded; " << modules.size() << " modules";
}

bool Contains(const std::vector<std::string>& loaded, const std::string& start) {
    for (const std::string& entry : loaded) {
        if (entry.rfind(start, 0) == 0) return true;
    }
    return false;
}

// Without this the checks below could pass because Wine ignored the planted
// copies: a program that imports comctl32 and msimg32 through its import
// table does pick them up from its own folder.
TEST(DllPlanting, APlainImportTablePicksUpPlantedCopies) {
    ScratchFolder folder(L"plantw");
    Plant(folder.Path());
    const std::wstring witness = folder / L"planting_witness.exe";
    ASSERT_TRUE(CopyFileW((BuildDir() + L"\\tests\\planting_witness.exe").c_str(), witness.c_str(), FALSE));

    NativeFirstLoadOrder order(L"planting_witness.exe");
    driver::RunOptions options;
    options.TimeoutMs = 30000;
    driver::RunResult run = driver::RunAnswering(L"\"" + witness + L"\"", options);
    ASSERT_TRUE(run.Started);
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 0u);

    const std::vector<std::string> loaded = LoadedPlants(folder.Path());
    for (const char* name : {"comctl32.dll", "msimg32.dll"}) {
        EXPECT_TRUE(Contains(loaded, name)) << name << " was not picked up";
    }
}

// The quickest road: no Setup.ini, refused with a box after the common
// controls, the rich edit control and the resource library are loaded.
TEST(DllPlanting, NothingPlantedIsLoadedOnTheRefusalRoad) {
    StartupMedium medium;
    ScratchFolder current(L"plantc");
    Plant(medium.Folder());
    Plant(current.Path());

    NativeFirstLoadOrder order(L"Setup.exe");
    driver::RunOptions options;
    options.Start.WorkingFolder = current.Path();
    options.OnMessageBox = [&](const driver::MessageBoxInfo& box) {
        DWORD processId = 0;
        GetWindowThreadProcessId(box.Window, &processId);
        ExpectControlsLoadedFromElsewhere(processId, {medium.Folder(), current.Path()});
    };
    driver::RunResult run = medium.Run(L"", options);
    ASSERT_TRUE(run.Exited);
    ASSERT_EQ(run.Boxes.size(), 1u);
    EXPECT_EQ(run.Boxes[0].Text, kNoSetupIniText);

    EXPECT_EQ(LoadedPlants(medium.Folder()), std::vector<std::string>{});
    EXPECT_EQ(LoadedPlants(current.Path()), std::vector<std::string>{});
}

// A page of the wizard shown, every control hovered (the buttons ask for
// mouse-leave notices), then cancelled through to the error page.
TEST(DllPlanting, NothingPlantedIsLoadedByTheWizard) {
    using namespace wizard_e2e;
    WizardMedium medium;
    ScratchFolder current(L"plantc");
    Plant(medium.Folder());
    Plant(current.Path());

    NativeFirstLoadOrder order(L"Setup.exe");
    WizardRun run(medium.SetupCommand(), current.Path());
    ASSERT_TRUE(run.Started());
    HWND welcome = run.WaitPage(kWelcome);
    ASSERT_TRUE(welcome) << "no Welcome page";
    for (HWND child = GetWindow(welcome, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(child, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2), SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    ExpectControlsLoadedFromElsewhere(run.Process().Id(), {medium.Folder(), current.Path()});
    driver::ClickButton(welcome, IDCANCEL);
    HWND error = run.WaitPage(kError);
    ASSERT_TRUE(error) << "no error page after Cancel";
    driver::ClickButton(error, IDC_NEXT);
    ASSERT_TRUE(run.WaitExit(20000));

    EXPECT_EQ(LoadedPlants(medium.Folder()), std::vector<std::string>{});
    EXPECT_EQ(LoadedPlants(current.Path()), std::vector<std::string>{});
}

}  // namespace
