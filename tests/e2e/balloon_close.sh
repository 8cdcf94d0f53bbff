#!/bin/sh
# The speech balloon has no close box, and a close asked of it through the
# window manager changes nothing: in the passenger's request line, the window
# manager's close (wmctrl) and then Alt+F4 on the clicked balloon leave it on
# the screen, in its place, showing the same line; the round goes on and the
# brake window comes.
set -eu
. "$(dirname "$0")/lib.sh"

# Where the balloon is and what it shows, as one line.
balloon_look() {
    xwininfo -id "$balloon" | grep -q IsViewable || { echo "not on the screen"; return 0; }
    echo "at $(frame_geometry "$balloon"), $("$WINDOW_PICTURE" "$balloon")"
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
answer_story_box "the round"
balloon=$(wait_window 'Form2' 5) || fail "no balloon"

# The request line stands from 3 s to 5 s after the cab window comes.
sleep_until "$(awk -v o="$opened" 'BEGIN { printf "%.3f", o + 3.3 }')"
case $(balloon_look) in
    *" ink 0 "*) fail "the balloon is blank in the request line: $(balloon_look)" ;;
esac
close_and_check "window manager's close" wmctrl -i -c "$balloon"

set -- $(frame_geometry "$balloon")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
sleep 0.1
[ "$(xdotool getwindowfocus)" = "$balloon" ] || fail "a click does not give the balloon the focus"
close_and_check "Alt+F4" xdotool key alt+F4

wait_window 'ブレーキ' 20 >/dev/null || fail "no brake window: the round did not go on"
wmctrl -i -c "$cab"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after closing the cab window"
echo "2 passed, 0 failed"
