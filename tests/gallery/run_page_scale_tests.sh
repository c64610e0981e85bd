#!/usr/bin/env bash
# Runs page_scale_test.exe at each given display scale under one font set-up:
#   run_page_scale_tests.sh <dejavu|liberation|tahoma> <dpi>...
# The set-up's fonts are shown to Wine through a fontconfig file that names
# their folders and nothing else; the set-up has a Wine prefix of its own
# (build/<arch>/scale-prefixes/<set-up>, made once), since Wine remembers the
# fonts it found in the prefix. For each scale the prefix gets LogPixels and a
# fresh wineserver. Screenshots of every page land in
# build/screenshots/<dpi>/ (the tahoma set-up, closest to Windows) or
# build/screenshots/fonts-<set-up>/<dpi>/, as PNG files; one line per page
# with the page, Next button and picture sizes goes to geometry.txt there.
#
# SETUP_KEYBOARD_TESTS_DPI=<dpi> also runs, at that scale and in that prefix,
# the keyboard tests: every page in this process in both languages
# (wizard_page_keyboard_test) and the real Setup.exe with the Chinese pages
# installed, repaired and removed by keys alone (keyboard_wizard_test); the
# scale needs a wineserver of its own, and this one is there already.
set -uo pipefail
setup=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
root=${SETUP_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
build=${SETUP_BUILD_DIR:?SETUP_BUILD_DIR names build/<arch>}
exe=${SETUP_TEST_EXE:-$build/tests/page_scale_test.exe}

case $setup in
    dejavu) folders="/usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/wqy" ;;
    liberation) folders="/usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/wqy" ;;
    tahoma) folders="/usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation /usr/share/wine/fonts /usr/share/fonts/truetype/wqy" ;;
    *) echo "unknown font set-up $setup" >&2; exit 2 ;;
esac
for folder in $folders; do
    [ -d "$folder" ] || { echo "font folder $folder is missing: run scripts/build" >&2; exit 1; }
done

work=$build/scale-prefixes
mkdir -p "$work"
conf=$work/$setup.fonts.conf
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">'
    echo '<fontconfig>'
    for folder in $folders; do echo "  <dir>$folder</dir>"; done
    echo "  <cachedir>$work/$setup.fc-cache</cachedir>"
    echo '</fontconfig>'
} >"$conf"
export FONTCONFIG_FILE=$conf

if [ "$setup" = tahoma ]; then shots=$root/build/screenshots; else shots=$root/build/screenshots/fonts-$setup; fi
mkdir -p "$shots"
geometry=$shots/geometry.txt
: >"$geometry"

. "$root/scripts/wine-env"
trap wine_env_stop EXIT INT TERM
wine_env_start "$work/$setup" || { echo "no Wine environment" >&2; exit 1; }

winpath() { echo "Z:${1//\//\\}"; }
status=0
for dpi in "$@"; do
    echo "== $setup at $dpi dpi"
    wine_env_set_dpi "$dpi" || { echo "cannot set $dpi dpi" >&2; status=1; continue; }
    rm -rf "$shots/$dpi"
    # The focus rings and access-key underlines do not depend on the fonts:
    # checked under tahoma at every scale and at the scale without its own
    # artwork, not again under each font set-up.
    filter=
    if [ "$setup" != tahoma ] && [ "$dpi" != 168 ]; then filter=--gtest_filter=-*AccessKeys*; fi
    SETUP_EXPECT_DPI=$dpi SETUP_FONT_SETUP=$setup SETUP_SCREENSHOT_DIR=$(winpath "$shots") \
        SETUP_GEOMETRY_LOG=$(winpath "$geometry") \
        timeout 300 "$WINE" "$exe" --gtest_brief=1 $filter </dev/null || status=1
    if [ "$dpi" = "${SETUP_KEYBOARD_TESTS_DPI:-}" ]; then
        echo "== keyboard at $dpi dpi"
        bash "$root/tests/run_test.sh" timeout 300 "$WINE" "$build/tests/wizard_page_keyboard_test.exe" \
            --gtest_brief=1 || status=1
        SETUP_KEYBOARD_LANGUAGE=zh_cn bash "$root/tests/run_test.sh" timeout 600 "$WINE" \
            "$build/tests/keyboard_wizard_test.exe" --gtest_brief=1 || status=1
    fi
    # Screenshots as PNG files.
    find "$shots/$dpi" -name '*.bmp' 2>/dev/null | while read -r bmp; do
        convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
    done
done
exit $status
