#!/bin/sh
# Without any display the game says so in one line and exits 1.
set -u
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1 </dev/null)
status=$?
lines=$(printf '%s\n' "$out" | wc -l)
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, want 1: $out"; exit 1; }
[ "$lines" -eq 1 ] || { echo "FAIL: $lines lines, want one: $out"; exit 1; }
echo "$out"
