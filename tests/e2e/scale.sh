#!/bin/sh
# One scale for everything the game shows: at Xft.dpi 144 and 192 the cab
# window and the story box stand at twice their size at 96, the box's text
# and margins as well as its frame. On a screen large enough that the box
# never has to wrap its lines more at 2. At Xft.dpi 120 the scale stays 1
# and the text grows by a quarter: the box grows with it, and breaks no line
# that stands whole at 96, which would make it a line taller.
set -eu
. "$(dirname "$0")/lib.sh"

# Prints "story-width story-height cab-width cab-height" at Xft.dpi $1.
sizes_at() {
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$1")"
    "$ZUMORA" </dev/null 2>/dev/null &
    pid=$!
    story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || fail "Xft.dpi $1: no story box"
    sleep 0.3
    box=$(xwininfo -id "$story" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
    press_until_gone "$story" Return || fail "Xft.dpi $1: the story box takes no key"
    cab=$(wait_window 'ズモラ!' 5) || fail "Xft.dpi $1: no cab window"
    sleep 0.3
    window=$(xwininfo -id "$cab" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
    wmctrl -i -c "$cab"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "Xft.dpi $1: exit status $status after closing the cab window"
    echo "$box $window"
}

set -- $(sizes_at 96)
bw=$1 bh=$2
[ "$3 $4" = "250 180" ] || fail "the cab window is $3x$4 at Xft.dpi 96"
for row in "144 2" "192 2"; do
    set -- $row
    dpi=$1 scale=$2
    set -- $(sizes_at "$dpi")
    echo "Xft.dpi $dpi: story box $1x$2, cab window $3x$4"
    [ "$3 $4" = "$((250 * scale)) $((180 * scale))" ] || fail "Xft.dpi $dpi: cab window $3x$4, want scale $scale"
    near "$1" $((bw * scale)) && near "$2" $((bh * scale)) ||
        fail "Xft.dpi $dpi: story box $1x$2, want ${bw}x$bh at scale $scale as the cab window"
done
set -- $(sizes_at 120)
echo "Xft.dpi 120: story box $1x$2, cab window $3x$4"
[ "$3 $4" = "250 180" ] || fail "Xft.dpi 120: cab window $3x$4, want 250x180"
awk -v h="$2" -v bh="$bh" 'BEGIN { exit !(h <= bh * 1.25 + 4) }' ||
    fail "Xft.dpi 120: story box $1x$2, taller than a quarter more than ${bw}x$bh at 96: a line broke"
echo "1 passed, 0 failed"
