#!/bin/sh
# The speech balloon has no close box, and a close asked of it through the
# window manager changes nothing: in the opening's lines, Alt+F4 on the
# clicked balloon and then the window manager's close (wmctrl) leave it on
# the screen, in its place, showing the same line; the round goes on and the
# brake window comes.
set -eu
. "$(dirname "$0")/lib.sh"

# Where the balloon is and what it shows, as one line.
balloon_look() {
    xwininfo -id "$balloon" | grep -q IsViewable || { echo "not on the screen"; return 0; }
    echo "at $(frame_geometry "$balloon"), $("$WINDOW_PICTURE" "$balloon")"
}

# Waits for the balloon to show a line it did not show before, $1 lines
# after the one it shows now: each stands a second or two of the game's
# time, which a busy machine only makes longer, so a close asked now comes
# within that line.
fresh_line() {
    lines=0
    shown=$(balloon_look)
    since_s=$(date +%s)
    while [ "$lines" -lt "$1" ]; do
        waiting "$since_s" 10 || fail "the balloon stayed $shown"
        sleep 0.05
        look=$(balloon_look)
        [ "$look" = "$shown" ] && continue
        shown=$look
        case $look in *" ink 0 "* | "not on the screen") ;; *) lines=$((lines + 1)) ;; esac
    done
}

close_and_check() {
    what=$1
    shift
    before=$(balloon_look)
    "$@"
    sleep 0.3
    after=$(balloon_look)
    kill -0 "$pid" 2>/dev/null || fail "$what: the program ended"
    [ "$after" = "$before" ] || fail "$what: the balloon was $before, and after the close it is $after"
    echo "$what: the balloon stays $after"
}

"$ZUMORA" </dev/null &
pid=$!
trap 'status=$?; kill "$pid" 2>/dev/null || true; finish_e2e $status' EXIT
answer_story_box "the round"
balloon=$(wait_window 'Form2' 5) || fail "no balloon"

set -- $(frame_geometry "$balloon")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
focused() {
    [ "$(xdotool getwindowfocus)" = "$balloon" ] || fail "a click does not give the balloon the focus"
}
until_holds 2 focused

# In the opening's lines after the greeting: the question, then the
# passenger's request.
fresh_line 2
focused
close_and_check "Alt+F4" xdotool key alt+F4
fresh_line 1
close_and_check "window manager's close" wmctrl -i -c "$balloon"

wait_window 'ブレーキ' 20 >/dev/null || fail "no brake window: the round did not go on"
wmctrl -i -c "$cab"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after closing the cab window"
echo "2 passed, 0 failed"
