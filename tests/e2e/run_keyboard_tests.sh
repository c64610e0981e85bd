#!/usr/bin/env bash
# The keyboard and accessibility tests at another display scale, with the
# Chinese pages: run_keyboard_tests.sh <dpi>
# Setup.exe and the pages read the scale when they start, from the Wine
# prefix's LogPixels, so they run in a prefix of their own
# (build/<arch>/scale-prefixes/keyboard-<dpi>, made once), with its own Xvfb
# and wineserver: the pages in this process (both languages), then the
# installation, repair and removal by keys alone through the real Setup.exe
# on a Chinese medium.
set -uo pipefail
dpi=$1
here=$(cd "$(dirname "$0")" && pwd)
root=${SETUP_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
build=${SETUP_BUILD_DIR:?SETUP_BUILD_DIR names build/<arch>}
export SETUP_BIN_DIR=${SETUP_BIN_DIR:-$build/bin} SETUP_SOURCE_DIR=$root SETUP_BUILD_DIR=$build

. "$root/scripts/wine-env"
trap wine_env_stop EXIT INT TERM
mkdir -p "$build/scale-prefixes"
wine_env_start "$build/scale-prefixes/keyboard-$dpi" || { echo "no Wine environment" >&2; exit 1; }
wine_env_set_dpi "$dpi" || { echo "cannot set $dpi dpi" >&2; exit 1; }

status=0
echo "== pages at $dpi dpi"
bash "$root/tests/run_test.sh" timeout 300 "$WINE" "$build/tests/wizard_page_keyboard_test.exe" --gtest_brief=1 || status=1
echo "== Setup.exe by keys alone at $dpi dpi, Chinese"
SETUP_KEYBOARD_LANGUAGE=zh_cn bash "$root/tests/run_test.sh" timeout 600 "$WINE" "$build/tests/keyboard_wizard_test.exe" \
    --gtest_brief=1 || status=1
exit $status
