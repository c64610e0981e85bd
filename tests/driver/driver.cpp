/*
 * Drives other programs and their windows for the tests. Window and control text is read and set
 * through SendMessageTimeoutW, so a hung target cannot block the driver. Message boxes are
 * recognised by their text control and answered by posting button clicks. Process owns the handles
 * of a started program, polls every kPollMs for its windows or its end, and saves wait diagnostics
 * when a wait gives up. ProcessTree finds descendants through parent links limited by creation
 * time. InProcessBoxAnswerer answers this process's own boxes from a thread, and RunAnswering
 * answers a program's boxes until it exits or times out, then kills its tree.
 */
#include "tests/driver/driver.h"

#include <tlhelp32.h>

#include "tests/driver/diagnostics.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <set>
#include <utility>

namespace driver {

namespace {

// Every polling loop sleeps this long between looks.
constexpr DWORD kPollMs = 50;
// A window of a hung program must not hang the driver.
constexpr UINT kSendTimeoutMs = 2000;

// Tick counts are unsigned, so Now() - start still gives the elapsed time when the counter wraps.
DWORD Now() { return GetTickCount(); }

struct EnumContext {
    std::set<DWORD> Ids;
    // Found keeps EnumWindows order, topmost first.
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* context = reinterpret_cast<EnumContext*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Only visible top-level windows of the listed processes are collected.
    if (context->Ids.count(owner) && IsWindowVisible(window)) context->Found.push_back(window);
    return TRUE;
}

BOOL CALLBACK FindMessageText(HWND child, LPARAM param) {
    // A message box is recognised by a Static child whose id is 0xFFFF; the first one found stops
    // the enumeration.
    if (GetDlgCtrlID(child) == 0xFFFF && ClassName(child) == L"Static") {
        *reinterpret_cast<HWND*>(param) = child;
        return FALSE;
    }
    return TRUE;
}

// Copies this process's environment, removes every entry whose name matches an extra one
// regardless of case, then appends the extras and ends the block with a second null. For example,
// extra "path=C:\x" replaces "Path=...". Searching for '=' from index 1 gives entries like
// "=C:=C:\x" the name "=C:".
std::wstring EnvironmentBlock(const std::vector<std::wstring>& extra) {
    std::vector<std::wstring> entries;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1) entries.emplace_back(p);
        FreeEnvironmentStringsW(block);
    }
    auto nameOf = [](const std::wstring& entry) {
        size_t equals = entry.find(L'=', 1);  // "=C:=C:\x" entries start with "="
        std::wstring name = entry.substr(0, equals);
        for (auto& ch : name) ch = static_cast<wchar_t>(std::towupper(ch));
        return name;
    };
    for (const std::wstring& add : extra) {
        std::wstring name = nameOf(add);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::wstring& e) { return nameOf(e) == name; }),
                      entries.end());
        entries.push_back(add);
    }
    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

void WriteLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    // Low byte first: 54 written as 4 bytes is 36 00 00 00 in hex.
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// --- Windows ----------------------------------------------------------------

std::wstring WindowText(HWND window) {
    // The length comes from WM_GETTEXTLENGTH. If that message fails or times out, GetWindowTextW
    // reads at most 1024 characters instead.
    if (!window) return {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) {
        wchar_t buffer[1024] = {};
        GetWindowTextW(window, buffer, 1024);
        return buffer;
    }
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        kSendTimeoutMs, &copied);
    // The buffer has room for the terminator; the result keeps the shorter of the copied count and
    // the text up to the first null.
    text.resize(std::min<size_t>(static_cast<size_t>(copied), wcslen(text.c_str())));
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

bool IsMessageBox(HWND window) {
    if (!window || ClassName(window) != L"#32770") return false;
    HWND text = nullptr;
    EnumChildWindows(window, FindMessageText, reinterpret_cast<LPARAM>(&text));
    return text != nullptr;
}

MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    info.Window = box;
    info.Caption = WindowText(box);
    HWND text = nullptr;
    EnumChildWindows(box, FindMessageText, reinterpret_cast<LPARAM>(&text));
    info.Text = WindowText(text);
    return info;
}

static BOOL CALLBACK FindDefPushButton(HWND child, LPARAM param) {
    if (ClassName(child) == L"Button" && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        *reinterpret_cast<int*>(param) = GetDlgCtrlID(child);
        return FALSE;
    }
    return TRUE;
}

// Returns 0 when neither DM_GETDEFID nor a BS_DEFPUSHBUTTON child gives a button.
int DefaultButton(HWND dialog) {
    // DM_GETDEFID can name an id the dialog does not have (Wine answers IDOK
    // for a Yes/No box), so only an existing button is taken from it.
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(dialog, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result) &&
        HIWORD(result) == DC_HASDEFID && GetDlgItem(dialog, LOWORD(result))) {
        return LOWORD(result);
    }
    int id = 0;
    EnumChildWindows(dialog, FindDefPushButton, reinterpret_cast<LPARAM>(&id));
    return id;
}

bool AnswerDialog(HWND dialog, int buttonId) {
    // Posts the click notification the button itself would send and returns at once. It is false
    // only when no such button exists or the post fails; whether the dialog acts is not checked.
    HWND button = GetDlgItem(dialog, buttonId);
    if (!button) return false;
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button)) !=
           FALSE;
}

HWND FindControl(HWND dialog, int id) { return dialog ? GetDlgItem(dialog, id) : nullptr; }

std::wstring ControlText(HWND dialog, int id) { return WindowText(FindControl(dialog, id)); }

bool IsControlVisible(HWND dialog, int id) {
    HWND control = FindControl(dialog, id);
    return control && IsWindowVisible(control);
}

bool IsControlEnabled(HWND dialog, int id) {
    HWND control = FindControl(dialog, id);
    return control && IsWindowEnabled(control);
}

bool SetControlText(HWND dialog, int id, const std::wstring& text) {
    HWND control = FindControl(dialog, id);
    if (!control) return false;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                               kSendTimeoutMs, &result) != 0;
}

// The click is posted whether or not the button is enabled.
bool ClickButton(HWND dialog, int id) { return AnswerDialog(dialog, id); }

