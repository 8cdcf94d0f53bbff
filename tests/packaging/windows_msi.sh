#!/bin/sh
# The Windows installer under Wine, as a player without administrator rights
# meets it: $MSI installs the game for the user alone into
# %LOCALAPPDATA%\Programs\zumora with a Start-menu shortcut ズモラ! and an
# Apps entry; the shortcut's target is the installed program, and it starts
# the game; $NEXT_MSI, a later version, replaces it and leaves one copy; $MSI
# then refuses to go over the later one; the removal leaves the files of
# drive C: and the registry keys an installer writes as they were before.
#   MSI VERSION NEXT_MSI NEXT_VERSION SHORTCUT ICON in the environment, and
#   FILES, the folder of the files packed into both MSIs
set -eu
. "$(dirname "$0")/../e2e/lib.sh"

# A Windows program's output without CRs, and its exit status.
win() {
    code=0
    wine "$@" </dev/null >"$E2E_TMP/out" || code=$?
    tr -d '\r' <"$E2E_TMP/out"
    return $code
}

unix_path() {
    winepath -u "$1" </dev/null
}

windows_path() {
    winepath -w "$1" </dev/null
}

profile=$(unix_path "$(win cmd /c 'echo %USERPROFILE%')")
tmp=$(windows_path "$E2E_TMP")
local_programs=$profile/AppData/Local/Programs
install_dir=$local_programs/zumora
start_menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
lnk=$start_menu/ズモラ!.lnk
[ -d "$start_menu" ] || fail "no Start menu folder at $start_menu"

# Every file and folder of drive C:, and the registry where installers write:
# the user's software (the game's own key, the per-user product, feature and
# upgrade records), the machine's installer records and the Apps entries.
keys='HKCU\Software HKLM\Software\Microsoft\Windows\CurrentVersion\Installer
HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall HKLM\Software\Classes\Installer'
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort) >"$E2E_TMP/$1.files"
    rm -f "$E2E_TMP"/export-*.reg
    # One cmd for all of them: each Windows program started costs a moment.
    commands=""
    i=0
    for key in $keys; do
        i=$((i + 1))
        commands="$commands & reg export $key $tmp\\export-$i.reg /y"
    done
    win cmd /c "${commands# & }" >/dev/null 2>&1 || true
    : >"$E2E_TMP/$1.keys"
    i=0
    for key in $keys; do
        i=$((i + 1))
        if [ -f "$E2E_TMP/export-$i.reg" ]; then
            iconv -f UTF-16 -t UTF-8 "$E2E_TMP/export-$i.reg" | tr -d '\r' >>"$E2E_TMP/$1.keys"
        else
            printf 'no %s\n' "$key" >>"$E2E_TMP/$1.keys"
        fi
    done
    # Wine keeps the session's colours and metrics under a key of its own
    # that it fills and empties as its desktop comes and goes.
    awk '/^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1 }
         !wine' "$E2E_TMP/$1.keys" >"$E2E_TMP/kept"
    mv "$E2E_TMP/kept" "$E2E_TMP/$1.keys"
}

# Windows Installer's own stores, which any Windows that has run an installer
# has: the folders of the packages it keeps for removals and of products'
# icons, and the keys of its records of the user's products, features,
# components and upgrade codes. A fresh prefix lacks them; the removal may
# leave them empty, and anything left in them shows in the comparison.
stores='^\./windows/Installer$
^\./users/[^/]*/AppData/Roaming/Microsoft/Installer$
^\[HKEY_CURRENT_USER\\Software\\Microsoft\\Installer(\\Features|\\Products|\\UpgradeCodes)?\]$
^\[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\]$
^\[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData(\\S-[0-9-]*(\\Components|\\Products)?)?\]$'

