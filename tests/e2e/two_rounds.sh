#!/bin/sh
# Two rounds of the real game, played as a player would: OK on the story box,
# the brake held for about three seconds so the cab stops high up, the
# epilogue answered, Cancel in the END box, the story box again, and then the
# cab window closed in the new opening.
set -eu
. "$(dirname "$0")/lib.sh"

"$ZUMORA" &
pid=$!
story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || fail "no story box"
press_until_gone "$story" Return || fail "the story box takes no key"
cab=$(wait_window 'ズモラ!' 5) || fail "no cab window after the story box"

hold_brake_for 3.5

cab_look() {
    window_look "$cab"
}
epilogue=$(wait_epilogue "" cab_look) || fail "no epilogue box: the fall or the arrival stood still"
# A crash would have turned the cab window black.
look=$(black_cab) && fail "the epilogue came, and the cab crashed: the brake did not stop it ($look)"
look=$(tail -n 1 "$E2E_TMP/cab_looks")
press_until_gone "$epilogue" Return || fail "the epilogue box takes no key"
end=$(wait_box 5 "$epilogue") || fail "no END box"
press_until_gone "$end" Escape || fail "the END box takes no key"

story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 5) || fail "Cancel did not start a new round"
# The box is modal, as every message box of the game: the cab window closes
# once it is answered.
press_until_gone "$story" Return || fail "the second story box takes no key"
sleep 1
kill -0 "$pid" || fail "the program ended"
wmctrl -i -c "$cab"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after closing the cab window"
echo "an arrival, the cab window $look; 1 passed, 0 failed"
