# Answers the story box with Return once it is up; prints the cab window's id
# when that comes. Sourced after lib.sh.
#
# The key goes through XTEST to the box once it has the focus. With --window,
# xdotool picks XTEST or a sent event for the press and the release apart:
# when the box closes on the press and the cab window takes the focus, the
# release is only sent, the server keeps Return held, and its autorepeat
# answers every box that comes after, in this run and the next.
answer_story() {
    story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' "${1:-10}") || return 1
    tries=0
    while [ $tries -lt 5 ]; do
        tries=$((tries + 1))
        # A box found a moment before it takes keys loses the key: again.
        timeout 2 xdotool windowfocus --sync "$story" 2>/dev/null && xdotool key Return
        wait_window 'ズモラ!' 2 && return 0
    done
    return 1
}
