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
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$E2E_TMP"' EXIT

# The frame of window $1 once it has stood still for 0.2 s (at most 5 s): a
# desktop that tells the frame late sees the window placed again first.
settled_geometry() {
    last=$(frame_geometry "$1")
    i=0
    while [ $i -lt 25 ]; do
        sleep 0.2
        current=$(frame_geometry "$1")
        [ "$current" = "$last" ] && break
        last=$current
        i=$((i + 1))
    done
    echo "$last"
}
answer_story_box "the round"
balloon=$(wait_window 'Form2' 5) || fail "no balloon"

set -- $(screen_size)
sw=$1 sh=$2
set -- $(settled_geometry "$cab")
cl=$1 ct=$2 cw=$3 ch=$4
set -- $(settled_geometry "$balloon")
ll=$1 lt=$2 lw=$3 lh=$4
echo "screen ${sw}x$sh: cab $cl,$ct ${cw}x$ch  balloon $ll,$lt ${lw}x$lh"
[ "$ch" -gt 180 ] || fail "cab window height $ch: no title bar from the desktop"
gap=$(awk 'BEGIN { print 100 / 15 }')
want=$(awk -v h="$(half_difference_px "$sw" "$cw")" 'BEGIN { print h - 200 / 15 }')
near "$cl" "$want" || fail "cab left $cl, want $want"
want=$(half_difference_px "$sh" "$ch")
near "$ct" "$want" || fail "cab top $ct, want $want"
near "$ll" "$(half_difference_px "$sw" "$lw")" || fail "balloon left $ll is not centred on a screen $sw wide"
near $((ct - lt - lh)) "$gap" || fail "balloon $((ct - lt - lh)) px above the cab, want $gap"

brake=$(wait_window 'ブレーキ' 20) || fail "no brake window after the opening"
fell=$(date +%s)
set -- $(settled_geometry "$brake")
bl=$1 bt=$2 bw=$3 bh=$4
echo "brake $bl,$bt ${bw}x$bh"
[ "$bh" -gt 80 ] || fail "brake window height $bh: no title bar from the desktop"
near $((bl - cl - cw)) "$gap" || fail "brake window $((bl - cl - cw)) px right of the cab, want $gap"
near $((bt + bh)) $((ct + ch)) || fail "brake window bottom $((bt + bh)), cab bottom $((ct + ch))"

# About a second held: the crank shows more than one position on the screen,
# and the brake stays below what would stop the cab.
before=$("$WINDOW_PICTURE" "$brake")
xdotool mousemove $((bl + bw / 2)) $((bt + bh - 20)) mousedown 1
seen=$E2E_TMP/crank
: >"$seen"
for _ in 1 2 3 4 5 6 7 8; do
    sleep 0.12
    "$WINDOW_PICTURE" "$brake" >>"$seen"
done
xdotool mouseup 1
looks=$(sort -u "$seen" | wc -l)
grep -qvxF "$before" "$seen" || fail "the crank did not turn on the screen while the button was held"
[ "$looks" -ge 2 ] || fail "one look of the brake window over the hold: $(cat "$seen")"
echo "the crank showed $looks looks over the hold"

epilogue=$(wait_box 45) || fail "no epilogue box"
took=$(( $(date +%s) - fell ))
# An unbraked cab falls about 23 s and crashes; a stopped one shows its box sooner.
[ "$took" -ge 27 ] || fail "epilogue after ${took} s: the cab did not crash"
press_until_gone "$epilogue" Return || fail "the epilogue box takes no key"
end=$(wait_box 5 "$epilogue") || fail "no END box"
press_until_gone "$end" Return || fail "the END box takes no key"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after OK in the END box"
echo "the crash's epilogue after ${took} s of fall; 1 passed, 0 failed"
