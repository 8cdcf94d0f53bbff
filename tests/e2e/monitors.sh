#!/bin/sh
# The three windows on a desktop of several monitors (scripts/with-monitors):
# the primary monitor is the game's screen, its top left the origin of the
# placement rules; each window stands wholly on it, across no seam.
#   $THREE_WINDOWS the three windows' program
set -eu
. "$(dirname "$0")/lib.sh"

# The primary monitor as "left top width height".
set -- $(xrandr --listmonitors | awk '$2 ~ /\*/ {
    split($3, g, /[\/x+]/); print g[5], g[6], g[1], g[3] }')
[ $# -eq 4 ] || fail "no primary monitor: $(xrandr --listmonitors)"
px=$1 py=$2 pw=$3 ph=$4
echo "monitors: $(xrandr --listmonitors | tail -n +2 | awk '{ print $2, $3 }' | tr '\n' ' ')"

"$THREE_WINDOWS" >/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$E2E_TMP"' EXIT

cab=$(wait_window 'ズモラ!' 10) || fail "no cab window"
brake=$(wait_window 'ブレーキ' 10) || fail "no brake window"
balloon=$(wait_window 'Form2' 10) || fail "no balloon"
sleep 0.5

inside() {
    [ "$2" -ge "$px" ] && [ "$3" -ge "$py" ] && [ $(($2 + $4)) -le $((px + pw)) ] &&
        [ $(($3 + $5)) -le $((py + ph)) ] || fail "the $1 at $2,$3 ${4}x$5 is not wholly on the primary monitor"
}
set -- $(frame_geometry "$cab") $(frame_geometry "$balloon") $(frame_geometry "$brake")
echo "primary ${pw}x$ph+$px+$py: cab $1,$2 ${3}x$4  balloon $5,$6 ${7}x$8  brake $9,${10} ${11}x${12}"
inside cab "$1" "$2" "$3" "$4"
inside balloon "$5" "$6" "$7" "$8"
inside "brake window" "$9" "${10}" "${11}" "${12}"
check_cab_and_balloon "$pw" "$ph" $(($1 - px)) $(($2 - py)) "$3" "$4" $(($5 - px)) $(($6 - py)) "$7" "$8"
check_brake_beside "$1" "$2" "$3" "$4" "$9" "${10}" "${11}" "${12}"

wmctrl -i -c "$brake"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "exit status $status after closing the brake window"
echo "1 passed, 0 failed"
