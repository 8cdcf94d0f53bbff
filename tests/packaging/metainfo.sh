#!/bin/sh
# Checks the metainfo that software centres read, as the build makes it once
# docs/ has a web address: it validates, its screenshots are pictures in
# docs/, and its newest release is the game's version.
#   metainfo.sh <source dir> <version>
set -eu
source=$1
version=$2
docs=https://zumora.invalid/docs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The validator wants the file named after the component.
metainfo=$work/io.github.zumora.zumora.metainfo.xml
sed "s|@ZUMORA_DOCS_URL@|$docs|" "$source/packaging/io.github.zumora.zumora.metainfo.xml.in" >"$metainfo"
failed=0
appstreamcli validate --no-net "$metainfo" || failed=1

shots=$(sed -n "s|.*<image>$docs/\(.*\)</image>.*|\1|p" "$metainfo")
[ -n "$shots" ] || { echo "the metainfo lists no screenshot" >&2; failed=1; }
for shot in $shots; do
    case $(file -b "$source/docs/$shot") in
        "PNG image data"*) ;;
        *) echo "screenshot $shot is no PNG in docs/" >&2; failed=1 ;;
    esac
done

newest=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)
if [ "$newest" != "$version" ]; then
    echo "the newest release in the metainfo is '$newest', the game is $version" >&2
    failed=1
fi
exit $failed
