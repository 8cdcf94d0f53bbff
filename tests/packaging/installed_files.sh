# Sourced by the install and package tests.
#   CheckInstalledFiles <root> <prefix> <source dir> <build dir> install|deb
# Fails unless <root><prefix> holds exactly the program, its menu entry, its
# metainfo for software centres, its icons and its manual page, and for the
# Debian package its copyright file and changelog: each icon at the size its
# folder promises, the menu entry starting the installed program, and
# AppStream finding them all consistent. `make install` puts the program in
# bin, the Debian package in games.
CheckInstalledFiles() {
    root=$1
    prefix=$2
    source=$3
    build=$4
    kind=$5
    top=$root$prefix
    sizes="32 48 64 128 256"
    files_wrong=0

    metainfo=share/metainfo/io.github.zumora.zumora.metainfo.xml
    if [ "$kind" = deb ]; then
        program=games/zumora
        desktop_made=$build/packaging/deb/zumora.desktop
        expected="share/doc/zumora/copyright
share/doc/zumora/changelog.gz"
    else
        program=bin/zumora
        desktop_made=$source/packaging/zumora.desktop
        expected=""
    fi
    expected="$expected
$program
share/applications/zumora.desktop
share/man/man6/zumora.6.gz
$metainfo"
    for n in $sizes; do
        expected="$expected
share/icons/hicolor/${n}x$n/apps/zumora.png"
    done
    found=$(cd "$root" && find . -type f -o -type l | sed "s|^\./||" | LC_ALL=C sort)
    want=$(printf '%s\n' "$expected" | sed '/^$/d' | sed "s|^|${prefix#/}/|" | LC_ALL=C sort)
    if [ "$found" != "$want" ]; then
        echo "installed files differ from the expected ones:" >&2
        printf '%s\n' "$want" >"$root.want"
        printf '%s\n' "$found" >"$root.found"
        diff "$root.want" "$root.found" >&2 || true
        rm -f "$root.want" "$root.found"
        files_wrong=1
    fi

    if [ -f "$top/$program" ]; then
        [ -x "$top/$program" ] || { echo "$program is not executable" >&2; files_wrong=1; }
        case $(file -b "$top/$program") in
            ELF*executable*) ;;
            *) echo "$program is no executable program: $(file -b "$top/$program")" >&2; files_wrong=1 ;;
        esac
    fi

    desktop=$top/share/applications/zumora.desktop
    if [ -f "$desktop" ]; then
        cmp -s "$desktop" "$desktop_made" || { echo "the installed zumora.desktop is not $desktop_made" >&2; files_wrong=1; }
        # The menu entry starts the installed program: by its path, or by
        # its name from the bin folder that PATH holds.
        exec=$(sed -n 's/^Exec=//p' "$desktop")
        case $exec in
            /*) [ "$exec" = "$prefix/$program" ] || { echo "the menu entry starts $exec, not $prefix/$program" >&2; files_wrong=1; } ;;
            *) [ "bin/$exec" = "$program" ] || { echo "the menu entry starts $exec through PATH, not $program" >&2; files_wrong=1; } ;;
        esac
    fi

    if [ -f "$top/$metainfo" ] && ! cmp -s "$top/$metainfo" "$build/packaging/${metainfo##*/}"; then
        echo "the installed metainfo is not the one the build made" >&2
        files_wrong=1
    fi
    # The metainfo's launchable must name the installed menu entry.
    appstreamcli validate-tree --no-net "$top" >&2 || files_wrong=1

    page=$top/share/man/man6/zumora.6.gz
    if [ -f "$page" ] && ! gzip -dc "$page" | cmp -s - "$source/packaging/zumora.6"; then
        echo "the installed manual page is not packaging/zumora.6" >&2
        files_wrong=1
    fi

    for n in $sizes; do
        icon=$top/share/icons/hicolor/${n}x$n/apps/zumora.png
        [ -f "$icon" ] || continue
        case $(file -b "$icon") in
            "PNG image data, $n x $n,"*) ;;
            *) echo "${n}x$n/apps/zumora.png is not a $n by $n PNG: $(file -b "$icon")" >&2; files_wrong=1 ;;
        esac
    done
    return $files_wrong
}
