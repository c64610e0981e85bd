// High contrast: while the system's high-contrast mode is on, the skin gives
// way to the system colours (window, button face, highlight, text), so that
// every caption, the focus and the chosen choice stay visible in the colours
// the user picked.
#pragma once
#include <windows.h>

// SPI_GETHIGHCONTRAST says the mode is on (or a test assumes it, below).
bool HighContrastOn();

// Makes HighContrastOn() answer true in this process. Wine cannot produce
// the fact: it answers SPI_GETHIGHCONTRAST with the mode off whatever is set,
// and refuses SPI_SETHIGHCONTRAST; so the gallery and its tests set it here.
// Setup.exe never calls it.
void AssumeHighContrast(bool on);
