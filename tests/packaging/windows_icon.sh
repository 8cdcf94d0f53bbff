#!/bin/sh
# The committed Windows icon file holds the current window icons: packing
# them again gives the same bytes.
#   windows_icon.sh <source dir>
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source/packaging/make-icon" "$work/zumora.ico"
case $(file -b "$source/packaging/zumora.ico") in
    "MS Windows icon resource - 5 icons"*) ;;
    *) echo "packaging/zumora.ico: $(file -b "$source/packaging/zumora.ico")" >&2; exit 1 ;;
esac
if ! cmp "$work/zumora.ico" "$source/packaging/zumora.ico"; then
    echo "packaging/zumora.ico is stale: run packaging/make-icon and commit it" >&2
    exit 1
fi
