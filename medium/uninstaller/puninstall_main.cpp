// PUninstall.exe, the uninstaller of the sample medium. The setup starts it
// from a folder of its own under the temporary folder ("PUninstall.<16 hex
// digits>") with install.log and IntallerRes.dll beside it, as
// `PUninstall.exe /norestart TARGETDIR="<folder>"` (removal; "/quiet" added
// when unattended) or `PUninstall.exe /quiet /norestart TARGETDIR="<folder>"`
// (rollback of a failed installation). It removes only the installation that
// HKEY_LOCAL_MACHINE registers (registered_installation.h): TARGETDIR must name
// that folder, and without TARGETDIR (an older setup) it takes that folder.
// With "/quiet" it shows nothing; without it, a small window while it works
// and a final message. It never restarts the machine ("/norestart" is the
// only way it works) and never waits on another program without a limit.
//
// While it runs it holds the setup's single-instance mutex (Text::MutexName of
// the library beside it), so no setup can start beside it.
//
// Exit codes: 0 everything removed; 1 something could not be removed or a
// record was skipped (each named in the final message); 2 no install.log
// beside the uninstaller, nothing done; 3 TARGETDIR is not the registered
// installation, or none is registered, nothing done.
#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "medium/common/standin.h"
#include "medium/uninstaller/install_log_records.h"
#include "medium/uninstaller/product_ownership.h"
#include "medium/uninstaller/registered_installation.h"
#include "medium/uninstaller/removal.h"
#include "medium/uninstaller/temporary_copy.h"
#include "texts/local_texts.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr int kRemoved = 0;
constexpr int kLeftovers = 1;
constexpr int kNoLog = 2;
constexpr int kNotRegistered = 3;
constexpr DWORD kMutexWaitMs = 30000;

std::wstring ProductName(HMODULE resources) {
    wchar_t text[260] = {};
    if (resources && LoadStringW(resources, Text::ProductName.Id, text, 260) > 0) return text;
    return L"Pelmora 2016";
}

// The setup's single-instance mutex (Text::MutexName). Held while the uninstaller
// works, so that a setup started meanwhile (a reinstall right after the
// removal) is refused with "another instance" instead of installing files that
// this run then deletes. The setup gives up ownership before it starts us and
// keeps its handle until we own the mutex (or, when it waits for us, until we
// end); the wait here is bounded in case some other program holds it.
unique_handle TakeSetupMutex(HMODULE resources) {
    wchar_t text[260] = {};
    std::wstring name = L"Pelmora2016";
    if (resources && LoadStringW(resources, Text::MutexName.Id, text, 260) > 0) name = text;
    unique_handle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (mutex) WaitForSingleObject(mutex.get(), kMutexWaitMs);
    return mutex;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) return 0;  // removal cannot be stopped half way
    return DefWindowProcW(window, message, wParam, lParam);
}

// The small window of an interactive removal: what it is and what it is doing.
class ProgressWindow {
public:
    ProgressWindow(HINSTANCE instance, const std::wstring& product) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));  // IDC_WAIT
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = L"PelmoraSampleUninstaller";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, windowClass.lpszClassName, (product + L" - Uninstall").c_str(),
                                   WS_OVERLAPPED | WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT, 520, 150, nullptr,
                                   nullptr, instance, nullptr);
        if (!m_window) return;
        CreateWindowExW(0, L"STATIC",
                        (L"Removing " + product + L" (uninstaller of the sample medium)...").c_str(),
                        WS_CHILD | WS_VISIBLE, 16, 16, 480, 20, m_window, nullptr, instance, nullptr);
        m_status = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_PATHELLIPSIS, 16, 48, 480, 20,
                                   m_window, nullptr, instance, nullptr);
        ShowWindow(m_window, SW_SHOWNORMAL);
        UpdateWindow(m_window);
        Pump();
    }
    ~ProgressWindow() {
        if (m_window) DestroyWindow(m_window);
    }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND Handle() const { return m_window; }
    void Show(const std::wstring& text) {
        if (m_status) SetWindowTextW(m_status, text.c_str());
        Pump();
    }

private:
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    HWND m_window = nullptr;
    HWND m_status = nullptr;
};

// What the final message lists: at most this many of each kind, then how
// many more there are (a log can hold any number of records).
constexpr size_t kListedItems = 20;

std::wstring ItemList(const std::vector<std::wstring>& items) {
    std::wstring list;
    for (size_t i = 0; i < items.size() && i < kListedItems; ++i) list += L"\r\n" + items[i];
    if (items.size() > kListedItems)
        list += L"\r\n... and " + std::to_wstring(items.size() - kListedItems) + L" more";
    return list;
}

