/*
 * Sends real keyboard input and reads Active Accessibility properties for the page tests. Press
 * and Type first bring the target's root window to the foreground, because SendInput goes to the
 * foreground window's thread. FocusOf asks the window's thread which control has the focus.
 * ReadAccessible fetches the client-area accessible object and copies its texts, role and state.
 */
#include "tests/wizard/keyboard_user.h"

#include <oleacc.h>

#include <vector>

namespace keyboard_user {

namespace {
// {618736E0-3C3D-11CF-810C-00AA00389B71}: the import library's
// IID_IAccessible is data of oleacc.dll and is not imported as such.
constexpr GUID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Both the virtual key and its scan code are filled in. Arrow keys carry the extended flag, which
// tells them apart from the numeric keypad's arrows.
INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

// Takes ownership of the BSTR. It copies the string by its stored length, then frees it; a null
// BSTR gives an empty string.
std::wstring Text(BSTR text) {
    std::wstring out = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    if (text) ::SysFreeString(text);
    return out;
}
}  // namespace

void Press(HWND window, std::initializer_list<WORD> chord) {
    HWND root = ::GetAncestor(window, GA_ROOT);
    if (root && ::GetForegroundWindow() != root) ::SetForegroundWindow(root);
    std::vector<INPUT> inputs;
    // All presses go first and all releases follow in reverse, in a single SendInput call so that
    // no other input comes between them.
    for (WORD key : chord) inputs.push_back(Key(key, false));
    for (auto key = std::rbegin(chord); key != std::rend(chord); ++key) inputs.push_back(Key(*key, true));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Type(HWND window, const std::wstring& text) {
    HWND root = ::GetAncestor(window, GA_ROOT);
    if (root && ::GetForegroundWindow() != root) ::SetForegroundWindow(root);
    std::vector<INPUT> inputs;
    for (wchar_t ch : text) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // KEYEVENTF_UNICODE carries the character itself in wScan with no virtual key, so text
            // in any script is typed whatever the keyboard layout.
            input.ki.wScan = ch;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{sizeof(info)};
    // This works across processes because it reads the state of the window's GUI thread; it
    // returns null when that state cannot be read.
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

int FocusIdOf(HWND window) {
    HWND focus = FocusOf(window);
    return focus ? ::GetDlgCtrlID(focus) : 0;
}

AccessibleReading ReadAccessible(HWND control) {
    AccessibleReading reading;
    IAccessible* object = nullptr;
    reading.Result = ::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                  reinterpret_cast<void**>(&object));
    // On failure only Result is set, and every other field keeps its default.
    if (FAILED(reading.Result) || !object) return reading;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) reading.Name = Text(text);
    // text is reset to null before each getter, so a getter that fails leaves nothing to free.
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(self, &text))) reading.Description = Text(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text))) reading.Value = Text(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accKeyboardShortcut(self, &text))) reading.Shortcut = Text(text);
    VARIANT value{};
    // Role and state are kept only when they come back as VT_I4. VariantClear releases whatever
    // else was returned.
    if (SUCCEEDED(object->get_accRole(self, &value)) && value.vt == VT_I4) reading.Role = value.lVal;
    ::VariantClear(&value);
    if (SUCCEEDED(object->get_accState(self, &value)) && value.vt == VT_I4) reading.State = value.lVal;
    ::VariantClear(&value);
    object->Release();
    return reading;
}

}  // namespace keyboard_user
