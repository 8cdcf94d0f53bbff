#!/bin/sh
# A round of the real game on a desktop that places every window itself
# (weston, sway): the game's screen comes up as one window of its own, the stage,
# with the three windows in frames the game draws, placed by the rules on
# it within a pixel (the cab 200 twips left of the middle, the balloon
# centred 100 twips above it, the brake window 100 twips right of the cab
# with both bottom edges level); a button held in the brake window turns the
# crank on the screen the compositor draws (an Xvfb's window, OUTER_SCREEN
# on OUTER_DISPLAY); a drag by the brake window's
# caption moves it; the crash, its epilogue and OK in the END box end the game.
set -eu
. "$(dirname "$0")/lib.sh"

"$ZUMORA" </dev/null &
pid=$!
trap 'status=$?; kill "$pid" 2>/dev/null || true; finish_e2e $status' EXIT

# Nothing where the window has gone: the desktop's own frames come and go.
# (xwininfo with no window waits for a click on one.)
parent_of() {
    [ -n "$1" ] && [ "$1" != 0x0 ] || return 0
    xwininfo -children -id "$1" 2>/dev/null | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p'
}

# The visible window titled $1 that stands in a frame on the stage, within
# $2 seconds; prints its id.
on_stage() {
    since_s=$(date +%s)
    while waiting "$since_s" "$2"; do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
            frame=$(parent_of "$id")
            [ -n "$frame" ] && [ "$(parent_of "$frame")" = "$stage" ] && { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

# A frame's place on the stage and its size: "left top width height".
frame_on_stage() {
    xwininfo -id "$(parent_of "$1")" | awk '
        /Relative upper-left X/ { x = $NF } /Relative upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x, y, w, h }'
}

answer_story_box "the round"
balloon=$(wait_window 'Form2' 5) || fail "no balloon"
# Where the desktop would not put the windows as asked, the stage comes.
since_s=$(date +%s)
stage=""
while [ -z "$stage" ]; do
    frame=$(parent_of "$balloon")
    candidate=$(parent_of "$frame")
    [ -n "$candidate" ] && [ "$candidate" != 0x0 ] &&
        [ "$(xwininfo -id "$candidate" 2>/dev/null | sed -n 's/.*Window id: [^ ]* "\(.*\)"$/\1/p')" = 'ズモラ!' ] &&
        stage=$candidate
    waiting "$since_s" 10 || fail "no stage: the balloon stands in $frame"
    sleep 0.05
    [ -n "$stage" ] || balloon=$(wait_window 'Form2' 5) || fail "the balloon went"
done
cab=$(on_stage 'ズモラ!' 5) || fail "no cab window on the stage"
# Placed again on the stage, by the size the stage ends up with, the windows
# may take a moment to get there.
cab_and_balloon_placed() {
    set -- $(xwininfo -id "$stage" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
    sw=$1 sh=$2
    set -- $(frame_on_stage "$cab")
    cl=$1 ct=$2 cw=$3 ch=$4
    set -- $(frame_on_stage "$balloon")
    ll=$1 lt=$2 lw=$3 lh=$4
    echo "stage ${sw}x$sh: cab $cl,$ct ${cw}x$ch  balloon $ll,$lt ${lw}x$lh"
    [ "$ch" -gt 180 ] || fail "cab frame height $ch: no caption bar drawn"
    check_cab_and_balloon "$sw" "$sh" "$cl" "$ct" "$cw" "$ch" "$ll" "$lt" "$lw" "$lh"
}
until_holds 5 cab_and_balloon_placed

brake=$(on_stage 'ブレーキ' 20) || fail "no brake window on the stage after the opening"
brake_placed() {
    set -- $(frame_on_stage "$brake")
    bl=$1 bt=$2 bw=$3 bh=$4
    echo "brake $bl,$bt ${bw}x$bh"
    [ "$bh" -gt 80 ] || fail "brake frame height $bh: no caption bar drawn"
    check_brake_beside "$cl" "$ct" "$cw" "$ch" "$bl" "$bt" "$bw" "$bh"
}
until_holds 3 brake_placed

# What window $1 shows on the screen the compositor draws, and where it
# stands there: "left top width height".
on_screen() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
screen_look() {
    env DISPLAY="$OUTER_DISPLAY" "$WINDOW_PICTURE" "$OUTER_SCREEN" $(on_screen "$1")
}

# The crank read off the screen the compositor draws.
set -- $(on_screen "$brake")
ax=$1 ay=$2 aw=$3 ah=$4
[ -n "${OUTER_SCREEN:-}" ] || fail "no compositor's output on ${OUTER_DISPLAY:-no display}"
hold_turns_the_crank $((ax + aw / 2)) $((ay + ah - 20)) screen_look "$brake"

# Dragged by its caption 60 px left and 40 px up, as on a desktop.
xdotool mousemove $((ax + 20)) $((ay - 8)) mousedown 1 mousemove $((ax - 10)) $((ay - 28)) \
    mousemove $((ax - 40)) $((ay - 48)) mouseup 1
dragged() {
    set -- $(frame_on_stage "$brake")
    [ "$1,$2" = "$((bl - 60)),$((bt - 40))" ] || fail "dragged to $1,$2, want $((bl - 60)),$((bt - 40))"
}
until_holds 3 dragged

cab_and_balloon() {
    screen_look "$cab"
    if xwininfo -id "$balloon" 2>/dev/null | grep -q IsViewable; then screen_look "$balloon"; else echo "no balloon"; fi
}
# xdotool names windows in decimal.
crash_to_the_end "$(printf '%d' "$stage")" cab_and_balloon
