// The messages between the copy-files page and the install thread. All of
// them are posted, never sent, so neither thread ever waits for the other.
#pragma once
#include <windows.h>

// Page to install thread (a thread message): lParam is the page's window.
inline constexpr UINT WM_INSTALL_RUN = WM_USER + 200;

// Job to page (engine/job_sinks.h PageSink). For one job the page sees
// STARTED first, then the step notices, then exactly one of FINISHED (wParam
// 1 when a restart is needed to complete the installation, else 0) or FAILED.
inline constexpr UINT WM_INSTALL_STARTED = WM_USER + 100;
inline constexpr UINT WM_INSTALL_FINISHED = WM_USER + 101;
inline constexpr UINT WM_INSTALL_FAILED = WM_USER + 102;
// A step of the plan starts, and is over: one PACKAGE_FINISHED per step of
// the plan that was run to its end, so the progress bar's total is the plan's length.
inline constexpr UINT WM_PACKAGE_STARTED = WM_USER + 103;
inline constexpr UINT WM_PACKAGE_FINISHED = WM_USER + 104;
