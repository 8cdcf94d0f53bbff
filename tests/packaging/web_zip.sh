#!/bin/sh
# The web zip a static host serves: the page, the program and its .wasm, the
# icon, the font with its licence, the game's licence and the notices of what
# the program carries, nothing else; the page names the files
# it loads, and each of them is in the zip.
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
found=$(cd "$work/unpacked/$top" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
want="LICENSE.txt THIRD-PARTY-NOTICES.txt fonts/IPA_Font_License.txt fonts/ipagp.ttf icon.png index.html zumora.js zumora.wasm "
[ "$found" = "$want" ] || fail "the zip holds: $found"
cd "$work/unpacked/$top"
for file in $(sed -n 's/.*\(src\|href\)="\([^"]*\)".*/\2/p; s/.*url(\([^)]*\)).*/\1/p' index.html); do
    [ -f "$file" ] || fail "index.html loads $file, which is not in the zip"
done
grep -q "IPA" fonts/IPA_Font_License.txt || fail "the font's licence is not its licence"
cmp -s LICENSE.txt "$source/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
cmp -s THIRD-PARTY-NOTICES.txt "$source/packaging/web-notices.txt" ||
    fail "THIRD-PARTY-NOTICES.txt is not packaging/web-notices.txt"
cmp -s zumora.wasm "$build/zumora.wasm" || fail "zumora.wasm is not the one built"
echo "zip $(basename "$zip"): $found"