# Drops from listing $2 the empty stores that listing $1 lacks: a folder's
# line, or a key's line and the blank line after it when it has no values.
drop_stores() {
    printf '%s\n' "$stores" | awk -v before="$1" '
        BEGIN { while ((getline line < before) > 0) seen[line] = 1 }
        FILENAME == "-" { store[++stores] = $0; next }
        held != "" { if ($0 != "") print held; held = ""; if ($0 == "") next }
        !($0 in seen) { for (i = 1; i <= stores; i++) if ($0 ~ store[i]) { if ($0 ~ /^\[/) held = $0; next } }
        { print }
        END { if (held != "") print held }
    ' - "$2" >"$E2E_TMP/kept"
    mv "$E2E_TMP/kept" "$2"
}

# The Apps entries of the game, HKCU's and HKLM's, as "key version" lines.
apps_entries() {
    awk '
        /^\[/ { key = $0; name = ""; version = "" }
        /^"DisplayName"=/ { name = substr($0, 15) }
        /^"DisplayVersion"=/ { version = substr($0, 18) }
        /^$/ && name == "\"ズモラ!\"" { print key, version; name = "" }
        END { if (name == "\"ズモラ!\"") print key, version }
    ' "$E2E_TMP/$1.keys" | grep 'CurrentVersion\\Uninstall\\' || true
}

# The values of key $1 in the listing of the installed game. The key goes in
# through the environment: awk -v would read its backslashes as escapes.
section() {
    KEY=$1 awk '$0 == ENVIRON["KEY"] { on = 1; next } /^\[/ { on = 0 } on' "$E2E_TMP/installed.keys"
}

# The game is installed once, at version $1: the program, its readme,
# licence and third-party notices in the folder, one shortcut, one Apps entry
# with that version, the game's publisher and icon, the folder and a size.
check_installed() {
    snapshot installed
    others=$(ls -A "$local_programs" | grep -vx zumora || true)
    [ -z "$others" ] || fail "$1: beside the game in Programs: $others"
    found=$(cd "$install_dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
    [ "$found" = "license.txt readme.txt third-party-notices.txt zumora.exe " ] || fail "$1: the folder holds $found"
    for file in $found; do
        cmp -s "$install_dir/$file" "$FILES/$file" || fail "$1: the installed $file is not the one packed"
    done
    added=$(LC_ALL=C comm -13 "$E2E_TMP/before.files" "$E2E_TMP/installed.files" | grep -i '\.lnk$' || true)
    [ "$added" = "./users/$(basename "$profile")/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ズモラ!.lnk" ] \
        || fail "$1: the new shortcuts are: $added"
    entries=$(apps_entries installed)
    [ "$(printf '%s\n' "$entries" | grep -c .)" = 1 ] || fail "$1: the Apps entries are: $entries"
    [ "${entries##* }" = "\"$1\"" ] || fail "Apps entry $entries, want version $1"
    key=${entries% *}
    entry=$(section "$key")
    printf '%s\n' "$entry" | grep -qx '"Publisher"="The zumora developers"' || fail "$1: no publisher in the Apps entry"
    location=$(printf '%s\n' "$entry" | sed -n 's/^"InstallLocation"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g')
    [ -n "$location" ] && [ "$(unix_path "$location" | sed 's|/$||')" = "$install_dir" ] ||
        fail "$1: the Apps entry's InstallLocation is \"$location\", not the game's folder"
    # The size the package gives, in KiB, which Wine files as "Size": what
    # the files take.
    size=$(printf '%s\n' "$entry" | sed -n 's/^"Size"="\([0-9]*\)"$/\1/p')
    files_kib=$(( ($(cat "$install_dir"/* | wc -c) + 1023) / 1024 ))
    [ "$size" = "$files_kib" ] || fail "$1: the Apps entry's size is \"$size\" KiB, the files take $files_kib KiB"
    # One product, the user's own, not the machine's; its icon, which the
    # Apps entry shows, is the game's, in the installer's cache.
    product=$(awk '/^\[/ { key = $0 } /^"ProductName"="ズモラ!"$/ { print key }' "$E2E_TMP/installed.keys")
    [ "$(printf '%s\n' "$product" | grep -c .)" = 1 ] || fail "$1: the product records are: $product"
    case $product in
        '[HKEY_CURRENT_USER\Software\Microsoft\Installer\Products\'*']') ;;
        *) fail "$1: the product is recorded in $product, not for the user" ;;
    esac
    icon=$(section "$product" | sed -n 's/^"ProductIcon"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g')
    [ -n "$icon" ] && cmp -s "$(unix_path "$icon")" "$ICON" || fail "$1: the product icon \"$icon\" is not the game's"
    product_code=${key#*Uninstall\\}
    echo "$1 installed: ${found}ズモラ!.lnk, Apps entry ${product_code%]}"
}

# Per-user as Windows reads the package: no ALLUSERS, and the summary's
# word count says that it needs no elevation. Wine runs every program as
# an administrator, so only the package can show that it asks for none.
msiinfo export "$MSI" Property | cut -f1 | grep -qx ALLUSERS && fail "the package sets ALLUSERS"
words=$(msiinfo suminfo "$MSI" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ -n "$words" ] && [ $((words & 8)) = 8 ] || fail "the package asks for elevation (word count ${words:-none})"

snapshot before
[ ! -e "$install_dir" ] || fail "the game is installed before the test"

status=0
win msiexec /i "$(windows_path "$MSI")" /qn || status=$?
[ "$status" = 0 ] || fail "msiexec /i $MSI /qn: status $status"
check_installed "$VERSION"

# The shortcut, read as Explorer reads it: the installed program, started
# in its folder, with the game's icon.
win "$SHORTCUT" "$(windows_path "$lnk")" >"$E2E_TMP/shortcut" || fail "$lnk is no shortcut"
target=$(sed -n 1p "$E2E_TMP/shortcut")
folder=$(sed -n 2p "$E2E_TMP/shortcut")
icon=$(sed -n 3p "$E2E_TMP/shortcut")
[ "$(unix_path "$target")" = "$install_dir/zumora.exe" ] || fail "the shortcut starts $target"
[ "$(unix_path "$folder" | sed 's|/$||')" = "$install_dir" ] || fail "the shortcut starts in $folder"
cmp -s "$(unix_path "$icon")" "$ICON" || fail "the shortcut's icon $icon is not the game's"
(cd "$install_dir" && exec wine "$target" </dev/null) &
pid=$!
story=$(wait_window 'ズモラ! ～トルバ ミルネ物語' 30) || fail "no story box from the shortcut's target"
press_until_gone "$story" Return || fail "the story box takes no Return"
cab=$(wait_window 'ズモラ!' 10) || fail "no cab window after the story box"
wmctrl -i -c "$cab"
wait_exit "$pid" 10
[ "$status" = 0 ] || fail "exit status $status after closing the cab window"
printf '%s\n' "the shortcut's target $target shows the story box"

status=0
win msiexec /i "$(windows_path "$NEXT_MSI")" /qn || status=$?
[ "$status" = 0 ] || fail "msiexec /i $NEXT_MSI /qn over $VERSION: status $status"
check_installed "$NEXT_VERSION"

# Refused by the downgrade rule: 1603, the installation failed, which
# reaches the shell as its low byte, 67.
status=0
win msiexec /i "$(windows_path "$MSI")" /qn /l "$(windows_path "$E2E_TMP/older.log")" || status=$?
[ "$status" = 67 ] || fail "msiexec /i $MSI /qn over $NEXT_VERSION: status $status, want 1603"
grep -q '^Property(S): WIX_DOWNGRADE_DETECTED = {' "$E2E_TMP/older.log" \
    && grep -q 'LaunchConditions\. Return value 0' "$E2E_TMP/older.log" \
    || fail "$VERSION over $NEXT_VERSION failed but not on the downgrade rule"
check_installed "$NEXT_VERSION"
echo "$VERSION refuses to go over $NEXT_VERSION"

status=0
win msiexec /x "$(windows_path "$NEXT_MSI")" /qn || status=$?
[ "$status" = 0 ] || fail "msiexec /x $NEXT_MSI /qn: status $status"
snapshot after
drop_stores "$E2E_TMP/before.files" "$E2E_TMP/after.files"
drop_stores "$E2E_TMP/before.keys" "$E2E_TMP/after.keys"
if ! diff -u "$E2E_TMP/before.files" "$E2E_TMP/after.files" >"$E2E_TMP/files.diff"; then
    cat "$E2E_TMP/files.diff" >&2
    fail "the removal leaves drive C: otherwise than before"
fi
if ! diff -u "$E2E_TMP/before.keys" "$E2E_TMP/after.keys" >"$E2E_TMP/keys.diff"; then
    cat "$E2E_TMP/keys.diff" >&2
    fail "the removal leaves the registry otherwise than before"
fi
echo "removed: $(grep -c . "$E2E_TMP/after.files") files and folders of drive C: and" \
    "$(grep -c '^\[' "$E2E_TMP/after.keys") registry keys as before"
