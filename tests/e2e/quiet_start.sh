#!/bin/sh
# A normal start says nothing on stderr and leaves nothing in its temporary
# folder, with a login's runtime folder, with none (XDG_RUNTIME_DIR unset)
# and with one that is not there (a login's that has ended), whether the home
# folder is private or open to others: no runtime-<user> that Qt would make
# there for itself, no folder of the game's own, no runtime folder made where
# XDG_RUNTIME_DIR pointed, and no word of one that is not private (open to
# others, shut to its owner, another user's), which stays as it was. A
# session that asks Qt for Wayland, with an X display at hand, plays on X as
# quietly. A signal in the first moments of a
# start, while the game's own folder stands, takes the folder with the
# program. Each start has a TMPDIR and a home of this test's own, and only
# those are judged: other programs' folders in /tmp are not the game's.
set -eu
. "$(dirname "$0")/lib.sh"

mkdir -m 700 "$E2E_TMP/runtime" "$E2E_TMP/private-home"
mkdir -m 755 "$E2E_TMP/home"
starts=0

start_and_close() {
    what=$1
    shift
    starts=$((starts + 1))
    tmp=$E2E_TMP/tmp-$starts
    mkdir -m 700 "$tmp"
    env "$@" TMPDIR="$tmp" "$ZUMORA" </dev/null 2>"$E2E_TMP/stderr" &
    pid=$!
    answer_story_box "$what"
    sleep 1
    wmctrl -i -c "$cab"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "$what: exit status $status"
    [ ! -s "$E2E_TMP/stderr" ] || fail "$what: said on stderr: $(cat "$E2E_TMP/stderr")"
    left=$(ls -A "$tmp")
    [ -z "$left" ] || fail "$what: left behind in TMPDIR: $left"
    echo "$what: quiet, nothing left in TMPDIR"
}

start_and_close "a login's runtime folder" XDG_RUNTIME_DIR="$E2E_TMP/runtime" HOME="$E2E_TMP/private-home"
start_and_close "no runtime folder" -u XDG_RUNTIME_DIR HOME="$E2E_TMP/private-home"
start_and_close "no runtime folder, an open home" -u XDG_RUNTIME_DIR HOME="$E2E_TMP/home"
start_and_close "a runtime folder that is not there" XDG_RUNTIME_DIR="$E2E_TMP/ended" HOME="$E2E_TMP/home"
# Runtime folders Qt would warn of and pass over for a runtime-<user> of its
# own: open to others, shut to their owner, another user's.
runtime_folders=4
for mode in 777 755 000 other; do
    folder=$E2E_TMP/runtime-$mode
    if [ "$mode" = other ]; then
        if [ "$(id -u)" != 0 ]; then
            echo "another user's runtime folder: skipped, not root to make one"
            runtime_folders=$((runtime_folders - 1))
            continue
        fi
        mkdir -m 700 "$folder"
        chown 65534 "$folder"
        what="another user's runtime folder"
    else
        mkdir "$folder"
        chmod "$mode" "$folder"
        what="a runtime folder of mode $mode"
    fi
    before=$(stat -c '%a %u' "$folder")
    start_and_close "$what" XDG_RUNTIME_DIR="$folder" HOME="$E2E_TMP/home"
    [ "$(stat -c '%a %u' "$folder")" = "$before" ] || fail "$what: now $(stat -c '%a %u' "$folder"), was $before"
    [ -z "$(ls -A "$folder")" ] || fail "$what: files left in it"
done
start_and_close "Wayland asked for, X at hand" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-zumora-none \
    HOME="$E2E_TMP/private-home"
[ ! -e "$E2E_TMP/ended" ] || fail "a runtime folder that is not there: the start made $E2E_TMP/ended"
[ -z "$(find "$E2E_TMP/runtime" "$E2E_TMP/home" "$E2E_TMP/private-home" -mindepth 1)" ] ||
    fail "files left in the runtime or home folder"

# The game's own folder stands only where there is no private folder to lend:
# no runtime folder, an open home, and no login's folder under /run/user.
login=/run/user/$(id -u)
if [ -d "$login" ] && [ "$(stat -c '%a %u' "$login")" = "700 $(id -u)" ]; then
    echo "a signal as the game starts: skipped, $login is there to lend"
    echo "$((5 + runtime_folders)) passed, 0 failed"
    exit 0
fi
ulimit -c 0
mkdir -m 700 "$E2E_TMP/tmp"
program=$(readlink -f "$ZUMORA")
tries=0
for delay in 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30 32 34 36 38 40 42 44 46 48 50 55 60 70 80; do
    tries=$((tries + 1))
    signal=$(echo "TERM INT HUP QUIT" | cut -d' ' -f$((tries % 4 + 1)))
    # A program started in the background of a script ignores SIGINT and
    # SIGQUIT; one started from a terminal takes them as Ctrl+C and Ctrl+\.
    perl -e '$SIG{INT} = $SIG{QUIT} = "DEFAULT"; exec @ARGV or die' \
        env -u XDG_RUNTIME_DIR HOME="$E2E_TMP/home" TMPDIR="$E2E_TMP/tmp" "$ZUMORA" </dev/null 2>/dev/null &
    pid=$!
    # The moments count from the start of the game itself, not of perl.
    until [ "$(readlink "/proc/$pid/exe")" = "$program" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the program did not start"
    done
    sleep "$(awk -v d="$delay" 'BEGIN { printf "%.3f", d / 1000 }')"
    kill -s "$signal" "$pid"
    wait_exit "$pid" 5
    [ "$status" != timeout ] || fail "SIG$signal $delay ms into a start did not end the program"
    left=$(ls -A "$E2E_TMP/tmp")
    [ -z "$left" ] || fail "SIG$signal $delay ms into a start left behind in TMPDIR: $left"
done
echo "a signal as the game starts: $tries starts signalled 0 to 80 ms in, nothing left behind"
echo "$((6 + runtime_folders)) passed, 0 failed"
