#!/bin/sh
# The manual page: man formats it without a warning, in a UTF-8 terminal as
# lintian does and in a plain ASCII one, and it describes every option that
# the program's --help lists.
#   man_page.sh <program> <page>
set -eu
program=$1
page=$2
failed=0

for locale in C.UTF-8 C; do
    warnings=$(LC_ALL=$locale MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "man in the $locale locale warns:" >&2
        printf '%s\n' "$warnings" >&2
        failed=1
    fi
done

options=$(env -u DISPLAY "$program" --help | sed -n 's/^ *\(--[a-z-]*\) .*/\1/p')
[ -n "$options" ] || { echo "--help lists no option" >&2; failed=1; }
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | sed -n '/^OPTIONS/,/^[A-Z]/p')
for option in $options; do
    printf '%s\n' "$text" | grep -q -- "^ *$option\( \|\$\)" || { echo "the page's OPTIONS do not describe $option" >&2; failed=1; }
done
[ $failed -ne 0 ] || echo "clean in C.UTF-8 and C, and describes" $options
exit $failed
