#!/bin/sh
# Builds the Debian package from the build tree into a scratch directory,
# unpacks it and checks its files and its dependencies.
#   deb_package.sh <cpack> <build dir> <source dir>
set -eu
cpack=$1
build=$2
source=$3
. "$source/tests/packaging/installed_files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
}
set -- "$work"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "cpack made no single .deb:" "$@" >&2
    cat "$work/cpack.log" >&2
    exit 1
fi
deb=$1

failed=0
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 fonts-ipafont-gothic; do
    # Each entry starts with a package name, then maybe a version in brackets.
    if ! printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//' | cut -d' ' -f1 | grep -qx "$package"; then
        echo "Depends does not name $package" >&2
        failed=1
    fi
done

dpkg -x "$deb" "$work/root"
CheckInstalledFiles "$work/root" /usr "$source" "$build" || failed=1
exit $failed
