#!/bin/sh
# The game's titles whatever the player's locale: with none set and under C,
# each window is found by its Japanese title (the window manager's
# _NET_WM_NAME and the older WM_NAME alike), and the cab window's close ends
# the game.
set -eu
. "$(dirname "$0")/lib.sh"

for locale in unset C; do
    if [ "$locale" = unset ]; then
        env -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES "$ZUMORA" &
    else
        env -u LC_CTYPE -u LC_MESSAGES LANG=$locale LC_ALL=$locale "$ZUMORA" &
    fi
    pid=$!
    story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 10) || fail "LANG $locale: no story box"
    for property in WM_NAME _NET_WM_NAME; do
        xprop -id "$story" "$property" | grep -qF '= "ズモラ! ～トルバ ミルネ物語"' ||
            fail "LANG $locale: the story box's $(xprop -id "$story" "$property")"
    done
    press_until_gone "$story" Return || fail "LANG $locale: the story box takes no Return"
    cab=$(wait_window 'ズモラ!' 5) || fail "LANG $locale: no cab window"
    wait_window 'ブレーキ' 20 >/dev/null || fail "LANG $locale: no brake window"
    wmctrl -i -c "$cab"
    wait_exit "$pid" 5
    [ "$status" = 0 ] || fail "LANG $locale: exit status $status after closing the cab window"
    echo "LANG $locale: the story box, the cab and the brake window found by their titles"
done
echo "2 passed, 0 failed"