bool IsButtonChecked(HWND dialog, int id) {
    HWND control = FindControl(dialog, id);
    DWORD_PTR result = 0;
    if (!control || !SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        return false;
    // A missing control, a timeout or an indeterminate state all read as not checked.
    return result == BST_CHECKED;
}

// SC_CLOSE goes through the window's system-menu handling, like the title-bar close; PostClose
// sends WM_CLOSE directly.
void CloseWindowLikeUser(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void PostClose(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

bool SaveScreenshot(HWND window, const std::wstring& bmpPath) {
    RECT rect{};
    if (window) {
        if (!GetWindowRect(window, &rect)) return false;
    } else {
        // Without a window the primary screen is used. With one, its rectangle is copied from the
        // screen, so anything covering it shows too.
        rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // The bitmap is deselected before GetDIBits reads it.
    SelectObject(memory, old);

    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as .bmp files store rows
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Each 24-bit row is padded to a multiple of 4 bytes: width 101 gives 303 bytes, rounded to
    // 304.
    uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<char> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
    int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                         reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The check comes after the GDI objects are released, so a failed read leaks nothing.
    if (rows != height) return false;

    std::ofstream out(bmpPath.c_str(), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Pixels start after the 14-byte file header and the info header, at 54.
    uint32_t offset = 14 + sizeof(BITMAPINFOHEADER);
    out.put('B');
    out.put('M');
    WriteLittleEndian(out, offset + static_cast<uint32_t>(pixels.size()), 4);
    // The two reserved 16-bit fields, written as 4 zero bytes.
    WriteLittleEndian(out, 0, 4);
    WriteLittleEndian(out, offset, 4);
    header.biSizeImage = static_cast<DWORD>(pixels.size());
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

// --- Processes ----------------------------------------------------------------

Process::~Process() {
    // A process still running when its Process goes away is killed, so a test does not leave it
    // behind.
    if (Running()) Kill();
    Close();
}

// The source is left without handles, so its destructor neither kills nor closes anything.
Process::Process(Process&& other) noexcept
    : m_process(std::exchange(other.m_process, nullptr)),
      m_thread(std::exchange(other.m_thread, nullptr)),
      m_id(std::exchange(other.m_id, 0)),
      m_error(other.m_error),
      m_program(std::move(other.m_program)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The process this object held is killed and closed before it takes the other's.
        if (Running()) Kill();
        Close();
        m_process = std::exchange(other.m_process, nullptr);
        m_thread = std::exchange(other.m_thread, nullptr);
        m_id = std::exchange(other.m_id, 0);
        m_error = other.m_error;
        m_program = std::move(other.m_program);
    }
    return *this;
}

void Process::Close() {
    if (m_thread) CloseHandle(m_thread);
    if (m_process) CloseHandle(m_process);
    m_thread = m_process = nullptr;
}

Process Process::Start(const std::wstring& commandLine, const std::wstring& workingFolder) {
    StartOptions options;
    options.WorkingFolder = workingFolder;
    return Start(commandLine, options);
}

namespace {
// The file name of the program a command line starts.
std::wstring ProgramOf(const std::wstring& commandLine) {
    // `"C:\a b\setup.exe" /S` gives setup.exe, and `C:\t\x.exe /q` gives x.exe.
    std::wstring program;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        program = commandLine.substr(1, commandLine.find(L'"', 1) - 1);
    } else {
        program = commandLine.substr(0, commandLine.find(L' '));
    }
    return program.substr(program.find_last_of(L"\\/") + 1);
}

// The LOG= file of a command line, as a full path.
std::wstring LogPathOf(const std::wstring& commandLine, const std::wstring& workingFolder) {
    const std::wstring log = LogFileOf(commandLine);
    if (log.empty()) return log;
    wchar_t full[MAX_PATH * 2];
    // A relative log is joined to the working folder, while a drive path or UNC path is kept as
    // is. GetFullPathNameW then resolves "..", and the current folder when there is no working
    // folder; if the result is too long, the joined path is returned.
    const std::wstring base = workingFolder.empty() || (log.size() > 1 && log[1] == L':') || log.starts_with(L"\\\\")
                                  ? log
                                  : workingFolder + L"\\" + log;
    const DWORD length = GetFullPathNameW(base.c_str(), MAX_PATH * 2, full, nullptr);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(full) : base;
}
}  // namespace

Process Process::Start(const std::wstring& commandLine, const StartOptions& options) {
    Process result;
    // The log is noted before starting, so any wait that gives up later copies it.
    result.m_program = ProgramOf(commandLine);
    NoteLogFile(LogPathOf(commandLine, options.WorkingFolder));
    // CreateProcessW may write into the command-line buffer, so it gets a copy that is restored
    // before each retry.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    std::wstring environment;
    // With no extras the environment argument is null and the child inherits this process's
    // environment.
    if (!options.ExtraEnvironment.empty()) environment = EnvironmentBlock(options.ExtraEnvironment);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // Wine now and then loses a new process before its first instruction and
    // reports an internal error; the program did not run, so it is started again.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                           environment.empty() ? nullptr : environment.data(),
                           options.WorkingFolder.empty() ? nullptr : options.WorkingFolder.c_str(), &startup, &info)) {
            break;
        }
        result.m_error = GetLastError();
        // At most 3 attempts, 500 ms apart, and only for ERROR_INTERNAL_ERROR. On failure m_error
        // keeps the last error and no handles are set.
        if (result.m_error != ERROR_INTERNAL_ERROR || attempt == 3) return result;
        Sleep(500);
        std::copy(commandLine.begin(), commandLine.end(), line.begin());
    }
    result.m_error = 0;
    result.m_process = info.hProcess;
    result.m_thread = info.hThread;
    result.m_id = info.dwProcessId;
    return result;
}

// A zero-timeout wait: WAIT_TIMEOUT means the process has not ended.
bool Process::Running() const { return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

std::wstring Process::Name() const { return m_program + L" (process " + std::to_wstring(m_id) + L")"; }

bool Process::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!m_process) return false;
    // RunAnswering polls with a timeout of 0; as with any wait under kShortestReportedWaitMs, its
    // diagnostics save nothing.
    if (WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0) {
        SaveWaitDiagnostics(L"the end of " + Name(), timeoutMs);
        return false;
    }
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    if (exitCode) *exitCode = code;
    return true;
}

