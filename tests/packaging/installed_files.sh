# Sourced by the install and package tests.
#   CheckInstalledFiles <root> <prefix> <source dir> <build dir>
# Fails unless <root><prefix> holds exactly the program, its menu entry, its
# metainfo for software centres and its icons, each icon at the size its
# folder promises, and AppStream finds them all consistent.
CheckInstalledFiles() {
    root=$1
    prefix=$2
    source=$3
    build=$4
    top=$root$prefix
    sizes="32 48 64 128 256"
    failed=0

    metainfo=share/metainfo/io.github.zumora.zumora.metainfo.xml
    expected="bin/zumora
share/applications/zumora.desktop
$metainfo"
    for n in $sizes; do
        expected="$expected
share/icons/hicolor/${n}x$n/apps/zumora.png"
    done
    found=$(cd "$root" && find . -type f -o -type l | sed "s|^\./||" | LC_ALL=C sort)
    want=$(printf '%s\n' "$expected" | sed "s|^|${prefix#/}/|" | LC_ALL=C sort)
    if [ "$found" != "$want" ]; then
        echo "installed files differ from the expected ones:" >&2
        printf '%s\n' "$want" >"$root.want"
        printf '%s\n' "$found" >"$root.found"
        diff "$root.want" "$root.found" >&2 || true
        rm -f "$root.want" "$root.found"
        failed=1
    fi

    if [ -f "$top/bin/zumora" ]; then
        [ -x "$top/bin/zumora" ] || { echo "bin/zumora is not executable" >&2; failed=1; }
        case $(file -b "$top/bin/zumora") in
            ELF*executable*) ;;
            *) echo "bin/zumora is no executable program: $(file -b "$top/bin/zumora")" >&2; failed=1 ;;
        esac
    fi

    desktop=$top/share/applications/zumora.desktop
    if [ -f "$desktop" ] && ! cmp -s "$desktop" "$source/packaging/zumora.desktop"; then
        echo "the installed zumora.desktop is not the one in packaging/" >&2
        failed=1
    fi

    if [ -f "$top/$metainfo" ] && ! cmp -s "$top/$metainfo" "$build/packaging/${metainfo##*/}"; then
        echo "the installed metainfo is not the one the build made" >&2
        failed=1
    fi
    # The metainfo's launchable must name the installed menu entry.
    appstreamcli validate-tree --no-net "$top" >&2 || failed=1

    for n in $sizes; do
        icon=$top/share/icons/hicolor/${n}x$n/apps/zumora.png
        [ -f "$icon" ] || continue
        case $(file -b "$icon") in
            "PNG image data, $n x $n,"*) ;;
            *) echo "${n}x$n/apps/zumora.png is not a $n by $n PNG: $(file -b "$icon")" >&2; failed=1 ;;
        esac
    done
    return $failed
}
