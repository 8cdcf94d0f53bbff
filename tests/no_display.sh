#!/bin/sh
# Without a display to run on the game says so in one line and exits 1: no
# display at all, one that no server answers, a name that is no display, and
# a Wayland session with no X server beside it.
set -u
n=77
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
    n=$((n + 1))
done

failed=0
check() {
    what=$1
    shift
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>&1 </dev/null)
    status=$?
    lines=$(printf '%s\n' "$out" | wc -l)
    if [ "$status" -ne 1 ]; then
        echo "FAIL: $what: exit status $status, want 1: $out"
        failed=1
    elif [ "$lines" -ne 1 ]; then
        echo "FAIL: $what: $lines lines, want one: $out"
        failed=1
    elif ! printf '%s' "$out" | grep -qi 'display'; then
        echo "FAIL: $what: does not speak of the display: $out"
        failed=1
    else
        echo "$what: $out"
    fi
}

check "no display" "$1"
check "display :$n with no server" DISPLAY=":$n" "$1"
check "no display name" DISPLAY="not-a-display" "$1"
check "Wayland only" WAYLAND_DISPLAY="wayland-$n" "$1"
exit $failed
