#!/bin/sh
# A window manager killed and never restarted leaves its check window's
# property on the root, naming a window that is gone. The game then does as
# on a desktop with no manager: it asks nobody for the frame a window will
# get (and so waits for no answer), and its three windows stand as they
# would there, the brake window's bottom level with the cab's.
#   $THREE_WINDOWS the three windows' program, under scripts/with-desktop
set -eu
. "$(dirname "$0")/lib.sh"
[ -n "${DESKTOP_WM_PID:-}" ] || fail "no window manager to kill; run under scripts/with-desktop"

# A client of the test's own sees every request for frame extents, and keeps
# the server from resetting as the manager goes, as a player's other
# programs would.
xev -root -event substructure -event property >"$E2E_TMP/events" &
watcher=$!
pid=""
trap 'status=$?; kill $pid "$watcher" 2>/dev/null || true; finish_e2e $status' EXIT
# It listens once it sees a change of the root's properties.
since_s=$(date +%s)
until grep -q PropertyNotify "$E2E_TMP/events"; do
    waiting "$since_s" 5 || fail "xev does not watch the root window"
    xprop -root -f ZUMORA_TEST 8s -set ZUMORA_TEST ready
    sleep 0.05
done

# Starts the program and waits for its three windows; sets $took to how long
# they took.
three_windows() {
    started=$(now)
    "$THREE_WINDOWS" >/dev/null &
    pid=$!
    cab=$(wait_window 'ズモラ!' 10) || fail "$1: no cab window"
    brake=$(wait_window 'ブレーキ' 10) || fail "$1: no brake window"
    wait_window 'Form2' 10 >/dev/null || fail "$1: no balloon"
    took=$(awk -v s="$started" -v n="$(now)" 'BEGIN { printf "%.2f s", n - s }')
}

three_windows "a running manager"
requests=$(grep -c _NET_REQUEST_FRAME_EXTENTS "$E2E_TMP/events" || true)
[ "$requests" -gt 0 ] || fail "a running manager: no request for frame extents seen"
wmctrl -i -c "$brake"
wait_exit "$pid" 5
echo "a running manager: $requests requests for frame extents, the windows up in $took"

check=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')
[ -n "$check" ] || fail "the manager names no check window"
kill -9 "$DESKTOP_WM_PID"
since_s=$(date +%s)
while xwininfo -id "$check" >/dev/null 2>&1; do
    waiting "$since_s" 5 || fail "the killed manager's check window $check stays"
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "$check" || fail "the root's check property went with the manager"
: >"$E2E_TMP/events"

three_windows "a killed manager"
sleep 0.3
requests=$(grep -c _NET_REQUEST_FRAME_EXTENTS "$E2E_TMP/events" || true)
[ "$requests" -eq 0 ] || fail "a killed manager: $requests requests for frame extents, which nobody answers"
set -- $(frame_geometry "$cab")
ct=$2 ch=$4
set -- $(frame_geometry "$brake")
bt=$2 bh=$4
[ $((bt + bh)) -eq $((ct + ch)) ] || fail "a killed manager: brake window bottom $((bt + bh)), cab bottom $((ct + ch))"
echo "a killed manager: no request for frame extents, the brake window's bottom level with the cab's, the windows up in $took"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "2 passed, 0 failed"
