#!/bin/sh
# The three windows on a desktop with openbox: the brake window stands 100
# twips right of the cab with both bottom edges level, the balloon 100 twips
# above it; neither is in the taskbar; a real mouse button held for about a
# second in the brake window turns the crank and builds up 0.04 of brake for
# every 100 ms of the hold as the game handled it.
set -eu
. "$(dirname "$0")/lib.sh"

"$THREE_WINDOWS" >"$E2E_TMP/out" &
pid=$!
trap 'status=$?; kill "$pid" 2>/dev/null || true; finish_e2e $status' EXIT

cab=$(wait_window 'ズモラ!' 10) || fail "no cab window"
brake=$(wait_window 'ブレーキ' 10) || fail "no brake window"
balloon=$(wait_window 'Form2' 10) || fail "no balloon"
sleep 0.3

set -- $(frame_geometry "$cab")
cl=$1 ct=$2 cw=$3 ch=$4
set -- $(frame_geometry "$brake")
bl=$1 bt=$2 bw=$3 bh=$4
set -- $(frame_geometry "$balloon")
ll=$1 lt=$2 lw=$3 lh=$4
echo "cab $cl,$ct ${cw}x$ch  brake $bl,$bt ${bw}x$bh  balloon $ll,$lt ${lw}x$lh"

[ "$bh" -gt 80 ] || fail "brake window height $bh: no caption bar from the window manager"
[ "$lw" -eq 594 ] && [ "$lh" -eq 101 ] || fail "balloon ${lw}x$lh, want 594x101 without a frame"
gap=$(awk 'BEGIN { print 100 / 15 }')
near $((bl - cl - cw)) "$gap" || fail "brake window $((bl - cl - cw)) px right of the cab, want $gap"
near $((bt + bh)) $((ct + ch)) || fail "brake window bottom $((bt + bh)), cab bottom $((ct + ch))"
near $((ct - lt - lh)) "$gap" || fail "balloon $((ct - lt - lh)) px above the cab, want $gap"
set -- $(screen_size)
near "$ll" "$(half_difference_px "$1" 594)" || fail "balloon left $ll is not centred on a screen $1 wide"

for w in "brake:$brake" "balloon:$balloon"; do
    xprop -id "${w#*:}" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
        fail "the ${w%%:*} window is in the taskbar: $(xprop -id "${w#*:}" _NET_WM_STATE)"
done
if xprop -id "$cab" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
    fail "the cab window is left out of the taskbar"
fi

hold_and_judge "$brake" 60 20 "$E2E_TMP/out"
echo "1 passed, 0 failed"
