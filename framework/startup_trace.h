// A trace of start-up for the benchmark (scripts/bench, bench_runner's
// "trace" mode). With SETUP_STARTUP_TRACE=<file> in the environment every
// mark appends a line to that file, in microseconds since the performance
// counter value given in SETUP_STARTUP_TRACE_T0 (bench_runner reads it right
// before CreateProcess):
//   mark <us> <what>              a point reached
//   span <end us> <us> <what>     a piece of work and how long it took
// Without the variable a mark costs one test of a flag. Built in where
// SETUP_STARTUP_TRACE is defined (the x86_64 build, which the benchmark
// measures); in the shipped i686 build every mark is empty.
#pragma once

#ifdef SETUP_STARTUP_TRACE
void TraceMark(const char* what);

// Traces the time from its construction to its end as a span.
class TraceSpan {
public:
    explicit TraceSpan(const char* what);
    ~TraceSpan();
    TraceSpan(const TraceSpan&) = delete;
    TraceSpan& operator=(const TraceSpan&) = delete;

private:
    const char* m_what;
    long long m_start;
};
#else
inline void TraceMark(const char*) {}

class TraceSpan {
public:
    explicit TraceSpan(const char*) {}
};
#endif
