/*
 * Appends time-stamped lines to the file named in the environment, measured from a counter value
 * handed in from outside. TheTrace reads that setting once. TraceMark and TraceSpan each build a
 * Line, turn counter ticks into microseconds through Micro and write the line with one WriteFile.
 * When no file was opened, each entry point returns after testing the handle.
 */
#include "framework/startup_trace.h"

#ifdef SETUP_STARTUP_TRACE

#include <windows.h>

#include "framework/handles.h"

namespace {
struct Trace {
    unique_hfile File;
    long long Start = 0;
    long long Frequency = 1;   // counter ticks a second
};

// Read once, on the first mark; the trace is for the main thread's start-up.
const Trace& TheTrace() {
    // A function-local static, so the environment is read and the file opened once, on first use;
    // a missing variable leaves File empty, and every mark then does nothing.
    static const Trace trace = [] {
        Trace made;
        wchar_t path[MAX_PATH] = L"";
        char start[32] = "";
        if (!::GetEnvironmentVariableW(L"SETUP_STARTUP_TRACE", path, MAX_PATH) ||
            !::GetEnvironmentVariableA("SETUP_STARTUP_TRACE_T0", start, sizeof start))
            return made;
        LARGE_INTEGER frequency{};
        if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return made;
        made.Frequency = frequency.QuadPart;
        // Reads the leading decimal digits and stops at the first other character; an empty value
        // gives 0.
        for (const char* digit = start; *digit >= '0' && *digit <= '9'; ++digit)
            made.Start = made.Start * 10 + (*digit - '0');
        // Opened for appending and shared, so lines written by successive runs add up rather than
        // overwrite each other.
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

// "<kind> <numbers...> <what>\n" into `line` (no printf and no strings: this
// is in the shipped program, which is held to a size budget).
class Line {
public:
    explicit Line(const char* kind) { Append(kind); }
    // Stops two bytes short of the end, which keeps room for the newline Write adds; longer text
    // is cut off.
    void Append(const char* text) {
        while (*text && m_length < sizeof m_text - 2) m_text[m_length++] = *text++;
    }
    // Ticks of the performance counter as microseconds, then a blank.
    void Micro(long long ticks) {
        // Whole seconds and the remainder are converted apart, so ticks times a million cannot
        // overflow. At 10,000,000 ticks a second, 25,000,000 ticks give 2 * 1,000,000 + 5,000,000
        // * 1,000,000 / 10,000,000 = 2,500,000.
        long long value = ticks > 0 ? ticks / TheTrace().Frequency * 1000000 +
                                          ticks % TheTrace().Frequency * 1000000 / TheTrace().Frequency
                                    : 0;
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        Append(" ");
        while (count && m_length < sizeof m_text - 2) m_text[m_length++] = digits[--count];
    }
    void Write(const char* what) {
        Append(" ");
        Append(what);
        m_text[m_length++] = '\n';
        DWORD written = 0;
        ::WriteFile(TheTrace().File.get(), m_text, m_length, &written, nullptr);
    }

private:
    char m_text[192];
    DWORD m_length = 0;
};
}  // namespace

void TraceMark(const char* what) {
    if (!TheTrace().File) return;
    Line line("mark");
    line.Micro(Now() - TheTrace().Start);
    line.Write(what);
}

TraceSpan::TraceSpan(const char* what) : m_what(what), m_start(!TheTrace().File ? 0 : Now()) {}

TraceSpan::~TraceSpan() {
    if (!TheTrace().File) return;
    const long long end = Now();
    Line line("span");
    line.Micro(end - TheTrace().Start);
    line.Micro(end - m_start);
    line.Write(m_what);
}
#endif
