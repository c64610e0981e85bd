/*
 * Helpers for the engine tests. A background thread answers this process's dialog boxes and
 * records what they said. A message-only window collects the engine's install notices while the
 * test pumps its queue. A recorder log is found through an environment variable and parsed into
 * runs. A fixture medium fills a setup folder with copies of the recorder program, and registry
 * and shortcut helpers set up or remove a product's registration.
 */
#include "tests/engine/engine_test_support.h"

#include "app/uninstall_entry.h"

#include <algorithm>
#include <sstream>

#include <shlobj.h>

#include "engine/install_messages.h"

std::wstring FixtureDir() { return BuildDir() + L"\\tests\\fixtures"; }
std::wstring FixturePath(const std::wstring& name) { return FixtureDir() + L"\\" + name; }

// Converts in two passes: the first call only measures the wide length and the second fills a
// string of that size. Empty input returns early, because a zero-length source makes
// MultiByteToWideChar fail and return 0.
std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return L"";
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// --- BoxWatcher -------------------------------------------------------------

namespace {

// Text longer than the 4096-character buffer is cut off; an unreadable window gives an empty
// string.
std::wstring WindowText(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return text;
}

// Class names longer than 63 characters are cut off, which is enough for "#32770", "Static" and
// "Button".
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// What one enumeration of a box's children finds: the longest Static text, taken as the message,
// and the id of the first visible button, used to answer the box.
struct BoxParts {
    std::wstring Text;
    int FirstButton = 0;
};

BOOL CALLBACK CollectParts(HWND child, LPARAM parameter) {
    auto* parts = reinterpret_cast<BoxParts*>(parameter);
    std::wstring kind = ClassOf(child);
    if (_wcsicmp(kind.c_str(), L"Static") == 0) {
        std::wstring text = WindowText(child);
        // Only a longer text replaces the one kept, so the message wins over shorter statics
        // whatever their order.
        if (text.size() > parts->Text.size()) parts->Text = text;
    } else if (_wcsicmp(kind.c_str(), L"Button") == 0 && parts->FirstButton == 0 && IsWindowVisible(child)) {
        parts->FirstButton = GetDlgCtrlID(child);
    }
    return TRUE;
}

// Input and output of CollectBoxes: the process to match, and the windows found for it.
struct Candidates {
    DWORD Process;
    std::vector<HWND> Windows;
};

BOOL CALLBACK CollectBoxes(HWND window, LPARAM parameter) {
    auto* candidates = reinterpret_cast<Candidates*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only visible top-level windows of the dialog class that belong to this process are
    // collected, so other programs' boxes are never touched.
    if (process == candidates->Process && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
        candidates->Windows.push_back(window);
    }
    return TRUE;
}

}  // namespace

// The watch thread starts as soon as the object is built and runs until the destructor stops it.
BoxWatcher::BoxWatcher() : m_thread([this] { Watch(); }) {}

// m_stop must be set before join, because Watch only leaves its loop when it sees the flag.
// Destruction can therefore wait about one 40 ms sleep plus one scan.
BoxWatcher::~BoxWatcher() {
    m_stop = true;
    m_thread.join();
}

// Returns a copy under the lock, so the test can read it while the thread keeps appending.
std::vector<SeenBox> BoxWatcher::Boxes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes;
}

void BoxWatcher::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boxes.clear();
}

// Every 40 ms the loop prunes dead handles, scans the top-level windows, and answers each new box
// once.
void BoxWatcher::Watch() {
    while (!m_stop) {
        Sleep(40);
        {
            // A closed box's handle may be given to a later window.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answered.erase(std::remove_if(m_answered.begin(), m_answered.end(), [](HWND h) { return !IsWindow(h); }),
                             m_answered.end());
        }
        Candidates candidates{GetCurrentProcessId(), {}};
        EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&candidates));
        for (HWND box : candidates.Windows) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (std::find(m_answered.begin(), m_answered.end(), box) != m_answered.end()) continue;
            }
            BoxParts parts;
            EnumChildWindows(box, CollectParts, reinterpret_cast<LPARAM>(&parts));
            // A box whose buttons do not exist yet is skipped; it is not marked as answered, so a
            // later pass picks it up.
            if (parts.FirstButton == 0) continue;  // not ready yet
            SeenBox seen{WindowText(box), parts.Text, (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0};
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_boxes.push_back(seen);
                // The handle is remembered before the click is posted. This keeps a box that is
                // still closing from being recorded and answered twice.
                m_answered.push_back(box);
            }
            // Posts rather than sends the first button's click, so the watcher never blocks on the
            // box's own thread. The box is answered with whatever button comes first, such as OK
            // or Yes.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(parts.FirstButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, parts.FirstButton)));
        }
    }
}

// --- NoticeCollector --------------------------------------------------------

