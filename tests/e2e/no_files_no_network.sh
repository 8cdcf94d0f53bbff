#!/bin/sh
# A round traced on a bare desktop, an X display and nothing else: the program
# opens no file for writing, creates, renames or removes nothing, starts no
# other program, and connects to nothing but the display.
set -eu
. "$(dirname "$0")/lib.sh"

if ! strace -f -qq -o /dev/null true 2>/dev/null; then
    echo "SKIP: strace cannot trace here"
    exit 77
fi

# Fontconfig rewrites a system cache older than its fonts (on a fresh system,
# as root, in /var/cache/fontconfig) for any program that lists fonts: it does
# so here first, so that the trace sees only what the game itself writes.
fc-list >/dev/null 2>&1 || true

log=$E2E_TMP/trace
runtime=$E2E_TMP/runtime
mkdir -m 700 "$runtime"
# A login session's runtime folder, empty; no session bus, session manager or
# accessibility bus that the caller may have.
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u SESSION_MANAGER XDG_RUNTIME_DIR="$runtime" \
    strace -f -qq -e trace=%file,%network,%process -o "$log" "$ZUMORA" </dev/null &
pid=$!
story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 20) || fail "no story box"
press_until_gone "$story" Return || fail "the story box takes no Return"
cab=$(wait_window 'ズモラ!' 5) || fail "no cab window after the story box"
wait_window 'ブレーキ' 30 >/dev/null || fail "no brake window: the fall did not start"
sleep 1
wmctrl -i -c "$cab"
wait_exit "$pid" 10
[ "$status" = 0 ] || fail "exit status $status"

calls() {
    grep -E "^[0-9]+ +($1)\(" "$log" || true
}

writes=$(calls 'open|openat|openat2|creat' | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|creat\(' || true)
[ -z "$writes" ] || fail "opened for writing:
$writes"

# Qt makes sure that the runtime folder exists, which it does.
changes=$(calls 'mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|truncate|mknod|mknodat|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|futimesat' |
    grep -v ' = -1 EEXIST' || true)
[ -z "$changes" ] || fail "changed the file tree:
$changes"
[ -z "$(ls -A "$runtime")" ] || fail "left files in the runtime folder: $(ls -A "$runtime")"

programs=$(calls 'execve|execveat' | tail -n +2)
[ -z "$programs" ] || fail "started another program:
$programs"

# The display's socket, abstract or in the file system.
n=${DISPLAY#*:}
n=${n%%.*}
x11="sun_path=@?\"/tmp/\\.X11-unix/X$n\""
connects=$(calls 'connect')
[ -n "$connects" ] || fail "no connect() at all: the trace missed the display"
others=$(printf '%s\n' "$connects" | grep -vE "sa_family=AF_UNIX, $x11" || true)
[ -z "$others" ] || fail "connected to more than the display:
$others"
servers=$(calls 'bind|listen|accept|accept4' || true)
[ -z "$servers" ] || fail "opened a socket for others:
$servers"
addressed=$(calls 'sendto|sendmsg|sendmmsg' | grep -E 'sa_family=AF_' || true)
[ -z "$addressed" ] || fail "sent to an address of its own choosing:
$addressed"

echo "$(wc -l <"$log") traced calls, $(printf '%s\n' "$connects" | wc -l) connect() to the display only; 1 passed, 0 failed"
