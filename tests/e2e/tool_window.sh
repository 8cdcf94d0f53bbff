#!/bin/sh
# The brake window as the window manager sees it: a utility window of the cab
# window's that may be moved and closed, and neither minimised, maximised nor
# resized, as its Motif hints say too. Asked to go alone all the same, it is
# back at once (openbox refuses, fluxbox minimises it); it goes and comes
# back with the cab window.
#   $THREE_WINDOWS the three windows' program, under scripts/with-desktop
set -eu
. "$(dirname "$0")/lib.sh"

"$THREE_WINDOWS" >/dev/null &
pid=$!
trap 'status=$?; kill "$pid" 2>/dev/null || true; finish_e2e $status' EXIT

cab=$(wait_window 'ズモラ!' 10) || fail "no cab window"
brake=$(wait_window 'ブレーキ' 10) || fail "no brake window"
wait_window 'Form2' 10 >/dev/null || fail "no balloon"
sleep 0.3

actions=$(xprop -id "$brake" _NET_WM_ALLOWED_ACTIONS)
echo "$actions"
for wanted in CLOSE MOVE; do
    echo "$actions" | grep -q "_NET_WM_ACTION_$wanted\\b" || fail "the brake window may not $wanted: $actions"
done
for unwanted in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE FULLSCREEN; do
    echo "$actions" | grep -q "_NET_WM_ACTION_$unwanted\\b" && fail "the brake window allows $unwanted: $actions"
done

types=$(xprop -id "$brake" _NET_WM_WINDOW_TYPE)
echo "$types" | grep -q _NET_WM_WINDOW_TYPE_UTILITY || fail "not a utility window: $types"
echo "$types" | grep -q _NET_WM_WINDOW_TYPE_NORMAL && fail "a normal window too: $types"

# Flags, functions, decorations: functions and decorations are set, and
# neither holds the "all" bit, which would turn the rest around.
set -- $(xprop -id "$brake" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ',')
[ $# -ge 3 ] || fail "no Motif hints"
flags=$(($1)) functions=$(($2)) decorations=$(($3))
echo "Motif flags $flags functions $functions decorations $decorations"
[ $((flags & 3)) -eq 3 ] || fail "Motif hints without functions and decorations: flags $flags"
[ "$functions" -eq $((4 | 32)) ] || fail "Motif functions $functions, want move and close (36)"
[ $((decorations & (1 | 32 | 64))) -eq 0 ] || fail "Motif decorations $decorations hold all, minimise or maximise"
[ $((decorations & 8)) -ne 0 ] || fail "Motif decorations $decorations without a title bar"

owner=$(xprop -id "$brake" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[ -n "$owner" ] && [ $((owner)) -eq "$cab" ] ||
    fail "transient for $owner, want the cab window $(printf '0x%x' "$cab")"

viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# Waits up to $3 seconds for window $1 to be viewable ($2 = yes) or not.
wait_viewable() {
    since_s=$(date +%s)
    while waiting "$since_s" "$3"; do
        if viewable "$1"; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
        sleep 0.05
    done
    return 1
}

xdotool windowminimize "$brake"
sleep 1
wait_viewable "$brake" yes 3 || fail "the brake window minimised alone did not come back"
viewable "$cab" || fail "the cab window went with the brake window"

xdotool windowminimize "$cab"
wait_viewable "$cab" no 2 || fail "the cab window was not minimised"
wait_viewable "$brake" no 2 || fail "the brake window stayed when the cab window was minimised"
sleep 0.5
viewable "$brake" && fail "the brake window came back while the cab window is minimised"
wmctrl -i -a "$cab"
wait_viewable "$cab" yes 3 || fail "the cab window did not come back"
wait_viewable "$brake" yes 3 || fail "the brake window did not come back with the cab window"

wmctrl -i -c "$brake"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after closing the brake window"
echo "1 passed, 0 failed"
