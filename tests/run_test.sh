#!/usr/bin/env bash
# Runs one test program under Wine for ctest: run_test.sh <wine> <test.exe> [args...]
#
# The output goes to a file first and is printed when the program has ended:
# a Wine service started during the test inherits the output, and on a pipe it
# would keep ctest waiting until the test's time limit.
#
# A run in which a program was ended by an X protocol error is run again, up
# to two more times.
# Wine's X11 driver now and then sends the X server a request for a window it
# has already destroyed (seen with the wizard's pages under load: "BadWindow"
# on X_UnmapWindow), and Xlib's default handler then ends that program at once
# with exit code 1. That is the display stack failing, not the program under
# test; any other failure, and an X error in every run, count as they are.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
for again in 1 2; do
    [ "$status" -ne 0 ] && grep -q '^X Error of failed request' "$out" || break
    echo "run_test.sh: a program of this test was ended by an X protocol error (above); running the test again ($again of 2)"
    "$@" >"$out" 2>&1 </dev/null
    status=$?
    cat "$out"
done
exit "$status"