NoticeCollector::NoticeCollector() {
    // The window class is registered once per process by the static initialiser; later collectors
    // reuse it.
    static const wchar_t* kClass = L"EngineTestNoticeCollector";
    static ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &NoticeCollector::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClass;
        return RegisterClassW(&windowClass);
    }();
    (void)atom;
    // HWND_MESSAGE makes a message-only window: it is never shown and receives only messages sent
    // or posted to it.
    m_window = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    // The pointer is stored only after creation. Messages that arrive during CreateWindowExW find
    // a null pointer and fall through to DefWindowProcW.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NoticeCollector::~NoticeCollector() {
    if (m_window) DestroyWindow(m_window);
}

LRESULT CALLBACK NoticeCollector::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<NoticeCollector*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Every message numbered from WM_INSTALL_STARTED through WM_PACKAGE_FINISHED, inclusive, is
    // recorded in arrival order.
    if (self && message >= WM_INSTALL_STARTED && message <= WM_PACKAGE_FINISHED) {
        self->m_notices.push_back(message);
        // Only the wParam of the most recent INSTALL_FINISHED is kept.
        if (message == WM_INSTALL_FINISHED) self->m_finishedWParam = wParam;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Dispatches messages on the calling thread until the notice last has been recorded or the time
// runs out. With last set to 0, it pumps for the whole period. The unsigned tick subtraction stays
// correct across a GetTickCount wraparound.
void NoticeCollector::PumpUntil(UINT last, DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (last && std::find(m_notices.begin(), m_notices.end(), last) != m_notices.end()) return;
        // Sleeps up to 50 ms or until input arrives, instead of spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

// A single pass over what is queued now; it does not wait for more.
void NoticeCollector::Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int NoticeCollector::Count(UINT message) const {
    return static_cast<int>(std::count(m_notices.begin(), m_notices.end(), message));
}

// Names are joined with single spaces, and unknown messages appear as numbers. For example,
// {WM_INSTALL_STARTED, 1234} gives "INSTALL_STARTED 1234".
std::wstring NoticeNames(const std::vector<UINT>& notices) {
    std::wstring names;
    for (UINT notice : notices) {
        if (!names.empty()) names += L" ";
        switch (notice) {
        case WM_INSTALL_STARTED: names += L"INSTALL_STARTED"; break;
        case WM_INSTALL_FINISHED: names += L"INSTALL_FINISHED"; break;
        case WM_INSTALL_FAILED: names += L"INSTALL_FAILED"; break;
        case WM_PACKAGE_STARTED: names += L"PACKAGE_STARTED"; break;
        case WM_PACKAGE_FINISHED: names += L"PACKAGE_FINISHED"; break;
        default: names += std::to_wstring(notice); break;
        }
    }
    return names;
}

// --- RecorderLog ------------------------------------------------------------

RecorderLog::RecorderLog(const std::wstring& path) : m_path(path) {
    // An old log is deleted so Runs sees only runs from this scope. The variable is set in this
    // process, so only children started afterwards inherit it.
    DeleteFileW(m_path.c_str());
    SetEnvironmentVariableW(L"RECORDER_LOG", m_path.c_str());
}

// A null value removes the variable rather than setting it to empty.
RecorderLog::~RecorderLog() { SetEnvironmentVariableW(L"RECORDER_LOG", nullptr); }

// Each line holds the command line up to the first tab and the folder up to the next tab. For
// example, "a.exe /q\tC:\\x\tmore" gives CommandLine "a.exe /q" and Folder "C:\\x". A line without
// a tab leaves Folder empty.
std::vector<RecordedRun> RecorderLog::Runs() const {
    std::vector<RecordedRun> runs;
    std::wstring all = FromUtf8(ReadFileBytes(m_path));
    std::wstringstream lines(all);
    std::wstring line;
    while (std::getline(lines, line)) {
        size_t tab = line.find(L'\t');
        RecordedRun run;
        run.CommandLine = line.substr(0, tab);
        if (tab != std::wstring::npos) {
            std::wstring rest = line.substr(tab + 1);
            run.Folder = rest.substr(0, rest.find(L'\t'));
        }
        runs.push_back(run);
    }
    return runs;
}

std::vector<std::wstring> RecorderLog::CommandLines() const {
    std::vector<std::wstring> lines;
    for (const RecordedRun& run : Runs()) lines.push_back(run.CommandLine);
    return lines;
}

// Rereads and reparses the whole log every 50 ms until at least count runs appear; it returns
// false once the time limit has passed.
bool RecorderLog::WaitForRuns(size_t count, DWORD milliseconds) const {
    DWORD start = GetTickCount();
    for (;;) {
        if (Runs().size() >= count) return true;
        if (GetTickCount() - start > milliseconds) return false;
        Sleep(50);
    }
}

// --- FixtureMedium ----------------------------------------------------------

void FixtureMedium::Place(const std::wstring& fixture, const std::wstring& path) {
    // Overwrites an existing file, since FALSE means do not fail if the target exists. A failed
    // copy is not reported.
    CopyFileW(FixturePath(fixture).c_str(), path.c_str(), FALSE);
}

// The code is written as decimal text to a file named after the program plus ".exit"; for example,
// SetExitCode(L"x.exe", 3) writes "3" to "x.exe.exit".
void FixtureMedium::SetExitCode(const std::wstring& program, int code) {
    WriteFileBytes(program + L".exit", std::to_string(code));
}

// Writes only the install location, in the 32-bit registry view. If the key cannot be created, the
// constructor returns quietly and the destructor still tries the delete.
RegisteredScope::RegisteredScope(const ProductInfo& product, const std::wstring& folder)
    : m_key(UninstallKeyPath(product)) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, m_key.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, kEntryInstallLocation, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

RegisteredScope::~RegisteredScope() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, m_key.c_str(), KEY_WOW64_32KEY, 0); }

