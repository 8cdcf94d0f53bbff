#!/bin/sh
# The browser build end to end: installs puppeteer-core from the lock file
# into $2 when it is not there yet (it downloads no browser), then plays the
# page that `make web` built in $1 in Debian's Chromium, headless.
#   run.sh SITE_DIR NPM_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
site=$1 modules=$2

if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" ||
    [ ! -f "$modules/node_modules/puppeteer-core/package.json" ]; then
    mkdir -p "$modules"
    cp "$here/package.json" "$here/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error </dev/null)
fi
NODE_PATH="$modules/node_modules" exec node "$here/game.test.cjs" "$site"
