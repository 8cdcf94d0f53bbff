#!/bin/sh
# Two rounds of the real game on the desktop it runs under, with the window
# manager's states thrown at its windows: the cab window and the brake
# window maximised, made full-screen, and made full-screen and taken back at
# once (a manager that will not have it refuses it), shaded and unshaded
# where the manager shades, and resized by the manager's move-resize; the
# balloon and each box minimised, the END box made full-screen.
# The windows end each where the placement rules put them, at their own
# size, within a pixel; the balloon and each box come back; the second
# round's brake window stands beside the cab where it really stands.
set -eu
. "$(dirname "$0")/lib.sh"

"$ZUMORA" </dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$E2E_TMP"' EXIT

client_size() {
    xwininfo -id "$1" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }'
}

viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# Waits up to $2 seconds for window $1 to be viewable.
wait_viewable() {
    i=0
    while [ $i -lt $(($2 * 20 * PATIENCE)) ]; do
        viewable "$1" && return 0
        i=$((i + 1))
        sleep 0.05
    done
    return 1
}

# Each state in turn on window $1 (named $2, of client size $3), which must
# end where it stood before (its frame's left $4 and top $5), at its size.
throw_states() {
    for state in maximise fullscreen refused shade resize; do
        case $state in
            maximise) wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz ;;
            fullscreen) wmctrl -i -r "$1" -b add,fullscreen ;;
            refused) wmctrl -i -r "$1" -b add,fullscreen && wmctrl -i -r "$1" -b remove,fullscreen ;;
            shade) wmctrl -i -r "$1" -b add,shaded && sleep 0.5 && wmctrl -i -r "$1" -b remove,shaded ;;
            resize) wmctrl -i -r "$1" -e 0,-1,-1,300,300 ;;
        esac
        sleep 0.5
        until_holds 5 state_undone "$@"
    done
}

# A busy machine may take a while to put the window back.
state_undone() {
    now_at=$(settled_geometry "$1")
    size=$(client_size "$1")
    echo "$2 after $state: $now_at, client $size ($(xprop -id "$1" _NET_WM_STATE | sed 's/.*= *//'))"
    [ "$size" = "$3" ] || fail "$2 after $state: client $size, want $3"
    left=${now_at%% *} top=$(echo "$now_at" | cut -d' ' -f2)
    near "$left" "$4" && near "$top" "$5" || fail "$2 after $state stands at $left,$top, want $4,$5"
}

# Box $1 ($2) minimised: it comes back by itself, or else at a click on the
# cab window, or as the cab window comes back where the window manager took
# it away with the box.
minimise_box() {
    xdotool windowminimize "$1" 2>/dev/null || true
    sleep 0.5
    how="by itself"
    if ! wait_viewable "$1" 3; then
        [ -n "${cab:-}" ] || fail "the $2 box, minimised, did not come back"
        if viewable "$cab"; then
            how="at a click on the cab"
            xdotool mousemove --window "$cab" 125 60 click 1
        else
            how="with the cab"
            wmctrl -i -a "$cab"
        fi
        wait_viewable "$1" 3 || fail "the $2 box, minimised, did not come back $how"
    fi
    echo "the $2 box came back $how"
}

set -- $(screen_size)
sw=$1 sh=$2

story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || fail "no story box"
minimise_box "$story" story
press_until_gone "$story" Return || fail "the story box takes no Return"
cab=$(wait_window 'ズモラ!' 5) || fail "no cab window after the story box"
balloon=$(wait_window 'Form2' 5) || fail "no balloon"

cab_at=$(settled_geometry "$cab")
set -- $cab_at $(settled_geometry "$balloon")
echo "screen ${sw}x$sh: cab $1,$2 ${3}x$4  balloon $5,$6 ${7}x$8"
check_cab_and_balloon "$sw" "$sh" "$@"
[ "$4" -gt 180 ] || fail "cab window height $4: no title bar"
[ "${7}x$8" = 594x101 ] || fail "balloon ${7}x$8, want 594x101 without a frame"
throw_states "$cab" cab 250x180 $cab_at
xdotool windowminimize "$balloon" 2>/dev/null || true
sleep 0.5
wait_viewable "$balloon" 3 || fail "the balloon, minimised, did not come back"
set -- $cab_at $(settled_geometry "$balloon")
check_cab_and_balloon "$sw" "$sh" "$@"

brake=$(wait_window 'ブレーキ' 20) || fail "no brake window after the opening"
brake_at=$(settled_geometry "$brake")
set -- $cab_at $brake_at
check_brake_beside "$@"
[ "$8" -gt 90 ] || fail "brake window height $8: no title bar with its close box"
throw_states "$brake" brake 81x80 $brake_at

# Held until the cab stops, which it does within a few seconds.
set -- $brake_at
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 20)) mousedown 1
epilogue=$(wait_box 30 "$brake") || fail "no epilogue box"
xdotool mouseup 1
minimise_box "$epilogue" epilogue
press_until_gone "$epilogue" Return || fail "the epilogue box takes no key"
end=$(wait_box 5 "$epilogue") || fail "no END box"
minimise_box "$end" END
# Where a box stands is the desktop's to say: made full-screen, it comes
# back at its size, out of the state, wholly on the screen.
before=$(client_size "$end")
wmctrl -i -r "$end" -b add,fullscreen
sleep 0.5
end_box_back() {
    set -- $(settled_geometry "$end")
    echo "the END box, made full-screen: $1,$2 ${3}x$4, client $(client_size "$end")"
    [ "$(client_size "$end")" = "$before" ] && ! xprop -id "$end" _NET_WM_STATE | grep -q FULLSCREEN ||
        fail "the END box made full-screen: client $(client_size "$end"), was $before; $(xprop -id "$end" _NET_WM_STATE)"
    [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$sw" ] && [ $(($2 + $4)) -le "$sh" ] ||
        fail "the END box made full-screen stands at $1,$2 ${3}x$4, not wholly on the screen"
}
until_holds 5 end_box_back
press_until_gone "$end" Escape || fail "the END box takes no key"

story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 5) || fail "Cancel did not start a new round"
press_until_gone "$story" Return || fail "the second story box takes no key"
brake=$(wait_window 'ブレーキ' 20) || fail "no brake window in the second round"
set -- $(settled_geometry "$cab") $(settled_geometry "$balloon")
echo "second round: cab $1,$2 ${3}x$4  balloon $5,$6 ${7}x$8"
check_cab_and_balloon "$sw" "$sh" "$@"
set -- $(settled_geometry "$cab") $(settled_geometry "$brake")
echo "second round: brake $5,$6 ${7}x$8"
check_brake_beside "$@"

wmctrl -i -c "$brake"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after closing the brake window"
echo "1 passed, 0 failed"
