#!/bin/sh
# The program's command line: --help and --version answer on standard output
# and exit 0 with no display at all; any other argument is ignored, Qt's own
# options with it: -platform vnc, -qwindowtitle, -reverse and -stylesheet
# leave the story box as it is without them, and the cab window keeps its
# title.
#   $ZUMORA the program, $VERSION its version, $WINDOW_PICTURE the picture tool
set -eu
. "$(dirname "$0")/lib.sh"

answer() {
    what=$1
    shift
    status=0
    timeout $((10 * PATIENCE)) env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=vnc "$ZUMORA" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null ||
        status=$?
    [ "$status" = 0 ] || fail "$what: exit status $status: $(cat "$E2E_TMP/err")"
    [ ! -s "$E2E_TMP/err" ] || fail "$what: said on stderr: $(cat "$E2E_TMP/err")"
}

answer "--version" --version
[ "$(cat "$E2E_TMP/out")" = "zumora $VERSION" ] || fail "--version printed: $(cat "$E2E_TMP/out")"
echo "--version: $(cat "$E2E_TMP/out")"
answer "--help" --help
head -n 1 "$E2E_TMP/out" | grep -q '^Usage: zumora ' || fail "--help printed no usage line: $(cat "$E2E_TMP/out")"
for option in --help --version; do
    grep -q -- "^ *$option " "$E2E_TMP/out" || fail "--help does not list $option"
done
echo "--help: $(wc -l <"$E2E_TMP/out") lines, the usage first"
answer "--version after other arguments" -reverse stray --version --help
[ "$(cat "$E2E_TMP/out")" = "zumora $VERSION" ] || fail "the first of --version and --help does not answer"

# The story box's picture and the cab window's title, after a start with $@.
story_and_cab() {
    what=$1
    shift
    "$ZUMORA" "$@" </dev/null 2>"$E2E_TMP/err" &
    pid=$!
    story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || fail "$what: no story box on the X display"
    sleep 0.3
    picture=$("$WINDOW_PICTURE" "$story")
    answer_story_box "$what"
    renamed=$(xdotool search --name '^Renamed$' 2>/dev/null || true)
    [ -z "$renamed" ] || fail "$what: a window is titled Renamed"
    wmctrl -i -c "$cab"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "$what: exit status $status: $(cat "$E2E_TMP/err")"
}

story_and_cab "no arguments"
plain=$picture
printf '* { background: red; color: yellow; }\n' >"$E2E_TMP/red.qss"
story_and_cab "Qt's options" -platform vnc -qwindowtitle Renamed -reverse -stylesheet "$E2E_TMP/red.qss" stray
[ "$picture" = "$plain" ] || fail "Qt's options change the story box: $picture, without them $plain"
echo "Qt's options: the story box is $picture as without them, the cab window is ズモラ!"
echo "2 passed, 0 failed"
