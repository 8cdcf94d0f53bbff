# Helpers for driving the real game on a virtual desktop with xdotool.
# Sourced by the end-to-end tests; $ZUMORA is the program under test.

# Every wait below gives up only after PATIENCE times what it should take: on
# a machine loaded to twice its cores the game and the desktop are that much
# slower, and a wait that should take 10 s may take 30.
PATIENCE=3
E2E_DIR=$(dirname "$0")

# ctest's limit for the test, E2E_TIMEOUT seconds: a wait gives up some
# seconds before it and says what it waited for, rather than be killed mute.
deadline=$(( $(date +%s) + ${E2E_TIMEOUT:-3600} - 10 ))

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# xdotool matches the Japanese titles only in a UTF-8 locale: without one no
# window would ever be found.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] ||
    fail "the end-to-end tests need a UTF-8 locale (LANG=C.UTF-8), not '$(locale charmap 2>/dev/null)'"

# The titles of the visible windows, for a failure to name what was there.
visible_titles() {
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
        printf "'%s' " "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# True while a wait begun at $1 (date +%s) for what should take $2 seconds
# may go on.
waiting() {
    now_s=$(date +%s)
    if [ "$now_s" -ge "$deadline" ]; then
        echo "the test's own deadline, ${E2E_TIMEOUT:-3600} s, is near: the wait gives up" >&2
        return 1
    fi
    [ "$now_s" -lt $(( $1 + $2 * PATIENCE )) ]
}

# Waits for a window titled exactly $1, which should come within $2 seconds
# (default 10); prints its id.
wait_window() {
    name=$1
    since_s=$(date +%s)
    while waiting "$since_s" "${2:-10}"; do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    echo "no window titled '$name' after $(( $(date +%s) - since_s )) s; visible: $(visible_titles)" >&2
    return 1
}

# Outer frame of a window, as "left top width height" in pixels: as the
# window manager tells it, or else the window it put the window in, border
# and all (i3 tells none).
frame_geometry() {
    set -- "$1" $(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    if [ $# -eq 1 ]; then
        outer=$1
        while :; do
            parent=$(xwininfo -children -id "$outer" | awk '/Parent window id:/ { print $4 }')
            root=$(xwininfo -children -id "$outer" | awk '/Root window id:/ { print $4 }')
            [ "$parent" = "$root" ] && break
            outer=$parent
        done
        xwininfo -id "$outer" | awk '
            /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
            /Width:/ { w = $NF } /Height:/ { h = $NF } /Border width:/ { b = $NF }
            END { print x - b, y - b, w + 2 * b, h + 2 * b }'
        return
    fi
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x, y, w, h }' | {
        read -r x y w h
        echo $((x - $2)) $((y - $4)) $((w + $2 + $3)) $((h + $4 + $5))
    }
}

# The frame of window $1 once it has stood still for 0.2 s (at most 5 s): a
# desktop that tells the frame late sees the window placed again first.
settled_geometry() {
    last=$(frame_geometry "$1")
    i=0
    while [ $i -lt 25 ]; do
        sleep 0.2
        current=$(frame_geometry "$1")
        [ "$current" = "$last" ] && break
        last=$current
        i=$((i + 1))
    done
    echo "$last"
}

screen_size() {
    xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }'
}

# Waits for the newest window titled "ズモラ!" that is neither the cab window
# $cab nor $2, which should come within $1 seconds: a message box; prints its
# id.
wait_box() {
    since_s=$(date +%s)
    while waiting "$since_s" "$1"; do
        box_shown "${2:-}" && return 0
        sleep 0.05
    done
    echo "no box titled 'ズモラ!' after $(( $(date +%s) - since_s )) s; visible: $(visible_titles)" >&2
    return 1
}

# Prints the newest window titled "ズモラ!" that is neither $cab nor $1, if
# one is up.
box_shown() {
    for id in $(xdotool search --onlyvisible --name '^ズモラ!$' 2>/dev/null || true); do
        [ "$id" != "$cab" ] && [ "$id" != "${1:-}" ] && { echo "$id"; return 0; }
    done
    return 1
}

# Runs the check "$@" until it passes, for what should take $1 seconds, and
# then once more as the last word: windows placed again, or a desktop's
# frame told late, may take a busy machine a while to reach the screen.
until_holds() {
    since_s=$(date +%s)
    secs=$1
    shift
    while waiting "$since_s" "$secs"; do
        ( "$@" ) >/dev/null 2>&1 && break
        sleep 0.2
    done
    "$@"
}

# Half the difference in twips, rounded to even then truncated, as the game
# places its windows; printed in pixels.
half_difference_px() {
    awk -v s="$1" -v w="$2" 'BEGIN { d = (s - w) * 15; h = int(d / 2); print h / 15 }'
}

near() {
    awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1) }'
}

# Waits for child process $1 to end, which it should within $2 seconds; sets
# $status to its exit status, or to "timeout" after killing it.
wait_exit() {
    since_s=$(date +%s)
    while waiting "$since_s" "${2:-5}"; do
        state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
        if [ -z "$state" ] || [ "$state" = Z ]; then
            status=0
            wait "$1" || status=$?
            return 0
        fi
        sleep 0.05
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    status=timeout
}

