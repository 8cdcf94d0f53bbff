#!/bin/sh
# Surroundings the game cannot play in, each said in one line of its own and
# ended with status 1, with a desktop at hand all the while: scales and font
# resolutions Qt cannot draw at (none, negative, not a number, infinite, far
# past any screen), a fontconfig with no font at all or none with Japanese
# letters, a stack too small for Qt's start, and last the X display going
# away in the middle of a fall (the X server killed, or weston or sway with
# their XWayland). Each start runs in a folder of its own as
# its working folder and TMPDIR, with core files allowed: nothing may be left
# there.
set -eu
. "$(dirname "$0")/lib.sh"

passed=0
starts=0

# Makes a fresh folder for a start; sets $here.
fresh_folder() {
    starts=$((starts + 1))
    here=$E2E_TMP/start-$starts
    mkdir -m 700 "$here"
}

# judge WHAT NAMED STATUS: the start's stderr in $here.err said NAMED in one
# line of the game's own, it ended with 1, and left nothing in $here.
judge() {
    [ "$3" = 1 ] || fail "$1: exit status $3, want 1: $(cat "$here.err")"
    lines=$(wc -l <"$here.err")
    [ "$lines" -eq 1 ] || fail "$1: $lines lines, want one: $(cat "$here.err")"
    grep -q '^zumora: ' "$here.err" || fail "$1: not the game's own line: $(cat "$here.err")"
    grep -qF -- "$2" "$here.err" || fail "$1: does not say $2: $(cat "$here.err")"
    left=$(ls -A "$here")
    [ -z "$left" ] || fail "$1: left behind: $left"
    printf '%s: %s\n' "$1" "$(cat "$here.err")"
    passed=$((passed + 1))
}

# refused WHAT NAMED [VARIABLE=VALUE...]: the game started with those.
refused() {
    what=$1
    named=$2
    shift 2
    fresh_folder
    status=0
    (cd "$here" && ulimit -c unlimited 2>/dev/null; exec timeout 20 env "$@" TMPDIR="$here" "$ZUMORA") \
        </dev/null 2>"$here.err" >/dev/null || status=$?
    judge "$what" "$named" "$status"
}

scale="no scale to draw the windows at"
refused "scale 0" "QT_SCALE_FACTOR \"0\" is $scale" QT_SCALE_FACTOR=0
refused "scale -1" "QT_SCALE_FACTOR \"-1\" is $scale" QT_SCALE_FACTOR=-1
refused "scale nan" "QT_SCALE_FACTOR \"nan\" is $scale" QT_SCALE_FACTOR=nan
refused "scale inf" "QT_SCALE_FACTOR \"inf\" is $scale" QT_SCALE_FACTOR=inf
refused "scale 1000" "QT_SCALE_FACTOR \"1000\" is $scale" QT_SCALE_FACTOR=1000
refused "a screen at scale 0" "QT_SCREEN_SCALE_FACTORS \"2;0\" holds $scale" QT_SCREEN_SCALE_FACTORS="2;0"
refused "a named screen at scale nan" "QT_SCREEN_SCALE_FACTORS \"VGA-1=nan\" holds $scale" \
    QT_SCREEN_SCALE_FACTORS="VGA-1=nan"
refused "font DPI 0" "QT_FONT_DPI \"0\" is no resolution" QT_FONT_DPI=0
refused "font DPI 100000" "QT_FONT_DPI \"100000\" is no resolution" QT_FONT_DPI=100000

# fontconfig set up to find only the fonts in one folder.
fonts_in() {
    cat >"$E2E_TMP/$1.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$E2E_TMP/$1</dir><cachedir>$E2E_TMP/$1-cache</cachedir></fontconfig>
EOF
    echo "$E2E_TMP/$1.conf"
}
font="IPA P Gothic (IPAPGothic), which the package fonts-ipafont-gothic brings"
mkdir "$E2E_TMP/no-fonts" "$E2E_TMP/latin"
refused "no font at all" "$font" FONTCONFIG_FILE="$(fonts_in no-fonts)"
# IPA P Gothic cut to its Latin letters: a face by the right name that has no
# Japanese in it.
ipa=$(fc-match -f '%{file}' IPAPGothic)
pyftsubset "$ipa" --unicodes=U+0020-007E --output-file="$E2E_TMP/latin/latin.ttf"
refused "a font with no Japanese letters" "$font" FONTCONFIG_FILE="$(fonts_in latin)"

# Qt's start overflows 80 KiB in fontconfig, and the game would end by a
# segmentation fault and its core file.
fresh_folder
status=0
(cd "$here" && ulimit -c unlimited 2>/dev/null; ulimit -s 64 && exec timeout 20 env TMPDIR="$here" "$ZUMORA") \
    </dev/null 2>"$here.err" >/dev/null || status=$?
judge "a stack of 64 KiB" "a stack of 64 KiB is too small for the game" "$status"

# The display's server, killed while the cab falls: the X server, or the
# compositor whose XWayland it is. Qt would say it in its own words. The
# server is this test's own, started for it by scripts/with-desktop,
# with-weston or with-sway.
fresh_folder
server=${DESKTOP_SERVER_PID:-}
[ -n "$server" ] || fail "no display server of the test's own to kill; run under scripts/with-desktop"
(cd "$here" && exec env TMPDIR="$here" "$ZUMORA") </dev/null 2>"$here.err" >/dev/null &
pid=$!
answer_story_box "a lost display"
wait_window 'ブレーキ' 20 >/dev/null || fail "a lost display: no brake window after the opening"
kill -9 "$server"
wait_exit "$pid" 10
[ "$status" != timeout ] || fail "a lost display: the game did not end"
judge "the display server killed mid-fall" "the X display \"$DISPLAY\" went away" "$status"

echo "$passed passed, 0 failed"
