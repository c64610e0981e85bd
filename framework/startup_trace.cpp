#include "framework/startup_trace.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "framework/handles.h"

namespace {
struct Trace {
    unique_hfile File;
    long long Start = 0;
    double TicksPerMs = 1;
};

// Read once, on the first mark; the trace is for the main thread's start-up.
const Trace& TheTrace() {
    static const Trace trace = [] {
        Trace made;
        wchar_t path[MAX_PATH] = L"";
        char start[32] = "";
        if (!::GetEnvironmentVariableW(L"SETUP_STARTUP_TRACE", path, MAX_PATH) ||
            !::GetEnvironmentVariableA("SETUP_STARTUP_TRACE_T0", start, sizeof start))
            return made;
        LARGE_INTEGER frequency{};
        ::QueryPerformanceFrequency(&frequency);
        made.TicksPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;
        made.Start = std::strtoll(start, nullptr, 10);
        made.File.reset(::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        return made;
    }();
    return trace;
}

long long Now() {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// Microseconds as text (no printf: its floating-point formatting would grow
// the shipped program).
std::string Micro(long long ticks) {
    long long value = static_cast<long long>(static_cast<double>(ticks) * 1000.0 / TheTrace().TicksPerMs);
    const bool negative = value < 0;
    if (negative) value = -value;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
        value /= 10;
    } while (value);
    return negative ? "-" + digits : digits;
}

void Write(const std::string& line) {
    DWORD written = 0;
    ::WriteFile(TheTrace().File.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
}  // namespace

void TraceMark(const char* what) {
    if (!TheTrace().File) return;
    Write("mark " + Micro(Now() - TheTrace().Start) + " " + what + "\n");
}

TraceSpan::TraceSpan(const char* what) : m_what(what), m_start(!TheTrace().File ? 0 : Now()) {}

TraceSpan::~TraceSpan() {
    if (!TheTrace().File) return;
    const long long end = Now();
    Write("span " + Micro(end - TheTrace().Start) + " " + Micro(end - m_start) + " " + m_what + "\n");
}
