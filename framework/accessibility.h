// Active Accessibility for the framework's windows.
//
// A screen reader asks a window for its accessible object (WM_GETOBJECT,
// AccessibleObjectFromWindow). The system's standard proxy (oleacc.dll,
// CreateStdAccessibleObject) reads most of it from the window: its text as
// name (without the access-key mark), the access key as keyboard shortcut,
// its place, focus and visibility. What it cannot know about a skinned
// control, an owner-drawn button above all, is what the control is: the proxy
// reports owner-drawn buttons as push buttons at best (Wine: as a plain
// client area), never as a radio button or check box with its state.
//
// A bound window that derives from CAccessibleSource answers WM_GETOBJECT
// for its client area with that proxy wrapped: the facts it describes take
// precedence, the rest comes from the proxy. The facts are asked for at each
// call, so state changes (chosen, disabled) are always current. oleacc.dll is
// loaded from the system folder only, on the first request.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

struct AccessibleFacts {
    long Role = 0;          // ROLE_SYSTEM_*; 0 keeps the proxy's
    long AddState = 0;      // STATE_SYSTEM_* bits added to the proxy's state
    long RemoveState = 0;   // ... and removed from it
    std::optional<std::wstring> Name;
    std::optional<std::wstring> Description;
    std::optional<std::wstring> Value;
    std::optional<std::wstring> DefaultAction;
};

class CAccessibleSource {
public:
    virtual ~CAccessibleSource() = default;
    // Fills in what the control knows about itself (the facts start empty).
    virtual void DescribeAccessible(AccessibleFacts& facts) = 0;
};

// The answer to WM_GETOBJECT of `window` for its client area: the wrapped
// proxy (LresultFromObject). 0 for other objects, for a window without a
// CAccessibleSource, or when oleacc.dll cannot be had; the caller then does
// the default processing.
LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam);