now() {
    date +%s.%N
}

sleep_until() {
    awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; if (d > 0) system("sleep " d) }'
}

# Answers the story box of the game just started and waits for the cab
# window; sets $cab, and $opened to the moment the cab window came. $1 says
# which run this is in the messages.
answer_story_box() {
    story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || fail "$1: no story box"
    press_until_gone "$story" Return || fail "$1: the story box takes no Return"
    cab=$(wait_window 'ズモラ!' 5) || fail "$1: no cab window after the story box"
    opened=$(now)
}

# The test's own folder goes when it ends, also when it is killed; with
# KEEP_E2E=1 a test that failed (or was killed) leaves it, and says where.
E2E_TMP=$(mktemp -d)
"$(dirname "$0")/../../scripts/when-gone" $$ "$E2E_TMP" sh -c '[ -n "$1" ] || rm -rf "$2"' sh "${KEEP_E2E:-}" "$E2E_TMP"
finish_e2e() {
    if [ "$1" -ne 0 ] && [ -n "${KEEP_E2E:-}" ]; then
        echo "KEEP_E2E: the test's folder is kept in $E2E_TMP" >&2
    else
        rm -rf "$E2E_TMP"
    fi
}
trap 'finish_e2e $?' EXIT

# Presses key $2 in window $1 until the window is gone. A box may be found a
# moment before it takes keys, and the key is lost then; a second key must
# not come too soon either, or it answers the box that comes next.
press_until_gone() {
    tries=0
    while [ $tries -lt 5 ]; do
        tries=$((tries + 1))
        # Focus, then a plain key: with --window, xdotool can press the key
        # through XTEST and then fail on the release once the box is gone,
        # leaving the key held down to repeat into every later box.
        xdotool windowactivate --sync "$1" key "$2" 2>/dev/null || true
        i=0
        while [ $i -lt 30 ]; do
            xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
            i=$((i + 1))
            sleep 0.05
        done
    done
    return 1
}

# The placement rules, each within a pixel, on a screen $1 by $2 (or the
# stage the game's windows stand on), from the frames of the cab window
# ($3-$6: left top width height) and the balloon ($7-$10): the cab 200
# twips left of the middle, the balloon centred 100 twips above it.
check_cab_and_balloon() {
    gap=$(awk 'BEGIN { print 100 / 15 }')
    want=$(awk -v h="$(half_difference_px "$1" "$5")" 'BEGIN { print h - 200 / 15 }')
    near "$3" "$want" || fail "cab left $3, want $want"
    want=$(half_difference_px "$2" "$6")
    near "$4" "$want" || fail "cab top $4, want $want"
    near "$7" "$(half_difference_px "$1" "$9")" || fail "balloon left $7 is not centred on a screen $1 wide"
    near $(($4 - $8 - ${10})) "$gap" || fail "balloon $(($4 - $8 - ${10})) px above the cab, want $gap"
}

# The brake window's frame ($5-$8) 100 twips right of the cab's ($1-$4),
# both bottom edges level, within a pixel.
check_brake_beside() {
    gap=$(awk 'BEGIN { print 100 / 15 }')
    near $(($5 - $1 - $3)) "$gap" || fail "brake window $(($5 - $1 - $3)) px right of the cab, want $gap"
    near $(($6 + $8)) $(($2 + $4)) || fail "brake window bottom $(($6 + $8)), cab bottom $(($2 + $4))"
}

# The brake window held for $1 seconds from when it shows (within 20 s of
# the opening's start), so that the cab stops high up; sets $brake.
hold_brake_for() {
    brake=$(wait_window 'ブレーキ' 20) || fail "no brake window after the opening"
    set -- "$1" $(frame_geometry "$brake")
    xdotool mousemove $(($2 + $4 / 2)) $(($3 + $5 - 20)) mousedown 1
    sleep "$1"
    xdotool mouseup 1
}

# About a second held at screen point $1,$2: the crank shows more than one
# position on the screen, as the command after them reads it, and the brake
# stays below what would stop the cab.
hold_turns_the_crank() {
    x=$1 y=$2
    shift 2
    before=$("$@")
    xdotool mousemove "$x" "$y" mousedown 1
    seen=$E2E_TMP/crank
    : >"$seen"
    for _ in 1 2 3 4 5 6 7 8; do
        sleep 0.12
        "$@" >>"$seen"
    done
    xdotool mouseup 1
    looks=$(sort -u "$seen" | wc -l)
    grep -qvxF "$before" "$seen" || fail "the crank did not turn on the screen while the button was held"
    [ "$looks" -ge 2 ] || fail "one look of the brake window over the hold: $(cat "$seen")"
    echo "the crank showed $looks looks over the hold"
}

# What window $1 shows, as tests/e2e/window_picture.cpp prints it, read
# from the X server: by that program where the build has it, else (the
# Windows program under Wine) through xwd.
window_look() {
    if [ -n "${WINDOW_PICTURE:-}" ]; then
        "$WINDOW_PICTURE" "$@"
    else
        xwd -silent -id "$1" | python3 "$E2E_DIR/xwd_picture.py"
    fi
}

