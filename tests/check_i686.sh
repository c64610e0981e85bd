#!/usr/bin/env bash
# The shipped 32-bit Setup.exe and its resource library, checked as files:
# PE32 for i386, GUI subsystem, and nothing imported but KnownDLLs. The setup
# runs before any runtime is installed, and its imports are resolved before
# any of its code restricts the DLL search: a DLL that Windows does not always
# take from the system folder (comctl32, msimg32, uxtheme, version, ...) would
# be looked for beside the program first, where anyone can plant one. Its load
# configuration must ask Windows to resolve the imports of those KnownDLLs in
# the system folder only (DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32).
set -u
bin=${1:?usage: check_i686.sh <build/i686/bin>}
fail=0
say() { echo "$*"; }
check_pe32() {
    local file=$1 subsystem=$2
    [ -f "$file" ] || { say "FAIL: $file is missing"; fail=1; return; }
    local dump; dump=$(i686-w64-mingw32-objdump -p "$file")
    grep -q 'file format pei-i386' <<<"$dump" || { say "FAIL: $file is not PE32 i386"; fail=1; }
    if [ -n "$subsystem" ]; then
        grep -Eq "^Subsystem[[:space:]]+0*$subsystem[[:space:]]" <<<"$dump" \
            || { say "FAIL: $file subsystem is not $subsystem"; fail=1; }
    fi
    # KnownDLLs of every Windows from 7 on. (shell32, shlwapi and oleaut32 are
    # delay-loaded: at their first call, after the search is restricted.)
    local allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|shlwapi|msvcrt|rpcrt4|ws2_32|imm32|psapi|setupapi|imagehlp|normaliz|nsi|sechost|wldap32|clbcatq|msctf|difxapi)\.dll$'
    while read -r dll; do
        [ -z "$dll" ] && continue
        lower=$(tr 'A-Z' 'a-z' <<<"$dll")
        if ! grep -Eq "$allowed" <<<"$lower"; then say "FAIL: $file imports $dll"; fail=1; fi
        case "$lower" in libstdc++*|libgcc*|libwinpthread*|msvcr[0-9]*|vcruntime*) say "FAIL: $file imports runtime $dll"; fail=1;; esac
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
}
check_pe32 "$bin/Setup.exe" 2
# The header's load configuration entry points at a structure (program/library_search.cpp,
# filled in by cmake/pe_load_config.py) whose DependentLoadFlags, the WORD at 0x36, is 0x0800.
check_dependent_load_flags() {
    local file=$1 dump base rva size flags
    dump=$(i686-w64-mingw32-objdump -p "$file") || return
    base=$(sed -n 's/^ImageBase[[:space:]]*//p' <<<"$dump")
    read -r rva size < <(sed -n 's/^Entry a \([0-9a-fA-F]*\) \([0-9a-fA-F]*\) Load Configuration Directory.*/\1 \2/p' <<<"$dump")
    if [ -z "$rva" ] || [ $((0x$rva)) -eq 0 ] || [ $((0x$size)) -lt $((0x38)) ]; then
        say "FAIL: $file has no load configuration that reaches DependentLoadFlags"; fail=1; return
    fi
    local at=$((0x$base + 0x$rva + 0x36))
    flags=$(i686-w64-mingw32-objdump -s --start-address=$at --stop-address=$((at + 2)) "$file" | tail -n 1 | awk '{print $2}')
    [ "$flags" = "0008" ] || { say "FAIL: $file DependentLoadFlags are '$flags' (little-endian), not 0008"; fail=1; }
}
[ -f "$bin/Setup.exe" ] && check_dependent_load_flags "$bin/Setup.exe"
# Built for size (see CMakeLists.txt): 373 KB when the budget was set; 424 KB
# once the pages served the keyboard and screen readers (keyboard cues, the
# focus ring, accessible objects over oleacc's proxies, high contrast: 31 KB);
# 441 KB with the checks of the registered installation, the rollback from a
# temporary folder and the restricted DLL search; 433 KB once unused control
# features went; 473 KB with the engine's request, plan (each step with what
# it needs and how it is undone, printed for PLAN=1), sinks and transaction;
# then 475 KB with the delay-load thunks of the shell's DLLs.
budget=$((480 * 1024))
if [ -f "$bin/Setup.exe" ]; then
    size=$(stat -c %s "$bin/Setup.exe")
    say "Setup.exe: $size bytes ($((size / 1024)) KB), budget $budget bytes"
    [ "$size" -le "$budget" ] || { say "FAIL: Setup.exe is larger than its budget"; fail=1; }
fi
check_pe32 "$bin/IntallerRes.dll" ""
if [ -f "$bin/IntallerRes.dll" ] && i686-w64-mingw32-objdump -p "$bin/IntallerRes.dll" | grep -q 'DLL Name'; then
    say "FAIL: IntallerRes.dll imports code"; fail=1
fi
[ $fail -eq 0 ] && say "i686 binaries OK"
exit $fail
