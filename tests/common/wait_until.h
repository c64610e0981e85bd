// Bounded waits for the tests: every wait ends, and a check that something
// does NOT happen waits for the event itself (a run recorded, a window gone,
// a box shown) with a short limit, so a fault shows the moment it happens.
// A wait that gives up saves where things stood (tests/driver/diagnostics.h).
#pragma once
#include <windows.h>

#include <source_location>
#include <string>

#include "tests/driver/diagnostics.h"

// Waits until `done` holds or `timeoutMs` have passed; returns whether it
// held. `what` names the condition in the diagnostics, beside the caller's
// file and line.
template <typename Condition>
bool WaitUntil(Condition done, DWORD timeoutMs, const std::wstring& what = L"a condition",
               std::source_location where = std::source_location::current()) {
    for (DWORD start = GetTickCount(); !done(); Sleep(50)) {
        if (GetTickCount() - start > timeoutMs) {
            if (done()) return true;
            std::wstring place;
            for (const char* p = where.file_name(); *p; ++p) place.push_back(static_cast<wchar_t>(*p));
            place = place.substr(place.find_last_of(L"\\/") + 1) + L":" + std::to_wstring(where.line());
            driver::SaveWaitDiagnostics(what + L" (" + place + L")", timeoutMs);
            return false;
        }
    }
    return true;
}
