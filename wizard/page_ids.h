// The results the pages end with, the button picture triples and the
// slideshow's timer; the resource ids themselves are resources/resource_ids.h.
#pragma once
#include <windows.h>

#include "resources/resource_ids.h"

// Page results (what a page's modal run returns).
inline constexpr int kResultSucceeded = 1;   // copy-files page: WM_INSTALL_FINISHED
inline constexpr int kResultCancel = 2;      // Cancel, window close, failed installation
// The buttons' ids: a page ends with the id of the button that ended it.
inline constexpr int kResultBack = IDC_BACK;
inline constexpr int kResultNext = IDC_NEXT;
inline constexpr int kResultWelcomeFeatures = IDC_WELCOME_FEATURES;
inline constexpr int kResultWelcomeNext = IDC_WELCOME_NEXT;

// Button pictures: normal, pressed, hover.
inline constexpr int IDB_WELCOME_FEATURES[3] = {IDB_WELCOME_FEATURES_NORMAL, IDB_WELCOME_FEATURES_PRESSED,
                                                IDB_WELCOME_FEATURES_HOVER};
inline constexpr int IDB_WELCOME_NEXT[3] = {IDB_WELCOME_NEXT_NORMAL, IDB_WELCOME_NEXT_PRESSED, IDB_WELCOME_NEXT_HOVER};
inline constexpr int IDB_BROWSE[3] = {IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER};
inline constexpr int IDB_CANCEL_LARGE[3] = {IDB_CANCEL_LARGE_NORMAL, IDB_CANCEL_LARGE_PRESSED, IDB_CANCEL_LARGE_HOVER};
inline constexpr int IDB_BACK[3] = {IDB_BACK_NORMAL, IDB_BACK_PRESSED, IDB_BACK_HOVER};
inline constexpr int IDB_NEXT[3] = {IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER};
inline constexpr int IDB_CANCEL[3] = {IDB_CANCEL_NORMAL, IDB_CANCEL_PRESSED, IDB_CANCEL_HOVER};
inline constexpr int IDB_FINISH[3] = {IDB_FINISH_NORMAL, IDB_FINISH_PRESSED, IDB_FINISH_HOVER};
inline constexpr int IDB_INSTALL[3] = {IDB_INSTALL_NORMAL, IDB_INSTALL_PRESSED, IDB_INSTALL_HOVER};
inline constexpr int kSlideshowFrames = 6;

// Timer of the copy-files page's slideshow.
inline constexpr UINT_PTR kSlideshowTimer = 1;
inline constexpr UINT kSlideshowPeriodMs = 5000;
