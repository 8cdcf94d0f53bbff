#!/bin/sh
# A round of the real game on the desktop it is run under, judged by the
# frames that desktop really gives the windows: the cab window centred 200
# twips left of the middle, the balloon centred 100 twips above it, the brake
# window 100 twips right of the cab with both bottom edges level, each within
# a pixel; a button held in the brake window turns the crank on the screen;
# too little brake, the crash, its epilogue and OK in the END box end the game.
set -eu
. "$(dirname "$0")/lib.sh"

"$ZUMORA" </dev/null &
pid=$!
trap 'status=$?; kill "$pid" 2>/dev/null || true; finish_e2e $status' EXIT

answer_story_box "the round"
balloon=$(wait_window 'Form2' 5) || fail "no balloon"

# A desktop that tells the frame late sees the windows placed again first.
set -- $(screen_size)
sw=$1 sh=$2
cab_and_balloon_placed() {
    set -- $(frame_geometry "$cab")
    cl=$1 ct=$2 cw=$3 ch=$4
    set -- $(frame_geometry "$balloon")
    ll=$1 lt=$2 lw=$3 lh=$4
    echo "screen ${sw}x$sh: cab $cl,$ct ${cw}x$ch  balloon $ll,$lt ${lw}x$lh"
    [ "$ch" -gt 180 ] || fail "cab window height $ch: no title bar from the desktop"
    check_cab_and_balloon "$sw" "$sh" "$cl" "$ct" "$cw" "$ch" "$ll" "$lt" "$lw" "$lh"
}
until_holds 5 cab_and_balloon_placed

brake=$(wait_window 'ブレーキ' 20) || fail "no brake window after the opening"
brake_placed() {
    set -- $(frame_geometry "$brake")
    bl=$1 bt=$2 bw=$3 bh=$4
    echo "brake $bl,$bt ${bw}x$bh"
    [ "$bh" -gt 80 ] || fail "brake window height $bh: no title bar from the desktop"
    check_brake_beside "$cl" "$ct" "$cw" "$ch" "$bl" "$bt" "$bw" "$bh"
}
until_holds 5 brake_placed

hold_turns_the_crank $((bl + bw / 2)) $((bt + bh - 20)) "$WINDOW_PICTURE" "$brake"
# The cab window and the balloon, as the X server has them.
cab_and_balloon() {
    window_look "$cab"
    window_look "$balloon" 2>/dev/null || echo "no balloon"
}
crash_to_the_end "" cab_and_balloon
