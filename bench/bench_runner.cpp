// Measures one run of a program from outside and prints its figures as
// "name=value" on one line (scripts/bench collects the runs and takes medians).
//
//   bench_runner paint  <folder> <command line>   start to the first painted window (ms),
//                                                 peak working set until then (KB)
//   bench_runner trace  <trace file> <folder> <command line>
//                                                 the same, with the program's start-up
//                                                 trace (framework/startup_trace.h) in
//                                                 <trace file>, to which the window's
//                                                 appearance and the paint are added
//   bench_runner run    <folder> <command line>   start to exit (ms), peak working set (KB)
//   bench_runner wizard <medium folder> <target>  an interactive installation of the
//                                                 medium into <target>: the largest delay
//                                                 of a message sent to the progress page
//                                                 (ms) and the peak working set (KB), also
//                                                 as it stood on the welcome page and
//                                                 before the installation began
//
// <folder> is the working folder. Every wait has a time limit; a run that
// overruns is killed with what it started and reported as "timeout=1".
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

constexpr DWORD kPaintLimitMs = 60000;
constexpr DWORD kRunLimitMs = 300000;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Largest peak working set seen so far, polled while the program runs (an
// ended process has no counters to read).
class PeakWatch {
public:
    void Sample(HANDLE process) {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof(counters);
        if (GetProcessMemoryInfo(process, &counters, sizeof(counters)) && counters.PeakWorkingSetSize > m_peak) {
            m_peak = counters.PeakWorkingSetSize;
        }
    }
    SIZE_T Kilobytes() const { return m_peak / 1024; }

private:
    SIZE_T m_peak = 0;
};

void KillTree(driver::Process& process) {
    for (DWORD id : driver::ProcessTree(process.Id(), process.Handle())) {
        if (id == process.Id()) continue;
        if (HANDLE child = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(child, 1);
            WaitForSingleObject(child, 5000);
            CloseHandle(child);
        }
    }
    if (process.Running()) process.Kill();
}

// True when the window and every visible child have nothing left to paint.
bool Painted(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    bool clean = true;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM context) -> BOOL {
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
                *reinterpret_cast<bool*>(context) = false;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&clean));
    return clean;
}

// Appends a line to the start-up trace the program wrote (a shared file).
void AppendTrace(const std::wstring& path, const std::string& line) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

std::string TraceMarkLine(double ms, const char* what) {
    char line[128];
    std::snprintf(line, sizeof line, "mark %lld %s\n", static_cast<long long>(ms * 1000.0), what);
    return line;
}

// With a trace file, the program traces its start-up into it (the variables
// are inherited); the counter value read right before CreateProcess is its zero.
int Paint(const std::wstring& folder, const std::wstring& commandLine, const std::wstring& traceFile = L"") {
    if (!traceFile.empty()) {
        DeleteFileW(traceFile.c_str());
        LARGE_INTEGER zero{};
        QueryPerformanceCounter(&zero);
        SetEnvironmentVariableW(L"SETUP_STARTUP_TRACE", traceFile.c_str());
        SetEnvironmentVariableW(L"SETUP_STARTUP_TRACE_T0", std::to_wstring(zero.QuadPart).c_str());
    }
    const double start = Now();
    driver::Process process = driver::Process::Start(commandLine, folder);
    if (!process.Started()) {
        std::printf("error=start\n");
        return 1;
    }
    PeakWatch peak;
    HWND window = nullptr;
    double appeared = 0;
    double painted = 0;
    while (Now() - start < kPaintLimitMs && process.Running()) {
        if (!window) {
            std::vector<HWND> windows = process.Windows();
            if (!windows.empty()) {
                window = windows.front();
                appeared = Now() - start;
            }
        }
        if (window && Painted(window)) {
            painted = Now() - start;
            break;
        }
        Sleep(1);
    }
    // The peak so far: the process's largest working set up to its first page.
    peak.Sample(process.Handle());
    const bool box = window && driver::IsMessageBox(window);
    KillTree(process);
    if (painted == 0 || box) {
        std::printf("error=%s\n", box ? "message-box" : "no-window");
        return 1;
    }
    if (!traceFile.empty()) {
        AppendTrace(traceFile, TraceMarkLine(appeared, "window visible to other programs"));
        AppendTrace(traceFile, TraceMarkLine(painted, "first page painted"));
    }
    std::printf("ms=%.1f peak_kb=%zu\n", painted, peak.Kilobytes());
    return 0;
}

