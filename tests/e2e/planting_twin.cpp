// A program with the same import table as Setup.exe (the planting test
// compares the two) and no code of its own that runs: whatever it loads has
// been loaded by the system while it resolved those imports, before the
// program's first instruction. The functions are only referenced, never called.
#include <windows.h>

int main(int argc, char**) {
    if (argc < 1000) return 0;
    RegCloseKey(nullptr);                                   // advapi32
    GetStockObject(WHITE_BRUSH);                            // gdi32
    CoUninitialize();                                       // ole32
    MessageBeep(0);                                         // user32
    return 1;
}
