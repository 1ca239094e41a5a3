#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later

# CHANGELOG.md to the Debian changelog (packaging/debian_changelog.cmake): the repository's own
# file gives a changelog that dpkg accepts, led by the project's version; dates get their
# weekdays; the compressed file is what Debian asks for (gzip -9, no name, no time); and each
# fault of the file stops the conversion with its line.
#
#   changelog_test.sh CMAKE SCRIPT CHANGELOG_MD VERSION
set -uo pipefail
source "$(dirname "$0")/checks.sh"
cmake="$1"
script="$2"
changelog="$3"
version="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
readonly kMaintainer="Molverix developers <molverix@example.org>"

# convert INPUT OUTPUT [VERSION] [extra -D...]: the converter's exit code; its messages in
# $work/messages.
convert() {
    local input="$1" output="$2" wanted="${3:-1.0}"
    shift 3
    "$cmake" -DINPUT="$input" -DOUTPUT="$output" -DPACKAGE=molverix -DVERSION="$wanted" \
        -DMAINTAINER="$kMaintainer" "$@" -P "$script" >"$work/messages" 2>&1
}

# The repository's changelog.
convert "$changelog" "$work/changelog" "$version" -DGZIP="$(command -v gzip)"
expect_equal "CHANGELOG.md converts" 0 "$?"
expect_true "only the compressed file is left" test ! -e "$work/changelog" -a -s "$work/changelog.gz"
gunzip -c "$work/changelog.gz" >"$work/plain"
expect_equal "dpkg reads the newest version" "$version" \
    "$(dpkg-parsechangelog -l "$work/plain" -S Version 2>&1)"
expect_equal "dpkg reads every version" "$(grep -c '^## ' "$changelog")" \
    "$(dpkg-parsechangelog -l "$work/plain" --all -S Version 2>/dev/null | wc -l)"
expect_equal "no line over 80 characters" "" "$(awk 'length > 80' "$work/plain")"
# gzip header: flags (byte 3) without a name, time stamp (bytes 4-7) zero, 2 = slowest level.
expect_equal "gzip -n -9 header" "0 0 0 0 0 2" \
    "$(od -An -tu1 -j3 -N6 "$work/changelog.gz" | tr -s ' ' | sed 's/^ //')"

# Dates and their weekdays, against date(1), across leap years and century rules.
for day in 1970-01-01 1999-12-31 2000-01-01 2000-02-29 2100-03-01 2024-02-29 2024-12-31 \
    2026-12-21 2027-01-04 1900-03-01; do
    printf '# Changes\n\n## 1.0 - %s\n\n- An item.\n' "$day" >"$work/dated.md"
    convert "$work/dated.md" "$work/dated" 1.0
    expect_equal "$day converts" 0 "$?"
    expect_equal "$day weekday" " -- $kMaintainer  $(LC_ALL=C date -u -d "$day" '+%a, %-d %b %Y') 00:00:00 +0000" \
        "$(grep '^ -- ' "$work/dated")"
done

# Layout: entries in order, a blank line between them, items and continuation lines indented,
# semicolons and unbalanced brackets kept.
printf '%s\n' "# Title" "" "Intro ## not a heading." "" "## 1.0 - 2026-12-21" "" \
    "- First; with [a bracket" "  continued (and ] closed)." "- Second." "" \
    "## 0.9 - 2026-11-02" "- Earlier." >"$work/two.md"
convert "$work/two.md" "$work/two" 1.0
expect_equal "two versions convert" 0 "$?"
expect_equal "two versions" "$(printf '%s\n' "molverix (1.0) unstable; urgency=medium" "" \
    "  * First; with [a bracket" "    continued (and ] closed)." "  * Second." "" \
    " -- $kMaintainer  Mon, 21 Dec 2026 00:00:00 +0000" "" \
    "molverix (0.9) unstable; urgency=medium" "" "  * Earlier." "" \
    " -- $kMaintainer  Mon, 2 Nov 2026 00:00:00 +0000")" "$(cat "$work/two")"

# Faults: name | file content (printf format) | wanted version | what the message says
long_item="- $(printf 'x%.0s' {1..77})"
faults=(
    "another newest version|## 0.9 - 2026-12-21\n- Item.\n|1.0|:1: the newest version is 0.9, the project's is 1.0"
    "heading without a date|## 1.0 (2026-12-21)\n- Item.\n|1.0|:1: a version heading is"
    "no such day|## 1.0 - 2026-02-29\n- Item.\n|1.0|:1: no day 29 in month 2 of 2026"
    "no leap day in 2100|## 1.0 - 2100-02-29\n- Item.\n|1.0|:1: no day 29 in month 2 of 2100"
    "no such month|## 1.0 - 2026-13-01\n- Item.\n|1.0|:1: no month 13"
    "line too long|## 1.0 - 2026-12-21\n$long_item\n|1.0|:2: the changelog line would have 81 characters"
    "not an item|## 1.0 - 2026-12-21\n- Item.\n### Added\n|1.0|:3: an item is"
    "continuation before any item|## 1.0 - 2026-12-21\n  stray\n|1.0|:2: an item is"
    "dates rising downwards|## 1.0 - 2026-01-01\n- Item.\n## 0.9 - 2026-02-01\n- Item.\n|1.0|:3: 2026-02-01 is later"
    "version without items|## 1.0 - 2026-12-21\n\n## 0.9 - 2026-02-01\n- Item.\n|1.0|:1: version 1.0 has no items"
    "no version|# Changes\n\nNothing yet.\n|1.0|no version heading"
)
for entry in "${faults[@]}"; do
    IFS='|' read -r name content wanted message <<<"$entry"
    printf "$content" >"$work/fault.md"
    rm -f "$work/fault"
    convert "$work/fault.md" "$work/fault" "$wanted"
    expect_equal "$name fails" 1 "$?"
    # CMake wraps long messages: compare with the lines joined.
    expect_true "$name: message '$message'" grep -qF -- "$message" \
        <<<"$(tr '\n' ' ' <"$work/messages" | tr -s ' ')"
    expect_true "$name: no output" test ! -e "$work/fault"
done
# Exactly 80 characters is still accepted.
printf '## 1.0 - 2026-12-21\n- %s\n' "$(printf 'x%.0s' {1..76})" >"$work/eighty.md"
convert "$work/eighty.md" "$work/eighty" 1.0
expect_equal "80 characters accepted" 0 "$?"
finish
