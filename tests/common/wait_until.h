// Bounded waits for the tests: every wait ends, and a check that something
// does NOT happen waits for the event itself (a run recorded, a window gone,
// a box shown) with a short limit, so a fault shows the moment it happens.
#pragma once
#include <windows.h>

// Waits until `done` holds or `timeoutMs` have passed; returns whether it held.
template <typename Condition>
bool WaitUntil(Condition done, DWORD timeoutMs) {
    for (DWORD start = GetTickCount(); !done(); Sleep(50)) {
        if (GetTickCount() - start > timeoutMs) return done();
    }
    return true;
}
