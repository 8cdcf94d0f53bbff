#!/bin/sh
# Installs the build tree into a scratch DESTDIR as `make install` does,
# stripped, and checks what arrived, then removes it as `make uninstall`
# does: no file may stay.
#   install_tree.sh <cmake> <build dir> <source dir>
set -eu
cmake=$1
build=$2
source=$3
. "$source/tests/packaging/installed_files.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root "$cmake" --install "$build" --prefix /usr/local --strip
CheckInstalledFiles "$root" /usr/local "$source" "$build" install
if readelf -S "$root/usr/local/bin/zumora" | grep -q '\.debug_info'; then
    echo "the installed program keeps its debugging information" >&2
    exit 1
fi
DESTDIR=$root "$source/scripts/uninstall" "$build" /usr/local >/dev/null
left=$(find "$root" ! -type d)
[ -z "$left" ] || { echo "uninstall left behind: $left" >&2; exit 1; }
echo "installed and removed again"
