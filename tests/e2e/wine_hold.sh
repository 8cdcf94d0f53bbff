#!/bin/sh
# The three windows of the Windows program under Wine, and a real mouse
# button held about a second in the brake window: the crank turns and the
# brake builds up 0.04 for every 100 ms of the hold as the program took its
# press and release from its queue.
set -eu
. "$(dirname "$0")/lib.sh"

wine "$THREE_WINDOWS" >"$E2E_TMP/out" </dev/null &
pid=$!
trap 'status=$?; kill "$pid" 2>/dev/null || true; finish_e2e $status' EXIT
brake=$(wait_window 'ブレーキ' 30) || fail "no brake window"
hold_and_judge "$brake" 40 40 "$E2E_TMP/out"
echo "1 passed, 0 failed"
