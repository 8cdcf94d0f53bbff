#!/bin/sh
# The raw pictures that every build carries hold the pixels of the committed
# PNGs: converting them again gives the same bytes.
#   windows_pictures.sh RAW_PICTURES <source dir>
set -eu
convert=$1 pictures=$2/windows/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
raws=$(ls "$pictures"/*.bgra 2>/dev/null || true)
[ -n "$raws" ] || { echo "no raw pictures in $pictures" >&2; exit 1; }
for raw in $raws; do
    name=$(basename "$raw" .bgra)
    "$convert" "$work" "$pictures/$name.png"
    if ! cmp "$work/$name.bgra" "$raw"; then
        echo "windows/pictures/$name.bgra is stale: run raw_pictures and commit it" >&2
        exit 1
    fi
done
