#!/bin/sh
# The Windows program $WINDOWS_PROGRAM under wine, in the Wine prefix that
# scripts/with-wine made for the test: the end-to-end scripts start it as
# $ZUMORA. wine hands back the program's exit status.
exec wine "$WINDOWS_PROGRAM" "$@"
