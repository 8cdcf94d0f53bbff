#!/bin/sh
# The Windows program under Wine, one round without the brake: the story box
# comes before any other window of the game; the cab, the balloon and the
# brake window have their client sizes and stand where the placement rules
# put them, as Windows itself reports their rectangles; the balloon refuses a
# close and stays where it was; the unbraked cab crashes, and OK in the END
# box ends the program with status 0. Before that, --version answers on
# standard output as the Linux program does, and starts no window.
set -eu
. "$(dirname "$0")/lib.sh"

story_title='ズモラ! ～トルバ ミルネ物語'

shown() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# Windows' own rectangles of the windows on the screen, taken at one moment.
take_rects() {
    wine "$TOP_WINDOWS" | tr -d '\r' >"$E2E_TMP/rects"
}

# From those, "left top width height" of the window titled $1: of the whole
# window ($2 = 2) or of its client area ($2 = 3).
rect() {
    awk -F '\t' -v t="$1" -v f="$2" '$1 == t { print $f; exit }' "$E2E_TMP/rects"
}

# Fails with both views of the windows: Windows' rectangles and X's frames.
fail_rects() {
    frames=""
    for w in "cab:${cab:-}" "balloon:${balloon:-}" "brake:${brake:-}"; do
        [ -n "${w#*:}" ] && frames="$frames ${w%%:*} $(frame_geometry "${w#*:}" 2>/dev/null || true);"
    done
    fail "$* (Windows reports: $(grep -av 'Default IME' "$E2E_TMP/rects" | tr '\t\n' ' |') X shows:$frames)"
}

version=$("$ZUMORA" --version </dev/null | tr -d '\r')
[ "$version" = "zumora $VERSION" ] || fail "--version printed: $version"
echo "--version: $version"

"$ZUMORA" </dev/null &
pid=$!

since_s=$(date +%s)
while [ -z "$(shown "$story_title")" ]; do
    for title in 'ズモラ!' 'ブレーキ' 'Form2'; do
        [ -z "$(shown "$title")" ] || fail "the window \"$title\" came before the story box"
    done
    waiting "$since_s" 30 || fail "no story box after $(( $(date +%s) - since_s )) s"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its story box"
    sleep 0.05
done
story=$(shown "$story_title" | head -n 1)
sleep 0.5
for title in 'ズモラ!' 'ブレーキ' 'Form2'; do
    [ -z "$(shown "$title")" ] || fail "the window \"$title\" is up beside the story box"
done
echo "the story box comes first"
press_until_gone "$story" Return || fail "the story box takes no Return"

cab=$(wait_window 'ズモラ!' 10) || fail "no cab window after the story box"
balloon=$(wait_window 'Form2' 10) || fail "no balloon in the opening"
set -- $(screen_size)
sw=$1 sh=$2
take_rects
set -- $(rect 'ズモラ!' 2) $(rect 'ズモラ!' 3)
[ $# -eq 8 ] || fail_rects "Windows reports no rectangles of the cab window"
cl=$1 ct=$2 cw=$3 ch=$4
[ "$7 $8" = "250 180" ] || fail_rects "cab client area $7x$8, want 250x180"
want=$(awk -v h="$(half_difference_px "$sw" "$cw")" 'BEGIN { print h - 200 / 15 }')
near "$cl" "$want" || fail_rects "cab window left $cl, want $want"
want=$(half_difference_px "$sh" "$ch")
near "$ct" "$want" || fail_rects "cab window top $ct, want $want"
echo "cab window $cl,$ct ${cw}x$ch, client ${7}x$8"

gap=$(awk 'BEGIN { print 100 / 15 }')
set -- $(rect 'Form2' 2) $(rect 'Form2' 3)
[ $# -eq 8 ] || fail_rects "Windows reports no rectangles of the balloon"
[ "$3 $4 $7 $8" = "594 101 594 101" ] || fail_rects "balloon ${3}x$4 with client ${7}x$8, want 594x101 without a frame"
near "$1" "$(half_difference_px "$sw" 594)" || fail_rects "balloon left $1 is not centred on a screen $sw wide"
near $((ct - $2 - $4)) "$gap" || fail_rects "balloon bottom $(($2 + $4)) is $((ct - $2 - $4)) px above the cab, want $gap"
balloon_rect="$1 $2 $3 $4"
echo "balloon $1,$2 ${3}x$4"

# Through the window manager, as a player would, and as WM_CLOSE itself.
for how in "wmctrl -i -c $balloon" "wine $TOP_WINDOWS close Form2"; do
    $how || fail "$how failed"
    sleep 0.5
    xwininfo -id "$balloon" 2>/dev/null | grep -q IsViewable || fail "the balloon went on $how"
    take_rects
    [ "$(rect 'Form2' 2)" = "$balloon_rect" ] || fail_rects "the balloon moved on $how: $(rect 'Form2' 2), was $balloon_rect"
    kill -0 "$pid" 2>/dev/null || fail "the program ended on $how"
done
echo "the balloon stays on a close"

brake=$(wait_window 'ブレーキ' 40) || fail "no brake window after the opening"
take_rects
set -- $(rect 'ブレーキ' 2) $(rect 'ブレーキ' 3)
[ $# -eq 8 ] || fail_rects "Windows reports no rectangles of the brake window"
[ "$7 $8" = "81 80" ] || fail_rects "brake client area $7x$8, want 81x80"
near $(($1 - cl - cw)) "$gap" || fail_rects "brake window $(($1 - cl - cw)) px right of the cab, want $gap"
near $(($2 + $4)) $((ct + ch)) || fail_rects "brake window bottom $(($2 + $4)), cab bottom $((ct + ch))"
echo "brake window $1,$2 ${3}x$4, client ${7}x$8"

cab_and_balloon() {
    window_look "$cab"
    window_look "$balloon" 2>/dev/null || echo "no balloon"
}
epilogue=$(wait_epilogue "" cab_and_balloon) || fail "no epilogue box: the fall or the crash scene stood still"
look=$(black_cab) ||
    fail "the epilogue came, and the cab did not crash: the cab window showed $(tail -n 1 "$E2E_TMP/cab_looks")"
echo "the crash turned the cab window black: $look"
press_until_gone "$epilogue" Return || fail "the epilogue box takes no Return"
end=$(wait_box 10 "$epilogue") || fail "no END box"
press_until_gone "$end" Return || fail "the END box takes no Return"
wait_exit "$pid" 10
[ "$status" = 0 ] || fail "exit status $status after OK in the END box"
echo "OK in the END box ends the program with 0; 1 passed, 0 failed"
