#!/bin/sh
# Builds the Debian package from the build tree into a scratch directory,
# unpacks it and checks its files and its dependencies (a package for every
# library the program needs, as dpkg-shlibdeps finds them, and cpack stops
# where it is missing), starts the unpacked program, checks its copyright
# file and changelog against LICENSE and the game's version, its program's
# hardening (hardening-check), and Debian's own checker, lintian: no error
# and no warning.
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
# Each entry starts with a package name, then maybe a version in brackets.
printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//' | cut -d' ' -f1 | sed 's/:.*//' >"$work/depends"
dpkg -x "$deb" "$work/root"
program=$work/root/usr/games/zumora
# Every library the program loads comes from a package that Depends names.
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || { echo "the packaged program needs no library: not the game" >&2; failed=1; }
for library in $needed; do
    path=$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 }')
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | cut -d: -f1 | head -n 1)
    [ -z "$owner" ] && owner=$(dpkg -S "$path" 2>/dev/null | cut -d: -f1 | head -n 1)
    if [ -z "$owner" ]; then
        echo "$library: no package holds $path" >&2
        failed=1
    elif ! grep -qx "$owner" "$work/depends"; then
        echo "Depends does not name $owner, which holds $library" >&2
        failed=1
    fi
done
for package in libc6 libqt6widgets6 fonts-ipafont-gothic qt6-translations-l10n; do
    grep -qx "$package" "$work/depends" || { echo "Depends does not name $package" >&2; failed=1; }
done
version=$("$program" --version) || { echo "the packaged program did not start" >&2; failed=1; }
echo "the packaged program says: $version"

# Where dpkg-shlibdeps and file are missing (here: no program on PATH, as
# CPack's check looks for them), the package is not made, and the check
# names them.
if PATH=$work/bare "$(dirname "$cpack")/cmake" -DCPACK_GENERATOR=DEB -P "$source/packaging/cpack-tools.cmake" \
    >"$work/bare.log" 2>&1; then
    echo "without dpkg-shlibdeps the package would be made" >&2
    failed=1
elif ! grep -q 'needs dpkg-shlibdeps' "$work/bare.log"; then
    echo "the check without dpkg-shlibdeps failed without naming it:" >&2
    cat "$work/bare.log" >&2
    failed=1
fi

CheckInstalledFiles "$work/root" /usr "$source" "$build" deb || failed=1

doc=$work/root/usr/share/doc/zumora
if [ -f "$doc/copyright" ]; then
    head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        { echo "the copyright file is not in Debian's machine-readable form" >&2; failed=1; }
    # The licence's text, as the file's last paragraph holds it, is LICENSE's.
    sed -n '/^License: Expat$/h; /^License: Expat$/!H; ${x;p}' "$doc/copyright" | sed '1d; s/^ //; s/^\.$//' >"$work/terms"
    sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | cmp -s - "$work/terms" ||
        { echo "the copyright file's licence text is not LICENSE's" >&2; diff "$work/terms" "$source/LICENSE" >&2; failed=1; }
fi
if [ -f "$doc/changelog.gz" ]; then
    gzip -dc "$doc/changelog.gz" >"$work/changelog"
    version=$(dpkg-deb -f "$deb" Version)
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$logged" = "$version" ] || { echo "the changelog's newest entry is $logged, the package $version" >&2; failed=1; }
    maintainer=$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)
    [ "$maintainer" = "$(dpkg-deb -f "$deb" Maintainer)" ] ||
        { echo "the changelog is signed by $maintainer, the package's maintainer is another" >&2; failed=1; }
fi

# Built as Debian builds its own packages, with hardening=+all. Debian 12's
# C start files carry no note of the CPU's control-flow checks, so no program
# linked there has one, Debian's own neither: the game's own code is checked
# for them instead, its main starting with an endbr64 (in the build's
# program, which still has the symbol).
if command -v hardening-check >/dev/null 2>&1; then
    if hardening-check --nocfprotection "$work/root/usr/games/zumora" >"$work/hardening" 2>&1; then
        echo "hardening-check: $(sed -n 's/^ *\(.*\): yes.*/\1/p' "$work/hardening" | paste -sd, - | sed 's/,/, /g')"
    else
        cat "$work/hardening" >&2
        echo "hardening-check: the program is not hardened as Debian's packages are" >&2
        failed=1
    fi
else
    echo "hardening-check is not installed (scripts/install-deps brings devscripts)" >&2
    failed=1
fi
if [ "$(dpkg --print-architecture)" = amd64 ] &&
    ! objdump -d --disassemble=main "$build/zumora" | grep -A1 '<main>:' | grep -q endbr64; then
    echo "no endbr64 in the program: not built with -fcf-protection" >&2
    failed=1
fi

if command -v lintian >/dev/null 2>&1; then
    # Informational tags are shown; errors and warnings fail.
    status=0
    lintian --display-info --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || status=$?
    grep -v '^running with root privileges' "$work/lintian" || true
    if [ "$status" -ne 0 ]; then
        echo "lintian: exit status $status, errors or warnings" >&2
        failed=1
    else
        echo "lintian: no error, no warning"
    fi
else
    echo "lintian is not installed (scripts/install-deps brings it)" >&2
    failed=1
fi
exit $failed
