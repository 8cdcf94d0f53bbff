#!/bin/sh
# The web zip a static host serves: the page, its look, script, worker and
# manifest, the program and its .wasm, the icons, the font cut to the game with its
# licence, its characters and its notes, the game's licence and the notices
# of what the program carries, nothing else; the page and the worker name the
# files they load, and each of them is in the zip.
#   web_zip.sh CPACK BUILD_DIR SOURCE_DIR
set -eu
cpack=$1 build=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && "$cpack" -G ZIP -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G ZIP"; }
zip=$(ls "$work"/zumora-*-web.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no zumora-<version>-web.zip"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
top=$(cd "$work/unpacked" && ls)
found=$(cd "$work/unpacked/$top" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '
' ' ')
want="LICENSE.txt THIRD-PARTY-NOTICES.txt fonts/IPA_Font_License.txt fonts/README.txt fonts/zumora-gothic-characters.txt fonts/zumora-gothic.woff2 icon-192.png icon-512.png icon.png index.html loader.js manifest.webmanifest page.css sw.js zumora.js zumora.wasm "
[ "$found" = "$want" ] || fail "the zip holds: $found"
cd "$work/unpacked/$top"
for file in $(sed -n 's/.*\(src\|href\)="\([^"]*\)".*/\2/p' index.html) \
    $(sed -n 's/.*pageFont = '"'"'\([^'"'"']*\)'"'"'.*/\1/p' loader.js) \
    $(sed -n 's/^var files = {\(.*\)};/\1/p' sw.js | grep -o "'[^']*': \[" | tr -d "':["); do
    [ -f "$file" ] || fail "the page loads $file, which is not in the zip"
done
grep -q "IPA" fonts/IPA_Font_License.txt || fail "the font's licence is not its licence"
cmp -s LICENSE.txt "$source/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
cmp -s THIRD-PARTY-NOTICES.txt "$source/packaging/web-notices.txt" ||
    fail "THIRD-PARTY-NOTICES.txt is not packaging/web-notices.txt"
cmp -s zumora.wasm "$build/zumora.wasm" || fail "zumora.wasm is not the one built"
echo "zip $(basename "$zip"): $found"
