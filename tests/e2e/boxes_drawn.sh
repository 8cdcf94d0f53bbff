#!/bin/sh
# Every box drawn as soon as it shows, on a loaded machine: the game, its X
# server and the window manager share two CPUs with four busy loops (twice
# the load of those CPUs), and the story box, the epilogue box and the END
# box each show their text, icon and buttons on the X server within a few
# seconds of appearing, not an empty or black client area.
#   run as: taskset -c CPUS with-desktop sh boxes_drawn.sh (CPUS: two of them)
set -eu
. "$(dirname "$0")/lib.sh"

loops=""
for _ in 1 2 3 4; do
    sh -c 'while :; do :; done' &
    loops="$loops $!"
done
trap 'status=$?; kill $loops 2>/dev/null || true; finish_e2e $status' EXIT

# Text (dark pixels, but far from all of them) among many colours: the
# face's smoothing, the icon, the buttons' shading. An undrawn box has one.
drawn() {
    set -- $("$WINDOW_PICTURE" "$1" 2>/dev/null)
    [ "${9:-0}" -ge 32 ] && [ "${11:-0}" -ge 50 ] && [ "${11:-0}" -lt $(( ${3:-0} / 4 )) ]
}
wait_drawn() {
    i=0
    until drawn "$1"; do
        i=$((i + 1))
        [ $i -lt $((2 * 20 * PATIENCE)) ] ||
            fail "the $2 box is not drawn $((2 * PATIENCE)) s after it showed: $("$WINDOW_PICTURE" "$1")"
        sleep 0.05
    done
    echo "the $2 box drawn: $("$WINDOW_PICTURE" "$1")"
}

"$ZUMORA" &
pid=$!
story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || fail "no story box"
wait_drawn "$story" story
press_until_gone "$story" Return || fail "the story box takes no key"
cab=$(wait_window 'ズモラ!' 5) || fail "no cab window after the story box"
hold_brake_for 3.5
epilogue=$(wait_box 45) || fail "no epilogue box"
wait_drawn "$epilogue" epilogue
press_until_gone "$epilogue" Return || fail "the epilogue box takes no key"
end=$(wait_box 5 "$epilogue") || fail "no END box"
wait_drawn "$end" END
press_until_gone "$end" Return || fail "the END box takes no key"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after OK in the END box"
echo "3 boxes drawn on a loaded machine; 1 passed, 0 failed"
