// The yardstick for Setup.exe's start-up: a program of ours that shows one
// modal dialog from its own resources and ends when it is closed. Same
// toolchain, static runtime and manifest as Setup.exe; none of its work.
#include <windows.h>

#include "framework/startup_trace.h"

namespace {
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) TraceMark("page: WM_INITDIALOG");
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    TraceMark("program entered");
    TraceMark("page: creating");
    return static_cast<int>(DialogBoxParamW(instance, MAKEINTRESOURCEW(100), nullptr, DialogProc, 0));
}
