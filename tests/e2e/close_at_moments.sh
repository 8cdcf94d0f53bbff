#!/bin/sh
# Closing the cab window or the brake window through the window manager ends
# the real program with status 0, with no box of the round before its end,
# whatever the round is doing:
# a wait of the opening, the door loop, the fall, the crash scene. One run of
# the program per moment, all on this one desktop.
set -eu
. "$(dirname "$0")/lib.sh"

# Moments are taken from what the screen shows: the cab window appears as the
# opening's waits begin, the brake window as the fall begins, and it goes
# again when the cab reaches floor 0 and the crash scene begins.
start_round() {
    "$ZUMORA" </dev/null &
    pid=$!
    answer_story_box "$1"
}

since() {
    awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'
}

# The windows titled "ズモラ!" on the screen: the cab window, and a box too
# once the epilogue is up.
boxes_shown() {
    xdotool search --onlyvisible --name '^ズモラ!$' 2>/dev/null | grep -vx "$cab" | wc -l
}

brake_shown() {
    xdotool search --onlyvisible --name '^ブレーキ$' >/dev/null 2>&1
}

close_and_check() {
    what=$1 window=$2
    [ "$(boxes_shown)" -eq 0 ] || fail "$what: an epilogue box is up already"
    kill -0 "$pid" 2>/dev/null || fail "$what: the program ended before the close"
    closed=$(now)
    wmctrl -i -c "$window"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "$what: exit status $status after the close (boxes up: $(boxes_shown))"
    echo "$what: closed at $(awk -v a="$opened" -v b="$closed" 'BEGIN { printf "%.2f", b - a }') s, ended $(since "$closed") s later"
}

wait_brake() {
    brake=$(wait_window 'ブレーキ' 20) || fail "$1: no brake window"
    fall=$(now)
}

# Cab window in the first wait of the opening.
start_round "opening wait"
sleep 0.5
brake_shown && fail "opening wait: the brake window is up"
close_and_check "cab window, opening wait" "$cab"

# Brake window early in the fall; this run also times the opening.
start_round "fall"
wait_brake "fall"
opening=$(awk -v a="$opened" -v b="$fall" 'BEGIN { print b - a }')
echo "opening lasted $(printf '%.2f' "$opening") s"
sleep 0.5
close_and_check "brake window, fall" "$brake"

# Cab window early in the fall.
start_round "fall"
wait_brake "fall"
sleep 0.5
close_and_check "cab window, fall" "$cab"

# Cab window in the door loop. The cab shows the same picture from its first
# paint until the loop's first slice hides the portrait, about 7 s later, so
# the first change after the picture has held still is the loop; it then
# lasts 49 slices. Aiming at a moment from another run's opening misses the
# loop on a busy machine, where one opening runs seconds longer than another.
cab_picture() {
    xwd -silent -id "$cab" 2>/dev/null | md5sum | cut -c1-32
}
start_round "door loop"
still=0 since_s=$(date +%s) picture=$(cab_picture)
while [ $still -lt 10 ]; do
    waiting "$since_s" 10 || fail "door loop: the cab window never held still"
    sleep 0.05
    next=$(cab_picture)
    if [ "$next" = "$picture" ]; then still=$((still + 1)); else still=0 picture=$next; fi
done
since_s=$(date +%s)
while [ "$(cab_picture)" = "$picture" ]; do
    waiting "$since_s" 10 || fail "door loop: the doors never began to close"
    sleep 0.02
done
brake_shown && fail "door loop: the brake window is up"
close_and_check "cab window, door loop" "$cab"

# Cab window in the crash scene: the unbraked fall ends on floor 0, the brake
# window goes, and the scene plays 6 s before the epilogue box.
start_round "crash"
wait_brake "crash"
since_s=$(date +%s)
while xwininfo -id "$brake" 2>/dev/null | grep -q IsViewable; do
    waiting "$since_s" 40 || fail "crash: the brake window did not go"
    sleep 0.05
done
echo "fall lasted $(since "$fall") s"
sleep 1.5
close_and_check "cab window, crash scene" "$cab"

echo "5 passed, 0 failed"
