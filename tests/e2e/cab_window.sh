#!/bin/sh
# The real program on a desktop with openbox: the cab window's frame stands
# where the placement rule puts it, and closing it through the window manager
# ends the program with status 0.
set -eu
. "$(dirname "$0")/lib.sh"

"$ZUMORA" &
pid=$!
story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 3 || true)
[ -n "$story" ] && press_until_gone "$story" Return
cab=$(wait_window 'ズモラ!' 10) || fail "no cab window"
sleep 0.3

set -- $(screen_size)
sw=$1 sh=$2
set -- $(frame_geometry "$cab")
left=$1 top=$2 width=$3 height=$4
[ "$width" -gt 250 ] || fail "frame width $width: no frame from the window manager"
want_left=$(awk -v h="$(half_difference_px "$sw" "$width")" 'BEGIN { print h - 200 / 15 }')
want_top=$(half_difference_px "$sh" "$height")
near "$left" "$want_left" || fail "frame left $left, want $want_left"
near "$top" "$want_top" || fail "frame top $top, want $want_top"
echo "cab frame at $left,$top size ${width}x$height (want $want_left,$want_top)"

wmctrl -i -c "$cab"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after closing the cab window"
echo "1 passed, 0 failed"
