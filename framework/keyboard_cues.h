// Keyboard cues: whether a window shows where the focus is and which letters
// of its captions are access keys.
//
// Windows keeps this state per top-level window (WM_CHANGEUISTATE,
// WM_QUERYUISTATE) and shows the cues once the keyboard is used; Wine keeps
// none of it (WM_QUERYUISTATE answers 0 whatever happened). So the framework
// keeps its own, per top-level window, by the same rules:
//   - a dialog starts with both cues hidden, unless the system says to show
//     them always (SPI_GETKEYBOARDCUES) or the last input the dialogs saw was
//     keyboard navigation (a keyboard user keeps seeing the focus on the next page);
//   - Tab and the arrow keys show the focus; Alt shows the focus and the access keys;
//   - once shown, the cues stay for the life of the window.
// A change sends WM_UPDATEUISTATE (UIS_CLEAR) to the window and all its
// descendants, so that controls repaint.
#pragma once
#include <windows.h>

struct KeyboardCues {
    bool Focus = true;
    bool AccessKeys = true;
};

// The cues of `window`'s top-level window. Outside a window that keeps them
// (a control in a plain test window), what WM_QUERYUISTATE answers.
KeyboardCues CuesOf(HWND window);

// Gives a new dialog its starting cues (see above).
void StartKeyboardCues(HWND dialog);
// Called by a modal loop for each message bound for `dialog` or one of its
// controls, before the dialog's keyboard handling: navigation keys and Alt
// show the cues, a mouse button press counts as mouse input.
void NoteInput(HWND dialog, const MSG& message);
// Before the dialog is destroyed: drops what StartKeyboardCues stored.
void ForgetKeyboardCues(HWND dialog);
// Shows the cues named by `uisFlags` (UISF_HIDEFOCUS, UISF_HIDEACCEL) in
// `window`'s top-level window, e.g. for a WM_CHANGEUISTATE with UIS_CLEAR.
void ShowKeyboardCues(HWND window, WORD uisFlags);
