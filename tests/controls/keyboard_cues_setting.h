// The system's keyboard-cue setting (SPI_SETKEYBOARDCUES: show focus rings and
// access keys always, or only once the keyboard is used) for the life of the
// object, restored afterwards. Not written to the user's profile: under Wine
// the setting then holds for this process only.
//
// Wine's own default shows them always; Windows' default hides them until the
// keyboard is used, and that is how the pages look at rest.
#pragma once
#include <windows.h>

class KeyboardCuesSetting {
public:
    explicit KeyboardCuesSetting(bool always) {
        ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &m_before, 0);
        ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(always)), 0);
    }
    ~KeyboardCuesSetting() {
        ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(m_before)), 0);
    }
    KeyboardCuesSetting(const KeyboardCuesSetting&) = delete;
    KeyboardCuesSetting& operator=(const KeyboardCuesSetting&) = delete;

private:
    BOOL m_before = FALSE;
};
