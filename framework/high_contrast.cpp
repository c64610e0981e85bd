/*
 * Answers true when AssumeHighContrast set the override, else the system's high-contrast flag; a
 * failed query counts as off.
 */
#include "framework/high_contrast.h"

namespace {
bool g_assumed = false;
}

bool HighContrastOn() {
    if (g_assumed) return true;
    HIGHCONTRASTW settings{sizeof(settings), 0, nullptr};
    if (!::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(settings), &settings, 0)) return false;
    return (settings.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void AssumeHighContrast(bool on) { g_assumed = on; }
