/*
 * Maps a started program's exit code to success, success with a restart, or failure, by program
 * kind. Zero always succeeds, tools accept nothing else, and only prerequisites treat 1638 as
 * success.
 */
#include "engine/exit_code_policy.h"

ExitOutcome ClassifyExitCode(ProgramKind kind, DWORD exitCode) {
    constexpr DWORD kRestartRequired = 3010;    // ERROR_SUCCESS_REBOOT_REQUIRED
    constexpr DWORD kRestartInitiated = 1641;   // ERROR_SUCCESS_REBOOT_INITIATED
    constexpr DWORD kNewerVersionThere = 1638;  // ERROR_PRODUCT_VERSION
    if (exitCode == 0) return ExitOutcome::Success;
    if (kind == ProgramKind::Tool) return ExitOutcome::Failure;
    if (exitCode == kRestartRequired || exitCode == kRestartInitiated) return ExitOutcome::SuccessRestartNeeded;
    if (kind == ProgramKind::Prerequisite && exitCode == kNewerVersionThere) return ExitOutcome::Success;
    return ExitOutcome::Failure;
}