# The first of the cab window's looks in $E2E_TMP/cab_looks that is nearly all
# black, if any: the crash turns its wall and its doors black (an arrival,
# with the doors open on the dark shaft, shows about half).
black_cab() {
    awk '{ split($1, size, "x") } $4 == "black" && $5 > size[1] * size[2] * 4 / 5 { print; found = 1; exit }
        END { exit !found }' \
        "$E2E_TMP/cab_looks"
}

# Waits for the epilogue box, the newest box that is not $1, as long as the
# game goes on: what the command after $1 prints (the look of the cab window
# and the balloon) changes at least every $STALL seconds, as the indicator
# counts the floors and the lines of a scene follow one another; a busy
# machine makes the fall slow, not the test red. Prints the box's id, and
# keeps the first line of every look (the cab window's) in $E2E_TMP/cab_looks:
# a box may stand over the cab window once it is up.
STALL=10
wait_epilogue() {
    other=$1
    shift
    last_look=$("$@" 2>&1 || true)
    printf '%s\n' "$last_look" | head -n 1 >"$E2E_TMP/cab_looks"
    changed_s=$(date +%s)
    looks=1
    while waiting "$changed_s" "$STALL"; do
        box_shown "$other" && return 0
        sleep 0.2
        look=$("$@" 2>&1 || true)
        if [ "$look" != "$last_look" ]; then
            last_look=$look
            printf '%s\n' "$look" | head -n 1 >>"$E2E_TMP/cab_looks"
            changed_s=$(date +%s)
            looks=$((looks + 1))
        fi
    done
    echo "no box after $looks looks of the game; it showed this for $((STALL * PATIENCE)) s: $last_look" >&2
    return 1
}

# About a second held at point $2,$3 of the brake window $1 of the three
# windows' program $pid, which is closed then: what it printed to file $4
# judged by how long the game had the button held, and by the longest it
# went without processing its events meanwhile (in ms, by the X server's
# times or Windows' message times).
hold_and_judge() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool mousedown 1
    sleep 1
    xdotool mouseup 1
    sleep 0.3
    wmctrl -i -c "$1"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "exit status $status after closing the brake window"
    read -r _ brake_total _ phase _ arm _ held _ stamped _ gap <<EOF || fail "nothing printed: $(cat "$4")"
$(tr -d '\r' <"$4")
EOF
    [ -n "$gap" ] || fail "no hold heard: $(cat "$4")"
    echo "after a hold of $held ms as the game handled it ($stamped ms by the system's times, at most $gap ms" \
        "without event processing): brake $brake_total, crank phase $phase, arm $arm shown"
    ticks=$(awk -v b="$brake_total" 'BEGIN { printf "%d", b / 0.04 + 0.5 }')
    # The timer ticks every 100 ms, maybe once more at the press. A tick a
    # little late keeps the next on time, so a game that never went 100 ms
    # without processing its events misses none but at the release; an
    # overdue one comes once, and the next 100 ms after it, so one that went
    # $gap ms may tick as seldom as every 100 + $gap ms.
    most=$(awk -v h="$held" 'BEGIN { n = int(h / 100); if (n * 100 < h) n++; print n + 1 }')
    least=$(awk -v h="$held" -v g="$gap" 'BEGIN { print g < 100 ? int((h - g) / 100) : int(h / (100 + g)) }')
    [ "$ticks" -le "$most" ] && [ "$ticks" -ge "$least" ] ||
        fail "brake $brake_total: $ticks ticks in a hold of $held ms, want $least to $most"
    awk -v b="$brake_total" -v n="$ticks" 'BEGIN { d = b - n * 0.04; exit !(d < 1e-4 && d > -1e-4) }' ||
        fail "brake $brake_total is not a whole number of ticks"
    [ "$phase" -eq $((ticks % 4)) ] || fail "crank phase $phase after $ticks ticks"
    [ "$arm" -eq "$phase" ] || fail "arm $arm shown at crank phase $phase"
}

# The crash of the game $pid: its epilogue box, the cab window black, then
# the END box, OK in each, and the game ends with status 0. A visible window
# $1 titled as the boxes are is none of them; the command after it prints
# the cab window's look (its first line) and the balloon's.
crash_to_the_end() {
    other=$1
    shift
    epilogue=$(wait_epilogue "$other" "$@") || fail "no epilogue box: the fall or the crash scene stood still"
    cab_look=$(black_cab) ||
        fail "the epilogue came, and the cab did not crash: the cab window showed $(tail -n 1 "$E2E_TMP/cab_looks")"
    press_until_gone "$epilogue" Return || fail "the epilogue box takes no key"
    end=$(wait_box 5 "${other:-$epilogue}") || fail "no END box"
    press_until_gone "$end" Return || fail "the END box takes no key"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "exit status $status after OK in the END box"
    echo "the crash's epilogue, the cab window black ($cab_look); 1 passed, 0 failed"
}
