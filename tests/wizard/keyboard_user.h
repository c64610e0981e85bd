// The person at the keyboard and at the screen reader, for the keyboard and
// accessibility tests of the pages (in this process or in Setup.exe).
//
// Keys are real input: SendInput, which Wine delivers to the foreground
// window's thread as it delivers the X keyboard, so they take the same road
// as a person's key presses (the dialog's message loop, its keyboard cues,
// the dialog manager). Accessible objects are read as a screen reader reads
// them: AccessibleObjectFromWindow on a control's client area.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

namespace keyboard_user {

// Brings `window` to the foreground, presses the keys of `chord` in order and
// releases them in reverse order: {VK_MENU, 'N'} is Alt+N, {VK_SHIFT, VK_TAB}
// is Shift+Tab.
void Press(HWND window, std::initializer_list<WORD> chord);
// Types `text` as characters (Unicode key input), into whatever has the focus.
void Type(HWND window, const std::wstring& text);

// The control with the keyboard focus in `window`'s thread (any process).
HWND FocusOf(HWND window);
// Its control id, or 0 when the focus is nowhere.
int FocusIdOf(HWND window);

struct AccessibleReading {
    HRESULT Result = E_FAIL;   // of AccessibleObjectFromWindow
    std::wstring Name;
    std::wstring Description;
    std::wstring Value;
    std::wstring Shortcut;
    long Role = 0;
    long State = 0;
};

// What a screen reader hears of `control` (its client area). Call from a
// thread with COM initialised.
AccessibleReading ReadAccessible(HWND control);

}  // namespace keyboard_user
