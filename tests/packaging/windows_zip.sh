#!/bin/sh
# The Windows zip a player unpacks: zumora.exe, its readme, licence and
# third-party notices, nothing else; the texts as Notepad reads them, the
# readme UTF-8 with a byte-order mark, all with CR LF line ends, the licence
# the project's, the notices winpthreads' among them; the
# program a GUI one built with the stack protector that needs no DLL beyond
# those every Windows has, and carries its manifest and version.
#   windows_zip.sh CPACK BUILD_DIR OBJDUMP SOURCE_DIR VERSION
set -eu
cpack=$1 build=$2 objdump=$3 source=$4 version=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && "$cpack" -G ZIP -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G ZIP"; }
zip=$work/zumora-$version-win64.zip
[ -f "$zip" ] || fail "no zumora-$version-win64.zip: $(ls "$work")"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
found=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||; s|^[^/]*/||' | sort | tr '\n' ' ')
[ "$found" = "license.txt readme.txt third-party-notices.txt zumora.exe " ] || fail "the zip holds: $found"
exe=$(find "$work/unpacked" -name zumora.exe)
readme=$(find "$work/unpacked" -name readme.txt)
license=$(find "$work/unpacked" -name license.txt)
notices=$(find "$work/unpacked" -name third-party-notices.txt)

[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "readme.txt has no UTF-8 byte-order mark"
tail -c +4 "$readme" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || fail "readme.txt is not UTF-8"
for text in "$readme" "$license" "$notices"; do
    lines=$(wc -l <"$text")
    [ "$lines" -gt 0 ] && [ "$(grep -c "$(printf '\r')\$" "$text")" = "$lines" ] \
        || fail "$(basename "$text") has lines that do not end in CR LF"
    [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$(basename "$text") does not end in CR LF"
done
tr -d '\r' <"$license" | cmp -s - "$source/LICENSE" || fail "license.txt is not the project's LICENSE"
tr -d '\r' <"$notices" | cmp -s - "$source/packaging/windows-notices.txt" ||
    fail "third-party-notices.txt is not packaging/windows-notices.txt"
# The program links winpthreads in: its notice must go with every copy.
if "$objdump" -t "$build/zumora.exe" | grep -q 'pthread_'; then
    grep -q '^Copyright (c) 2011-2016 mingw-w64 project' "$notices" || fail "zumora.exe links winpthreads; its notice is missing"
fi

# Built with the stack protector, from mingw-w64's libssp.
"$objdump" -t "$build/zumora.exe" | grep -q '__stack_chk_fail' || fail "zumora.exe has no stack protector"

"$objdump" -p "$exe" >"$work/headers"
grep -q 'Subsystem.*(Windows GUI)' "$work/headers" || fail "zumora.exe is not a GUI program"
# Windows' own; ADVAPI32 gives the stack protector's guard its random value.
allowed=" GDI32.dll KERNEL32.dll MSIMG32.dll msvcrt.dll USER32.dll WINMM.dll COMCTL32.dll UxTheme.dll SHELL32.dll "
allowed="$allowed ADVAPI32.dll "
for dll in $(sed -n 's/.*DLL Name: //p' "$work/headers"); do
    case "$allowed" in
        *" $dll "*) ;;
        *) fail "zumora.exe needs $dll" ;;
    esac
done
grep -q 'Microsoft.Windows.Common-Controls' "$exe" || fail "no common controls 6 in the manifest"
grep -q 'PerMonitorV2' "$exe" || fail "no per-monitor DPI awareness in the manifest"
grep -q "name=\"Zumora.Zumora\" version=\"$version.0\"" "$exe" || fail "the manifest is not of version $version.0"
strings -el "$exe" >"$work/texts"
grep -q '^FileVersion$' "$work/texts" || fail "no version resource"
# Its strings in Japanese, and the licence's copyright among them.
grep -qx 041104B0 "$work/texts" || fail "the version resource's strings are not marked Japanese (041104B0)"
grep -qxF "$(grep -m 1 '^Copyright ' "$source/LICENSE")" "$work/texts" || fail "no LegalCopyright from LICENSE"
python3 -c 'import re, sys; sys.exit(not re.search(rb"T\0r\0a\0n\0s\0l\0a\0t\0i\0o\0n\0\0\0(\0\0)?\x11\x04\xb0\x04",
    open(sys.argv[1], "rb").read()))' "$exe" || fail "the version resource's Translation is not 0x0411, 1200"
echo "zip: $found(readme.txt with a byte-order mark); $(sed -n 's/.*DLL Name: //p' "$work/headers" | tr '\n' ' ')"
