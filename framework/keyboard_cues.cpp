/*
 * Keeps each top-level window's hidden cues in a window property. StartKeyboardCues stores the
 * starting bits, NoteInput turns navigation keys and Alt into ShowKeyboardCues calls,
 * ShowKeyboardCues clears bits and tells the window tree, and ForgetKeyboardCues removes the
 * property.
 */
#include "framework/keyboard_cues.h"

namespace {
// The hidden cues of a top-level window (UISF_HIDEFOCUS | UISF_HIDEACCEL),
// plus one bit that says the window keeps them at all.
const wchar_t kCuesProperty[] = L"SetupFramework.KeyboardCues";
// Set on every stored value, so a property of 0 (both cues shown) differs from no property, which
// GetPropW also reports as 0.
constexpr UINT_PTR kKept = 0x100;

// Last input the modal loops saw: keyboard navigation or a mouse press.
bool g_lastInputWasKeyboard = false;

HWND TopLevel(HWND window) {
    HWND root = ::GetAncestor(window, GA_ROOT);
    return root ? root : window;
}

// The LPARAM carries the WPARAM built by ShowKeyboardCues; returning TRUE visits every descendant.
BOOL CALLBACK TellChild(HWND child, LPARAM wParam) {
    ::SendMessageW(child, WM_UPDATEUISTATE, static_cast<WPARAM>(wParam), 0);
    return TRUE;
}
}  // namespace

KeyboardCues CuesOf(HWND window) {
    HWND root = TopLevel(window);
    UINT_PTR hidden = reinterpret_cast<UINT_PTR>(::GetPropW(root, kCuesProperty));
    if (!(hidden & kKept)) hidden = static_cast<UINT_PTR>(::SendMessageW(window, WM_QUERYUISTATE, 0, 0));
    return {(hidden & UISF_HIDEFOCUS) == 0, (hidden & UISF_HIDEACCEL) == 0};
}

void StartKeyboardCues(HWND dialog) {
    BOOL always = FALSE;
    ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0);
    // A mouse user without the system setting starts with both hide bits, stored as 0x103.
    const UINT_PTR hidden = (always || g_lastInputWasKeyboard) ? 0 : (UISF_HIDEFOCUS | UISF_HIDEACCEL);
    ::SetPropW(TopLevel(dialog), kCuesProperty, reinterpret_cast<HANDLE>(hidden | kKept));
}

void ForgetKeyboardCues(HWND dialog) { ::RemovePropW(TopLevel(dialog), kCuesProperty); }

void ShowKeyboardCues(HWND window, WORD uisFlags) {
    HWND root = TopLevel(window);
    const UINT_PTR stored = reinterpret_cast<UINT_PTR>(::GetPropW(root, kCuesProperty));
    if (!(stored & kKept)) return;
    // Only bits still hidden and asked for are cleared: stored 0x103 with UISF_HIDEFOCUS gives
    // cleared 1 and stores 0x102; a second Tab finds nothing and sends no messages.
    const UINT_PTR cleared = stored & (UISF_HIDEFOCUS | UISF_HIDEACCEL) & uisFlags;
    if (!cleared) return;
    ::SetPropW(root, kCuesProperty, reinterpret_cast<HANDLE>(stored & ~cleared));
    const WPARAM update = MAKEWPARAM(UIS_CLEAR, static_cast<WORD>(cleared));
    ::SendMessageW(root, WM_UPDATEUISTATE, update, 0);
    ::EnumChildWindows(root, TellChild, static_cast<LPARAM>(update));
}

void NoteInput(HWND dialog, const MSG& message) {
    switch (message.message) {
    case WM_KEYDOWN:
        switch (message.wParam) {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            g_lastInputWasKeyboard = true;
            ShowKeyboardCues(dialog, UISF_HIDEFOCUS);
            break;
        default:
            break;
        }
        break;
    case WM_SYSKEYDOWN:
        // Alt alone or with a key (an access key, F10): everything shows.
        g_lastInputWasKeyboard = true;
        ShowKeyboardCues(dialog, UISF_HIDEFOCUS | UISF_HIDEACCEL);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        g_lastInputWasKeyboard = false;
        break;
    default:
        break;
    }
}
