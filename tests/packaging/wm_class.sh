#!/bin/sh
# The menu entry's StartupWMClass is the class the running game gives its
# windows, so docks put the windows under the entry's icon.
#   wm_class.sh <desktop file>    with $ZUMORA the program, on a desktop
set -eu
. "$(dirname "$0")/../e2e/lib.sh"

want=$(sed -n 's/^StartupWMClass=//p' "$1")
[ -n "$want" ] || fail "no StartupWMClass in $1"

"$ZUMORA" &
pid=$!
story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || { kill "$pid"; fail "no story box"; }
classes=$(xprop -id "$story" WM_CLASS)
kill "$pid"
wait "$pid" || true
echo "$classes"
# WM_CLASS(STRING) = "instance", "class"
class=$(printf '%s\n' "$classes" | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$want" ] || fail "window class \"$class\", but StartupWMClass=$want"