void Process::Kill() {
    if (!m_process) return;
    // The exit code is 1, and the wait lets it end for up to 5 seconds. The handles stay open
    // until Close.
    TerminateProcess(m_process, 1);
    WaitForSingleObject(m_process, 5000);
}

void Process::KillTree() {
    if (!m_process) return;
    // Descendants are terminated first, the root (at the front of the tree) last.
    for (DWORD id : ProcessTree(m_id, m_process)) {
        if (id == m_id) continue;
        if (HANDLE child = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(child, 1);
            WaitForSingleObject(child, 5000);
            CloseHandle(child);
        }
    }
    if (Running()) Kill();
}

namespace {
ULONGLONG CreationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!process || !GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    // The FILETIME halves are joined into one 64-bit value; 0 when the time cannot be read.
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// When a process was started; 0 when it cannot be opened (it has ended).
ULONGLONG CreationTime(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return 0;
    const ULONGLONG time = CreationTime(process);
    CloseHandle(process);
    return time;
}
}  // namespace

std::vector<DWORD> ProcessTree(DWORD rootId, HANDLE root) {
    // The tree is built breadth-first: each id in the list has its children appended, so the root
    // comes first and the list grows while it is scanned.
    std::vector<DWORD> tree{rootId};
    std::vector<std::pair<DWORD, DWORD>> links;  // child, parent
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        if (Process32FirstW(snapshot, &entry)) {
            do links.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
            while (Process32NextW(snapshot, &entry));
        }
        CloseHandle(snapshot);
    }
    // A recorded parent id may name a process that has ended and whose id has
    // gone to a new one (Wine reuses ids at once). Nothing started before the
    // root belongs to it: that keeps the prefix's services, whose first
    // process is long gone, out of every tree (and out of reach of a kill).
    const ULONGLONG rootCreated = root ? CreationTime(root) : CreationTime(rootId);
    for (size_t i = 0; i < tree.size(); ++i) {
        for (const auto& [child, parent] : links) {
            if (parent == tree[i] && child != rootId &&
                std::find(tree.begin(), tree.end(), child) == tree.end() &&
                CreationTime(child) >= rootCreated) {
                tree.push_back(child);
            }
        }
    }
    return tree;
}

std::vector<HWND> Process::Windows(bool descendants) const {
    EnumContext context;
    if (descendants) {
        // Only the listed processes' visible top-level windows are searched.
        for (DWORD id : ProcessTree(m_id, m_process)) context.Ids.insert(id);
    } else {
        context.Ids.insert(m_id);
    }
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&context));
    return context.Found;
}

HWND Process::WaitForWindowMatching(const std::function<bool(HWND)>& match, DWORD timeoutMs, bool descendants,
                                    const std::wstring& what) const {
    DWORD start = Now();
    for (;;) {
        for (HWND window : Windows(descendants)) {
            // The windows are checked before the exit, so a match that is up when the process ends
            // is still returned.
            if (match(window)) return window;
        }
        if (!Running()) {
            DWORD code = 0;
            GetExitCodeProcess(m_process, &code);
            // The full timeout is passed rather than the time spent, so an early end is reported
            // whenever the timeout is at least kShortestReportedWaitMs.
            SaveWaitDiagnostics(what + L" of " + Name() + L", which ended first with exit code " + std::to_wstring(code),
                                timeoutMs);
            return nullptr;
        }
        if (Now() - start >= timeoutMs) {
            SaveWaitDiagnostics(what + L" of " + Name(), timeoutMs);
            return nullptr;
        }
        Sleep(kPollMs);
    }
}

