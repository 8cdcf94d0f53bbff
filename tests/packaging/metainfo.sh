#!/bin/sh
# Checks the metainfo that software centres read, as the build makes it once
# docs/ has a web address: it validates, its screenshots are pictures in
# docs/, its newest release is the game's version, described by NEWS.md, and
# it names the game's licence.
#   metainfo.sh <cmake> <source dir> <version>
set -eu
cmake=$1
source=$2
version=$3
docs=https://zumora.invalid/docs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The validator wants the file named after the component.
metainfo=$work/io.github.zumora.zumora.metainfo.xml
"$cmake" -DZUMORA_SOURCE_DIR="$source" -DZUMORA_VERSION="$version" -DZUMORA_DOCS_URL="$docs" \
    -DOUTPUT="$metainfo" -P "$source/packaging/release-files.cmake"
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
# Each item of the release notes is an item of the release's description.
items=$(sed -n "/^## $version /,/^## /p" "$source/NEWS.md" | grep -c '^- ')
described=$(sed -n "/<release version=\"$version\"/,/<\/release>/p" "$metainfo" | grep -c '<li>')
[ "$items" -gt 0 ] && [ "$described" -eq "$items" ] ||
    { echo "NEWS.md has $items items for $version, the metainfo's release $described" >&2; failed=1; }
grep -q '<project_license>MIT</project_license>' "$metainfo" || { echo "the metainfo names no MIT licence" >&2; failed=1; }
exit $failed
