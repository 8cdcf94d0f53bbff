#!/bin/sh
# The Windows zip a player unpacks: zumora.exe and its readme, nothing else;
# the program a GUI one that needs no DLL beyond those every Windows has, and
# carries its manifest and version.
#   windows_zip.sh CPACK BUILD_DIR OBJDUMP
set -eu
cpack=$1 build=$2 objdump=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && "$cpack" -G ZIP -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G ZIP"; }
zip=$(ls "$work"/zumora-*-win64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no zumora-<version>-win64.zip"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
found=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||; s|^[^/]*/||' | sort | tr '\n' ' ')
[ "$found" = "readme.txt zumora.exe " ] || fail "the zip holds: $found"
exe=$(find "$work/unpacked" -name zumora.exe)

"$objdump" -p "$exe" >"$work/headers"
grep -q 'Subsystem.*(Windows GUI)' "$work/headers" || fail "zumora.exe is not a GUI program"
allowed=" GDI32.dll KERNEL32.dll MSIMG32.dll msvcrt.dll USER32.dll WINMM.dll COMCTL32.dll UxTheme.dll SHELL32.dll "
for dll in $(sed -n 's/.*DLL Name: //p' "$work/headers"); do
    case "$allowed" in
        *" $dll "*) ;;
        *) fail "zumora.exe needs $dll" ;;
    esac
done
grep -q 'Microsoft.Windows.Common-Controls' "$exe" || fail "no common controls 6 in the manifest"
grep -q 'PerMonitorV2' "$exe" || fail "no per-monitor DPI awareness in the manifest"
strings -el "$exe" | grep -q '^FileVersion$' || fail "no version resource"
echo "zip: $found; $(sed -n 's/.*DLL Name: //p' "$work/headers" | tr '\n' ' ')"