HWND Process::WaitForWindow(const std::wstring& text, DWORD timeoutMs, bool descendants) const {
    return WaitForWindowMatching([&](HWND window) { return WindowText(window) == text; }, timeoutMs, descendants,
                                 L"window \"" + text + L"\"");
}

HWND Process::WaitForMessageBox(DWORD timeoutMs, bool descendants) const {
    return WaitForWindowMatching(IsMessageBox, timeoutMs, descendants, L"a message box");
}

std::vector<HWND> WindowsOfProcess(DWORD processId) {
    EnumContext context;
    context.Ids.insert(processId);
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&context));
    return context.Found;
}

struct InProcessBoxAnswerer::Shared {
    // Lock guards Answers, Next, Boxes and Seen between the answering thread and Boxes(); Stop is
    // a manual-reset event that ends the loop.
    std::vector<int> Answers;
    size_t Next = 0;
    std::vector<MessageBoxInfo> Boxes;
    std::set<HWND> Seen;
    CRITICAL_SECTION Lock;
    HANDLE Stop = nullptr;
};

static DWORD WINAPI AnswerLoop(void* param) {
    auto* shared = static_cast<InProcessBoxAnswerer::Shared*>(param);
    // Waiting on Stop with a kPollMs timeout is also the loop's poll interval.
    while (WaitForSingleObject(shared->Stop, kPollMs) == WAIT_TIMEOUT) {
        for (HWND window : WindowsOfProcess(GetCurrentProcessId())) {
            if (!IsMessageBox(window)) continue;
            EnterCriticalSection(&shared->Lock);
            // Seen makes each box be answered once, though it stays listed until it closes.
            bool fresh = shared->Seen.insert(window).second;
            LeaveCriticalSection(&shared->Lock);
            if (!fresh) continue;
            MessageBoxInfo info = ReadMessageBox(window);
            EnterCriticalSection(&shared->Lock);
            if (shared->Next < shared->Answers.size()) {
                // Answers are used in order, and once they run out each box gets its default
                // button.
                info.AnsweredWith = shared->Answers[shared->Next++];
            } else {
                info.AnsweredWith = DefaultButton(window);
                info.AnsweredByDefault = true;
            }
            shared->Boxes.push_back(info);
            LeaveCriticalSection(&shared->Lock);
            // 0 means no button to press, so the box is closed as a user would close it.
            if (info.AnsweredWith == 0 || !AnswerDialog(window, info.AnsweredWith)) CloseWindowLikeUser(window);
        }
    }
    return 0;
}

InProcessBoxAnswerer::InProcessBoxAnswerer(std::vector<int> answers) : m_shared(new Shared) {
    m_shared->Answers = std::move(answers);
    InitializeCriticalSection(&m_shared->Lock);
    m_shared->Stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, AnswerLoop, m_shared, 0, nullptr);
}

InProcessBoxAnswerer::~InProcessBoxAnswerer() {
    // The thread is signalled to stop and given up to 10 seconds to finish before the shared state
    // is freed.
    SetEvent(m_shared->Stop);
    if (m_thread) {
        WaitForSingleObject(m_thread, 10000);
        CloseHandle(m_thread);
    }
    CloseHandle(m_shared->Stop);
    DeleteCriticalSection(&m_shared->Lock);
    delete m_shared;
}

std::vector<MessageBoxInfo> InProcessBoxAnswerer::Boxes() const {
    EnterCriticalSection(&m_shared->Lock);
    // A copy taken under the lock, so callers can read it while the thread keeps adding.
    std::vector<MessageBoxInfo> copy = m_shared->Boxes;
    LeaveCriticalSection(&m_shared->Lock);
    return copy;
}

