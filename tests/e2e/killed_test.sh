#!/bin/sh
# A test killed as ctest kills one that runs out of time (SIGKILL to every
# process of its tree, no trap run) leaves nothing behind: a virtual desktop
# with a Wine prefix in it and the test's own folder, then killed; within
# seconds no process that came from it runs (the Wine server that
# `wineserver -p` left running included), and its TMPDIR is empty.
#   killed_test.sh SOURCE_DIR
# (killed_test.sh --inner READY is the test that is killed.)
set -eu
if [ "$1" = --inner ]; then
    . "$(dirname "$0")/lib.sh"
    touch "$E2E_TMP/mine"
    echo ready >"$2"
    exec sleep 600
fi
source=$1
. "$source/tests/e2e/lib.sh"
command -v wine >/dev/null 2>&1 || { echo "Wine is not installed (scripts/install-deps brings it)"; exit 77; }

world=$E2E_TMP/world
mkdir "$world"
TMPDIR=$world "$source/scripts/with-desktop" "$source/scripts/with-wine" sh "$0" --inner "$E2E_TMP/ready" \
    >"$E2E_TMP/test.log" 2>&1 &
test_pid=$!
i=0
until [ -s "$E2E_TMP/ready" ]; do
    i=$((i + 1))
    [ $i -lt $((60 * 20 * PATIENCE)) ] && kill -0 "$test_pid" 2>/dev/null ||
        fail "the test did not get going: $(cat "$E2E_TMP/test.log")"
    sleep 0.05
done

# Those of the world: every process it started has its TMPDIR.
world_processes() {
    grep -lzsxF "TMPDIR=$world" /proc/[0-9]*/environ | cut -d/ -f3 | tr '\n' ' ' || true
}
before=$(world_processes)
servers=$(for pid in $before; do cat "/proc/$pid/comm" 2>/dev/null; done | grep -c '^wineserver' || true)
[ "$servers" -ge 1 ] || fail "no Wine server ran in the test: $(for pid in $before; do cat "/proc/$pid/comm"; done)"
echo "the test's world: $(echo $before | wc -w) processes, $servers Wine server; $(ls "$world" | wc -l) folders"

# ctest stops the tree first, then kills each process of it.
tree() {
    echo "$1"
    for child in $(ps -o pid= --ppid "$1"); do
        tree "$child"
    done
}
victims=$(tree "$test_pid")
kill -STOP $victims 2>/dev/null || true
kill -KILL $victims 2>/dev/null || true
wait "$test_pid" 2>/dev/null || true

i=0
while [ -n "$(world_processes)" ] || [ -n "$(ls -A "$world")" ]; do
    i=$((i + 1))
    if [ $i -gt $((10 * 20 * PATIENCE)) ]; then
        for pid in $(world_processes); do
            echo "left running: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
        done
        fail "the killed test left behind: $(find "$world" -mindepth 1 -maxdepth 2 | tr '\n' ' ')"
    fi
    sleep 0.05
done
echo "killed, it left no process and no folder after $((i / 20)) s; 1 passed, 0 failed"