// Every program the sequence may run is a copy of the recorder, so each run lands in the recorder
// log. The two msxml packages are copies of the same fixture msi.
FixtureMedium::FixtureMedium() {
    CreateDirectoryW((Folder() + L"\\Msi").c_str(), nullptr);
    CreateDirectoryW((Folder() + L"\\files").c_str(), nullptr);
    for (const wchar_t* name : {L"WindowsInstaller-KB893803-v2-x86.exe", L"vcredist_x86_10.exe", L"vcredist_x64_10.exe"}) {
        Place(L"recorder.exe", Msi(name));
    }
    Place(L"fixture_ok.msi", Msi(L"msxml6.msi"));
    Place(L"fixture_ok.msi", Msi(L"msxml6_x64.msi"));
    for (const wchar_t* name : {L"pelm_global.exe", L"pelm_local.exe", L"pelm_help.exe", L"pelm_encryption.exe",
                                L"WriteRegister.exe", L"WriteRegister_x64.exe"}) {
        Place(L"recorder.exe", Files(name));
    }
    // The setup's own files are only copied, never run, by the sequence.
    WriteFileBytes(Folder() + L"\\Setup.exe", "setup program");
    WriteFileBytes(Folder() + L"\\IntallerRes.dll", "resource library");
    // Declares two packages, with only the first checked.
    WriteFileBytes(Folder() + L"\\Setup.ini", "[SETUP]\r\nWOW64=0\r\n[packnum]\r\ncount=2\r\n[sub1]\r\ncheck=1\r\n[sub2]\r\ncheck=0\r\n");
    Place(L"recorder.exe", Folder() + L"\\PUninstall.exe");
}

// Returns the text after each "\r\r\n" up to the next one, decoded with the ANSI code page.
// Anything before the first separator is dropped. For example, "head\r\r\nA\r\r\nB" gives {"A",
// "B"}, and a file without a separator gives none.
std::vector<std::wstring> LogRecords(const std::wstring& path) {
    std::string bytes = ReadFileBytes(path);
    std::vector<std::wstring> records;
    const std::string separator = "\r\r\n";
    size_t at = bytes.find(separator);
    while (at != std::string::npos) {
        size_t next = bytes.find(separator, at + separator.size());
        std::string record = bytes.substr(at + separator.size(),
                                          next == std::string::npos ? std::string::npos : next - at - separator.size());
        int size = MultiByteToWideChar(CP_ACP, 0, record.data(), static_cast<int>(record.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(size), L'\0');
        MultiByteToWideChar(CP_ACP, 0, record.data(), static_cast<int>(record.size()), wide.data(), size);
        records.push_back(wide);
        at = next;
    }
    return records;
}

// --- Requests ---------------------------------------------------------------

ProductInfo TestProduct(const std::wstring& name, const std::wstring& company) {
    // Fixed values, so tests differ only in the name and company they pass.
    ProductInfo product;
    product.ProductName = name;
    product.CompanyName = company;
    product.Version = L"16.0";
    product.Language = L"zh_CN";
    product.LanguageLower = L"zh_cn";
    product.LanguageId = L"2052";
    product.Is64BitPackage = 0;
    return product;
}

// Is64BitSystem is set to true whatever machine runs the test, with Num 1 and Classic 0.
InstallRequest TestRequest(InstallRoad road, InstallMode mode, const ProductInfo& product,
                           const std::wstring& setupFolder, const std::wstring& target) {
    InstallRequest request;
    request.Road = road;
    request.Mode = mode;
    request.SetupFolder = setupFolder;
    request.TargetDir = target;
    request.Product = product;
    request.Is64BitSystem = true;
    request.Num = 1;
    request.Classic = 0;
    return request;
}

// The 32-bit Common Files folder, with the Orvanti folder name appended.
std::wstring CommonOrvantiFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES_COMMONX86, nullptr, SHGFP_TYPE_CURRENT, path);
    return std::wstring(path) + L"\\Orvanti";
}

// Deletes the uninstall key, the common desktop shortcut named after the product, and the Start
// menu folder named after the company. Each removal's failure is ignored, so this can run when
// nothing is registered.
void RemoveRegistration(const ProductInfo& product) {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(product).c_str(), KEY_WOW64_32KEY, 0);
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path);
    DeleteFileW((std::wstring(path) + L"\\" + product.ProductName + L".lnk").c_str());
    SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path);
    RemoveTree(std::wstring(path) + L"\\" + product.CompanyName);
}
