#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later

# The menu entry and the AppStream entry: both pass their validators, and they agree with each
# other and with the project (version and date of the release, the menu entry they launch, the
# summary in both languages, the programs, the screenshot in the repository and its size).
#
#   metadata_test.sh SOURCE_DIR VERSION
set -uo pipefail
source "$(dirname "$0")/checks.sh"
source_dir="$(realpath "$1")"
version="$2"
desktop="$source_dir/data/molverix.desktop"
metainfo="$source_dir/packaging/org.example.molverix.metainfo.xml"
screenshot="$source_dir/docs/screenshots/main-window.png"

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool" "not installed (scripts/setup installs it)"
done
expect_equal "desktop-file-validate" "" "$(desktop-file-validate "$desktop" 2>&1)"
validation="$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)"
expect_true "appstreamcli validate --no-net: $validation" grep -q '^✔ Validation was successful' \
    <<<"$validation"

# A key of the menu entry; $2 is the key with its language ("Comment[ru]").
entry() {
    grep -m1 "^$(sed 's/[][]/\\&/g' <<<"$1")=" "$desktop" | cut -d= -f2-
}
# The text of the first element of the metainfo file that opens with the tag $1 (attributes
# included) in language $2 (none: the untranslated one).
element() {
    local tag="$1" language="${2:-}" name="${1%% *}"
    if [ -n "$language" ]; then
        sed -n "s|^ *<$tag xml:lang=\"$language\">\\(.*\\)</$name>|\\1|p" "$metainfo" | head -n 1
    else
        sed -n "s|^ *<$tag>\\(.*\\)</$name>|\\1|p" "$metainfo" | head -n 1
    fi
}

expect_equal "English summary is the menu comment" "$(entry Comment)" "$(element summary)"
expect_equal "Russian summary is the menu comment" "$(entry 'Comment[ru]')" "$(element summary ru)"
expect_equal "English name" "$(entry Name)" "$(element name)"
expect_equal "Russian name" "$(entry 'Name[ru]')" "$(element name ru)"
expect_equal "launches the menu entry" "molverix.desktop" \
    "$(element 'launchable type="desktop-id"')"
expect_equal "icon of the menu entry" "$(entry Icon)" "$(element 'icon type="stock"')"
expect_true "the icon is in data/" test -f "$source_dir/data/$(entry Icon).svg"
expect_equal "the menu entry starts the program" "molverix" "$(entry Exec | cut -d' ' -f1)"
expect_equal "programs provided" "molverix molverix-cli" \
    "$(sed -n 's|^ *<binary>\(.*\)</binary>|\1|p' "$metainfo" | tr '\n' ' ' | sed 's/ $//')"
expect_equal "categories" "Education Science Chemistry" \
    "$(sed -n 's|^ *<category>\(.*\)</category>|\1|p' "$metainfo" | tr '\n' ' ' | sed 's/ $//')"
expect_equal "licences" "FSFAP GPL-3.0-or-later" "$(element metadata_license) $(element project_license)"

# The newest release is the project's version, dated as in CHANGELOG.md.
release="$(grep -m1 '<release ' "$metainfo")"
expect_equal "release version" "$version" "$(sed 's/.*version="\([^"]*\)".*/\1/' <<<"$release")"
expect_equal "release date as in CHANGELOG.md" \
    "$(sed -n "s/^## $version - //p" "$source_dir/CHANGELOG.md")" \
    "$(sed 's/.*date="\([^"]*\)".*/\1/' <<<"$release")"

# The screenshot: a PNG in the repository, of the size the entry states.
expect_true "screenshot in the repository" test -s "$screenshot"
expect_equal "screenshot is a PNG" "89 50 4e 47" "$(od -An -tx1 -N4 "$screenshot" | sed 's/^ //')"
size="$(od -An -tu1 -j16 -N8 "$screenshot" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')"
expect_equal "screenshot size as stated" "$size" \
    "$(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\1 \2/p' "$metainfo")"
expect_equal "screenshot address names the file" "main-window.png" \
    "$(sed -n 's|.*<image type="source"[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")"
finish
