#!/bin/sh
# A normal start says nothing on stderr and leaves nothing in /tmp, with a
# login's runtime folder and without one (XDG_RUNTIME_DIR unset), whether the
# home folder is private or open to others: no /tmp/runtime-<user> that Qt
# would make for itself, no folder of the game's own.
set -eu
. "$(dirname "$0")/lib.sh"

runtime=/tmp/runtime-$(id -un)
mkdir -m 700 "$E2E_TMP/runtime"
mkdir -m 755 "$E2E_TMP/home"

start_and_close() {
    what=$1
    shift
    had_runtime=no
    [ -e "$runtime" ] && had_runtime=yes
    ours_before=$(ls -d /tmp/zumora-* 2>/dev/null || true)
    env -u TMPDIR "$@" "$ZUMORA" </dev/null 2>"$E2E_TMP/stderr" &
    pid=$!
    answer_story_box "$what"
    sleep 1
    wmctrl -i -c "$cab"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "$what: exit status $status"
    [ ! -s "$E2E_TMP/stderr" ] || fail "$what: said on stderr: $(cat "$E2E_TMP/stderr")"
    if [ "$had_runtime" = no ] && [ -e "$runtime" ]; then
        fail "$what: left $runtime behind"
    fi
    ours_after=$(ls -d /tmp/zumora-* 2>/dev/null || true)
    [ "$ours_after" = "$ours_before" ] || fail "$what: left behind in /tmp: $ours_after"
    note=""
    [ "$had_runtime" = yes ] && note=" ($runtime was there before the start)"
    echo "$what: quiet, nothing left in /tmp$note"
}

start_and_close "a login's runtime folder" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
start_and_close "no runtime folder" -u XDG_RUNTIME_DIR
start_and_close "no runtime folder, an open home" -u XDG_RUNTIME_DIR HOME="$E2E_TMP/home"
[ -z "$(find "$E2E_TMP/runtime" "$E2E_TMP/home" -mindepth 1)" ] || fail "files left in the runtime or home folder"
echo "3 passed, 0 failed"
