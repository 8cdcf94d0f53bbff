# Sourced by the with-* scripts: `start_xvfb NAME SIZE` starts Xvfb with a
# screen of SIZE (WxHxD) and its log in $work, and sets xvfb to its process
# and xvfb_display to its display (":N"). The server takes the first free
# display number, or, with ZUMORA_TEST_DISPLAYS=FIRST-LAST, the first free
# one of those.
start_xvfb() {
    if [ -z "${ZUMORA_TEST_DISPLAYS:-}" ]; then
        try_xvfb "$1" "$2" && return 0
        echo "$1: Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    number=${ZUMORA_TEST_DISPLAYS%-*}
    while [ "$number" -le "${ZUMORA_TEST_DISPLAYS#*-}" ]; do
        if [ ! -e "/tmp/.X$number-lock" ] && try_xvfb "$1" "$2" ":$number"; then
            return 0
        fi
        number=$((number + 1))
    done
    echo "$1: no free display in ZUMORA_TEST_DISPLAYS=$ZUMORA_TEST_DISPLAYS" >&2
    exit 1
}

# The server writes its display number once it takes clients; one that
# finds its number taken ends at once.
try_xvfb() {
    rm -f "$work/display"
    Xvfb ${3:-} -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    i=0
    until [ -s "$work/display" ]; do
        i=$((i + 1))
        if [ $i -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
            kill "$xvfb" 2>/dev/null || true
            wait "$xvfb" 2>/dev/null || true
            xvfb=""
            return 1
        fi
        sleep 0.05
    done
    xvfb_display=":$(cat "$work/display")"
}
