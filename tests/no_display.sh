#!/bin/sh
# Without a display to run on the game says so in one line, naming the
# display or the Qt platform it tried, and exits 1: no
# display at all, one that no server answers, a name that is no display, a
# screen that a running server does not have, a Wayland session with no X
# server beside it, Qt platforms that cannot start here (no plugin, no frame
# buffer, no graphics device), and Qt platforms that start but show the player
# no window, even with a running server there. Under Wayland with no X
# server beside it, the line says that the game needs XWayland. A name with a
# line break or other control characters in it is written escaped, on the
# one line. A server that takes the connection and never answers (stopped,
# or a socket nobody serves) is said not to answer within seconds. Runs
# under scripts/with-desktop --no-wm, whose server stands in for the running
# one.
set -u
server=${DISPLAY:-}
if [ -z "$server" ]; then
    echo "FAIL: no running X server to ask for a screen it lacks; run under scripts/with-desktop --no-wm"
    exit 1
fi
# A display with no server, its lock file taken as a server takes it, so that
# no other run (of this test or a server's) puts a socket there meanwhile.
n=77
until [ ! -e "/tmp/.X11-unix/X$n" ] && (set -C; printf '%10d\n' $$ >"/tmp/.X$n-lock") 2>/dev/null; do
    n=$((n + 1))
done

work=$(mktemp -d)
stopped=""
silent=""
trap 'for p in $stopped $silent; do kill -CONT "$p"; kill "$p"; done 2>/dev/null; rm -rf "$work" "/tmp/.X$n-lock"' EXIT
failed=0
# check WHAT NAMED [VARIABLE=VALUE...] PROGRAM: NAMED is what the line must say.
check() {
    what=$1
    named=$2
    shift 2
    out=$(timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>&1 </dev/null)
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
    elif ! printf '%s' "$out" | grep -qF -- "$named"; then
        echo "FAIL: $what: does not say $named: $out"
        failed=1
    else
        printf '%s: %s\n' "$what" "$out"
    fi
}

xwayland="the game needs XWayland"
check "no display" "DISPLAY is not set" "$1"
check "display :$n with no server" "X display \":$n\"" DISPLAY=":$n" "$1"
check "no display name" "X display \"not-a-display\"" DISPLAY="not-a-display" "$1"
check "screen 5 of a server with one" "X display \"${server%.*}.5\"" DISPLAY="${server%.*}.5" "$1"
check "Wayland only" "Wayland display \"wayland-$n\"; $xwayland" WAYLAND_DISPLAY="wayland-$n" "$1"
check "Wayland asked for, no X" "Wayland display \"wayland-$n\"; $xwayland" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="wayland-$n" "$1"
check "Wayland asked for, Qt's own display" "Wayland display \"wayland-0\"; $xwayland" QT_QPA_PLATFORM=wayland "$1"
check "Wayland's EGL asked for, then X" "Wayland display \"wayland-$n\"; $xwayland" \
    QT_QPA_PLATFORM="wayland-egl;xcb" WAYLAND_DISPLAY="wayland-$n" "$1"
check "XWayland gone" "X display \":$n\" beside the Wayland display \"wayland-$n\"; $xwayland" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="wayland-$n" DISPLAY=":$n" "$1"
check "no such Qt platform" "\"no-such-platform\" platform" QT_QPA_PLATFORM=no-such-platform DISPLAY="$server" "$1"
check "linuxfb, no frame buffer" "\"linuxfb\" platform" QT_QPA_PLATFORM=linuxfb "$1"
check "eglfs, no graphics device" "\"eglfs\" platform" QT_QPA_PLATFORM=eglfs "$1"
for platform in offscreen minimal vnc vkkhrdisplay "offscreen;minimal" "vnc:size=800x600"; do
    check "$platform, which shows no window" "\"${platform%%[;:]*}\" platform" \
        QT_QPA_PLATFORM="$platform" DISPLAY="$server" "$1"
done
newline=$(printf ':%s\nscreen\033[2J' "$n")
check "a display name with a line break and an escape" "X display \":$n\\nscreen\\x1b[2J\"" DISPLAY="$newline" "$1"
check "a platform name with a line break" "\"no-such\\nplatform\" platform" \
    QT_QPA_PLATFORM="$(printf 'no-such\nplatform')" DISPLAY="$server" "$1"
# Servers that take the connection and never answer: one stopped, and a
# socket that nobody serves at a free display's abstract address.
# Waits until file $1 has been written to, for 30 s at most: $2 has started.
written() {
    i=0
    until [ -s "$1" ]; do
        i=$((i + 1))
        if [ $i -gt 600 ]; then
            echo "FAIL: $2 did not start"
            failed=1
            return 1
        fi
        sleep 0.05
    done
}
Xvfb -displayfd 3 -nolisten tcp 3>"$work/stopped" >/dev/null 2>&1 &
stopped=$!
if written "$work/stopped" Xvfb; then
    kill -STOP "$stopped"
    check "a stopped server" "X display \":$(cat "$work/stopped")\" does not answer" DISPLAY=":$(cat "$work/stopped")" "$1"
fi
kill -CONT "$stopped"
kill "$stopped"
wait "$stopped" 2>/dev/null
stopped=""
# The first display from 77 with no server and an abstract address that no
# other program (another run of this test) has taken.
perl -MIO::Socket::UNIX -e '$| = 1;
    for my $d (77 .. 999) {
        next if -e "/tmp/.X11-unix/X$d" || -e "/tmp/.X$d-lock";
        our $socket = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => "\0/tmp/.X11-unix/X$d", Listen => 5);
        if ($socket) { print "$d\n"; sleep 60; exit }
    }' >"$work/silent" &
silent=$!
written "$work/silent" "the silent socket" &&
    check "a socket that never answers" "X display \":$(cat "$work/silent")\" does not answer" \
        DISPLAY=":$(cat "$work/silent")" "$1"
kill "$silent"
wait "$silent" 2>/dev/null
silent=""
exit $failed