// --- Scripted run -----------------------------------------------------------------

RunResult RunAnswering(const std::wstring& commandLine, const RunOptions& options) {
    // Each poll answers every new message box once and records other new windows once, until the
    // process exits or TimeoutMs passes. On timeout, Exited stays false and the whole tree is
    // killed.
    RunResult result;
    Process process = Process::Start(commandLine, options.Start);
    if (!process.Started()) return result;
    result.Started = true;

    std::set<HWND> seen;
    size_t nextAnswer = 0;
    DWORD start = Now();
    for (;;) {
        for (HWND window : process.Windows(options.Descendants)) {
            if (seen.count(window)) continue;
            if (IsMessageBox(window)) {
                seen.insert(window);
                MessageBoxInfo info = ReadMessageBox(window);
                // The callback sees the box before AnsweredWith and AnsweredByDefault are filled
                // in.
                if (options.OnMessageBox) options.OnMessageBox(info);
                int answer = 0;
                if (nextAnswer < options.Answers.size()) {
                    answer = options.Answers[nextAnswer++];
                } else {
                    answer = DefaultButton(window);
                    info.AnsweredByDefault = true;
                }
                if (answer == 0 || !AnswerDialog(window, answer)) {
                    // No such button (or no default): close it as the user would.
                    CloseWindowLikeUser(window);
                    // An IDCANCEL click with no control handle is posted as well as SC_CLOSE.
                    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
                info.AnsweredWith = answer;
                result.Boxes.push_back(std::move(info));
            } else if (ClassName(window) == L"#32770" || !WindowText(window).empty()) {
                // Frames without text (IME, hidden helpers) are not worth a report.
                seen.insert(window);
                // Recorded as "class | text".
                result.OtherWindows.push_back(ClassName(window) + L" | " + WindowText(window));
                if (options.OnOtherWindow) options.OnOtherWindow(window);
            }
        }
        DWORD code = 0;
        // A zero wait is only a check, so it saves no diagnostics.
        if (process.WaitForExit(0, &code)) {
            result.Exited = true;
            result.ExitCode = code;
            return result;
        }
        if (Now() - start >= options.TimeoutMs) {
            SaveWaitDiagnostics(L"the end of " + process.Name(), options.TimeoutMs);
            // What it started (an uninstaller at its box, a package) goes too:
            // left behind, it could hold the setup's mutex for the next test.
            process.KillTree();
            return result;
        }
        Sleep(kPollMs);
    }
}

std::wstring ButtonName(int id) {
    switch (id) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDABORT: return L"Abort";
    case IDRETRY: return L"Retry";
    case IDIGNORE: return L"Ignore";
    case IDYES: return L"Yes";
    case IDNO: return L"No";
    // Ids with no name come back as numbers: 42 gives "42".
    default: return std::to_wstring(id);
    }
}

int ButtonIdFromName(const std::wstring& name) {
    std::wstring lower;
    // Names match regardless of case, so "Yes" gives IDYES. A plain number such as "12" gives 12,
    // and anything else gives 0. std::stoi throws std::out_of_range for a number too large for
    // int.
    for (wchar_t ch : name) lower.push_back(static_cast<wchar_t>(std::towlower(ch)));
    static const std::pair<const wchar_t*, int> names[] = {
        {L"ok", IDOK}, {L"cancel", IDCANCEL}, {L"abort", IDABORT}, {L"retry", IDRETRY},
        {L"ignore", IDIGNORE}, {L"yes", IDYES}, {L"no", IDNO},
    };
    for (const auto& [text, id] : names) {
        if (lower == text) return id;
    }
    if (!lower.empty() && std::all_of(lower.begin(), lower.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; }))
        return std::stoi(lower);
    return 0;
}

}  // namespace driver