int Run(const std::wstring& folder, const std::wstring& commandLine) {
    const double start = Now();
    driver::Process process = driver::Process::Start(commandLine, folder);
    if (!process.Started()) {
        std::printf("error=start\n");
        return 1;
    }
    PeakWatch peak;
    int boxes = 0;
    DWORD code = 0;
    while (!process.WaitForExit(10, &code)) {
        peak.Sample(process.Handle());
        for (HWND window : process.Windows(true)) {
            if (driver::IsMessageBox(window)) {
                ++boxes;
                driver::AnswerDialog(window, driver::DefaultButton(window));
            }
        }
        if (Now() - start > kRunLimitMs) {
            KillTree(process);
            std::printf("timeout=1\n");
            return 1;
        }
    }
    std::printf("ms=%.1f peak_kb=%zu exit=%lu boxes=%d\n", Now() - start, peak.Kilobytes(), code, boxes);
    return 0;
}

HWND WaitPage(driver::Process& process, const wchar_t* title, DWORD timeoutMs = 30000) {
    return process.WaitForWindow(title, timeoutMs);
}

int Wizard(const std::wstring& medium, const std::wstring& target) {
    driver::Process process = driver::Process::Start(L"\"" + medium + L"\\Setup.exe\"", medium);
    if (!process.Started()) {
        std::printf("error=start\n");
        return 1;
    }
    PeakWatch peak;
    auto fail = [&](const char* what) {
        KillTree(process);
        std::printf("error=%s\n", what);
        return 1;
    };
    HWND welcome = WaitPage(process, L"Pelmora 2016 Setup - Welcome");
    if (!welcome) return fail("no-welcome-page");
    peak.Sample(process.Handle());
    const SIZE_T onWelcome = peak.Kilobytes();
    driver::SetControlText(welcome, 1023, target);
    driver::ClickButton(welcome, 1018);
    HWND license = WaitPage(process, L"Pelmora 2016 Setup - License Agreement");
    if (!license) return fail("no-licence-page");
    driver::ClickButton(license, 1003);
    for (int i = 0; i < 500 && !driver::IsControlEnabled(license, 1001); ++i) Sleep(10);
    driver::ClickButton(license, 1001);
    HWND start = WaitPage(process, L"Pelmora 2016 Setup - Ready to Install");
    if (!start) return fail("no-start-copy-page");
    driver::ClickButton(start, 1001);
    peak.Sample(process.Handle());
    const SIZE_T beforeInstallation = peak.Kilobytes();
    HWND progress = WaitPage(process, L"Pelmora 2016 Setup - Installing");
    if (!progress) return fail("no-progress-page");

    // While the packages run: how long a message sent to the page waits
    // before the page's thread has handled it.
    double largest = 0;
    int messages = 0;
    const double begun = Now();
    while (IsWindow(progress) && IsWindowVisible(progress)) {
        const double sent = Now();
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(progress, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored)) break;
        const double delay = Now() - sent;
        if (delay > largest) largest = delay;
        ++messages;
        peak.Sample(process.Handle());
        if (Now() - begun > kRunLimitMs) return fail("progress-timeout");
        Sleep(5);
    }
    HWND finish = WaitPage(process, L"Pelmora 2016 Setup - Completed", 120000);
    if (!finish) return fail("no-finish-page");
    peak.Sample(process.Handle());
    driver::ClickButton(finish, 1001);
    DWORD code = 0;
    while (!process.WaitForExit(10, &code)) {
        peak.Sample(process.Handle());
        if (Now() - begun > kRunLimitMs) return fail("exit-timeout");
    }
    std::printf("max_delay_ms=%.1f messages=%d peak_kb=%zu welcome_peak_kb=%zu ready_peak_kb=%zu exit=%lu\n", largest,
                messages, peak.Kilobytes(), onWelcome, beforeInstallation, code);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: bench_runner paint|run <folder> <command line> | trace <file> <folder> <command line>"
                     " | wizard <medium> <target>\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    std::wstring rest;
    for (int i = 3; i < argc; ++i) rest += (i > 3 ? L" " : L"") + std::wstring(argv[i]);
    int result = 2;
    if (mode == L"paint") result = Paint(argv[2], rest);
    else if (mode == L"trace" && argc >= 5) {
        rest.clear();
        for (int i = 4; i < argc; ++i) rest += (i > 4 ? L" " : L"") + std::wstring(argv[i]);
        result = Paint(argv[3], rest, argv[2]);
    }
    else if (mode == L"run") result = Run(argv[2], rest);
    else if (mode == L"wizard") result = Wizard(argv[2], argv[3]);
    std::fflush(stdout);
    return result;
}
