#!/bin/sh
# The same sources give the same bytes from any folder and at any time: the
# build is made twice, in two folders of different paths and a little apart,
# and each artefact compared byte for byte.
#   reproducible.sh CMAKE SOURCE_DIR linux|windows|web
# linux: build/zumora and the Debian package; windows: zumora.exe, its
# stripped copy and the MSI; web: the page, its worker, the program and the
# cut font. SOURCE_DATE_EPOCH is the caller's, or the last commit's, as make
# sets it.
set -eu
cmake=$1 source=$2 kind=$3
work=$(mktemp -d)
"$source/scripts/when-gone" $$ "$work" rm -rf "$work"
trap 'rm -rf "$work"' EXIT
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 1700000000)
fi
export SOURCE_DATE_EPOCH

case $kind in
    linux)
        configure() { "$cmake" -S "$source" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUMORA_TESTS=OFF; }
        artefacts="zumora deb/zumora.deb" ;;
    windows)
        configure() {
            "$cmake" -S "$source" -B "$1" --toolchain "$source/cmake/mingw-w64-x86_64.cmake" \
                -DCMAKE_BUILD_TYPE=Release -DZUMORA_TESTS=OFF
        }
        artefacts="zumora.exe packaging/zumora.exe msi/zumora.msi" ;;
    web)
        configure() {
            NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} emcmake "$cmake" -S "$source" -B "$1" \
                -DCMAKE_BUILD_TYPE=Release -DZUMORA_TESTS=OFF
        }
        artefacts="index.html sw.js manifest.webmanifest zumora.js zumora.wasm fonts/zumora-gothic.woff2" ;;
    *) echo "reproducible.sh: no build named $kind" >&2; exit 2 ;;
esac

for folder in "$work/one" "$work/another/folder/two"; do
    configure "$folder" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} "$cmake" --build "$folder" -j 2 >"$work/build.log" 2>&1 ||
        { cat "$work/build.log" >&2; exit 1; }
    case $kind in
        linux)
            (cd "$folder" && "$(dirname "$cmake")/cpack" -G DEB -B "$folder/deb" >"$work/cpack.log" 2>&1) ||
                { cat "$work/cpack.log" >&2; exit 1; }
            mv "$folder"/deb/zumora_*.deb "$folder/deb/zumora.deb" ;;
        windows)
            mkdir "$folder/msi"
            mv "$folder"/zumora-*-win64.msi "$folder/msi/zumora.msi" ;;
    esac
    sleep 1
done

failed=0
for artefact in $artefacts; do
    one=$work/one/$artefact two=$work/another/folder/two/$artefact
    if [ ! -f "$one" ] || [ ! -f "$two" ]; then
        echo "$artefact: not built" >&2
        failed=1
    elif cmp -s "$one" "$two"; then
        echo "$artefact: the same bytes from both folders ($(sha256sum <"$one" | cut -c1-16))"
    else
        echo "$artefact: the two builds differ, first at byte $(cmp "$one" "$two" | sed 's/.*byte \([0-9]*\).*/\1/')" >&2
        failed=1
    fi
done
exit $failed