std::wstring FinalMessage(const std::wstring& product, const RemovalReport& report) {
    if (report.Leftovers.empty() && report.Skipped.empty() && report.Kept.empty())
        return product + L" has been removed from this computer.";
    std::wstring message;
    if (!report.Leftovers.empty()) {
        message = product + L" has been removed, but these items could not be removed:\r\n" + ItemList(report.Leftovers);
    } else {
        message = product + L" has been removed.";
    }
    if (!report.Skipped.empty())
        message += L"\r\n\r\nThese records of install.log or packages.manifest were skipped: they name what is not " +
                   product + L"'s, and nothing was changed there:\r\n" + ItemList(report.Skipped);
    if (!report.Kept.empty())
        message += L"\r\n\r\nThese folders were kept: they hold files that the installation did not put there:\r\n" +
                   ItemList(report.Kept);
    return message;
}

std::wstring RefusalMessage(const std::wstring& product, const TargetChoice& choice,
                            const std::vector<std::wstring>& targetDirs, const Registration& registration) {
    const std::wstring nothing = L"\r\nNothing was removed.";
    switch (choice.Outcome) {
    case TargetOutcome::NothingRegistered:
        return L"No installation of " + product + L" is registered on this computer." + nothing;
    case TargetOutcome::Ambiguous:
        return product + L" is registered in more than one folder, and the command line names none of them." +
               nothing;
    default:
        break;
    }
    std::vector<std::wstring> folders;
    if (!registration.SetupRecordPath.empty()) folders.push_back(registration.SetupRecordPath);
    for (const std::wstring& location : registration.EntryLocations) {
        bool known = false;
        for (const std::wstring& folder : folders) known = known || SameFolder(folder, location);
        if (!known) folders.push_back(location);
    }
    std::wstring registered;
    for (const std::wstring& folder : folders) registered += (registered.empty() ? L"" : L", ") + folder;
    if (targetDirs.size() > 1) {
        std::wstring named;
        for (const std::wstring& folder : targetDirs) named += (named.empty() ? L"" : L", ") + folder;
        return L"The command line names more than one folder (" + named + L")." + nothing;
    }
    return targetDirs.front() + L" is not the folder in which " + product + L" is installed (" + registered + L")." +
           nothing;
}

int Uninstall(HINSTANCE instance, const std::wstring& product, const std::wstring& folder,
              const std::vector<std::wstring>& targetDirs, bool quiet) {
    std::string log;
    if (!standin::ReadWholeFile(folder + L"\\" + standin::kInstallLogName, log)) {
        if (!quiet)
            MessageBoxW(nullptr,
                        (L"The installation record install.log was not found in " + folder +
                         L".\r\nNothing was removed.").c_str(),
                        product.c_str(), MB_OK | MB_ICONERROR);
        return kNoLog;
    }
    const Registration registration = ReadRegistration(product);
    const TargetChoice choice = ChooseTarget(registration, targetDirs);
    if (choice.Outcome != TargetOutcome::Taken) {
        if (!quiet)
            MessageBoxW(nullptr, RefusalMessage(product, choice, targetDirs, registration).c_str(), product.c_str(),
                        MB_OK | MB_ICONERROR);
        return kNotRegistered;
    }

    const InstallLogRecords records = ParseInstallLog(log);
    const ProductAreas areas = FindProductAreas(product, choice.Folder);
    if (quiet) {
        const RemovalReport report = RemoveInstallation(records, areas, {});
        return report.Leftovers.empty() && report.Skipped.empty() ? kRemoved : kLeftovers;
    }
    ProgressWindow window(instance, product);
    const RemovalReport report =
        RemoveInstallation(records, areas, [&window](const std::wstring& what) { window.Show(what); });
    const bool complete = report.Leftovers.empty() && report.Skipped.empty();
    MessageBoxW(window.Handle(), FinalMessage(product, report).c_str(), product.c_str(),
                MB_OK | (complete ? MB_ICONINFORMATION : MB_ICONWARNING));
    return complete ? kRemoved : kLeftovers;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    bool quiet = false;
    std::vector<std::wstring> targetDirs;
    for (const std::wstring& argument : standin::Arguments()) {
        std::wstring lower = standin::Lower(argument);
        if (lower == L"/quiet" || lower == L"-quiet" || lower == L"/q") quiet = true;
        if (lower.rfind(L"targetdir=", 0) == 0) targetDirs.push_back(argument.substr(10));
    }

    const std::wstring folder = standin::OwnFolder();
    // A run that is killed must not leave the folder that removal made for it.
    const bool ownCopy = IsRemovalCopyFolder(folder);
    if (ownCopy) ScheduleDeletionAtRestart(folder);
    unique_hmodule resources(LoadLibraryExW((folder + L"\\IntallerRes.dll").c_str(), nullptr,
                                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    const std::wstring product = ProductName(resources.get());
    const unique_handle setupMutex = TakeSetupMutex(resources.get());
    const int exitCode = Uninstall(instance, product, folder, targetDirs, quiet);

    // The copies that removal made for this run are not needed any more.
    if (ownCopy) {
        resources.reset();
        WithdrawDeletionAtRestart(folder);
        DeleteRemovalCopy(folder);
    }
    return exitCode;
}
