// Imports comctl32 and msimg32 through its import table, the way a
// program that is open to DLL planting does. Run beside planted copies it
// must pick them up: that shows the planting test's set-up really loads
// planted DLLs, so a clean Setup.exe run means something. The planted copies
// export nothing, so nothing here is called.
#include <windows.h>

#include <commctrl.h>

int main() {
    volatile auto initControls = &InitCommonControlsEx;
    volatile auto blend = &AlphaBlend;
    (void)initControls;
    (void)blend;
    return 0;
}
