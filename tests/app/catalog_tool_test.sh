#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later

# The build step of the text catalogs stops the build on a fault: molverix_catalog_tool exits
# with 1, names the fault and writes no source, for faults of the catalogs, of their compiled
# form and of the language table; and its source check refuses an unknown id.
#
#   catalog_tool_test.sh CATALOG_TOOL MSGFMT LOCALE_DIR
set -uo pipefail
source "$(dirname "$0")/../packaging/checks.sh"
tool="$1"
msgfmt="$2"
locale="$3"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/good" "$work/bad"
for tag in ru en; do
    cp "$locale/$tag.po" "$work/good/$tag.po"
    "$msgfmt" --check --output-file="$work/good/$tag.mo" "$work/good/$tag.po" || exit 1
done
good_ru="$work/good/ru.po:$work/good/ru.mo"
good_en="$work/good/en.po:$work/good/en.mo"

# run NAME EXPECTED_FAULT ARGS...: the tool must exit with 1, say EXPECTED_FAULT on standard
# error and leave no generated source.
run() {
    local name="$1" fault="$2"
    shift 2
    rm -f "$work/out.cpp"
    local status=0
    "$tool" "$@" 2>"$work/err" >/dev/null || status=$?
    expect_equal "$name: exit code" 1 "$status"
    if ! grep -qF -- "$fault" "$work/err"; then
        fail "$name" "expected the fault '$fault', got: $(cat "$work/err")"
    fi
    [ ! -e "$work/out.cpp" ] || fail "$name" "a source was written"
}

# The program's catalogs as they are: embedded.
status=0
"$tool" embed --output "$work/out.cpp" --function programCatalogSources --program-languages \
    "$good_ru" "$good_en" 2>"$work/err" || status=$?
expect_equal "sound catalogs: exit code" 0 "$status"
expect_true "sound catalogs: the source defines the function" \
    grep -q '^std::span<const CatalogSource> programCatalogSources() {$' "$work/out.cpp"

# A fuzzy text.
sed 's/^msgid "main.menu.reset"$/#, fuzzy\nmsgid "main.menu.reset"/' "$work/good/en.po" \
    >"$work/bad/en.po"
run "fuzzy" "main.menu.reset: marked fuzzy" embed --output "$work/out.cpp" --function f \
    "$good_ru" "$work/bad/en.po:$work/good/en.mo"

# A language of the table without its catalog, and a catalog of no language.
run "missing catalog" "the language en of the language table has no catalog" \
    embed --output "$work/out.cpp" --function f --program-languages "$good_ru"
sed 's/^"Language: en\\n"$/"Language: de\\n"/' "$work/good/en.po" >"$work/bad/de.po"
run "catalog without row" 'no row of the language table has the tag "de"' \
    embed --output "$work/out.cpp" --function f --program-languages "$good_ru" "$good_en" \
    "$work/bad/de.po:$work/good/en.mo"

# A compiled catalog of another language, and one compiled before its text changed.
run "English bytes for Russian" "the catalog given for ru is not written in ru" \
    embed --output "$work/out.cpp" --function f "$work/good/ru.po:$work/good/en.mo" "$good_en"
sed 's/^msgstr " Очистка "$/msgstr " Очистить "/' "$work/good/ru.po" >"$work/bad/ru.po"
run "stale compiled catalog" "main.menu.reset: the compiled catalog does not give the text" \
    embed --output "$work/out.cpp" --function f "$work/bad/ru.po:$work/good/ru.mo" "$good_en"

# An id the sources use that no catalog has.
printf '// %s\nauto t = text(language, "main.menu.databse");\n' '"main.menu.x"' >"$work/x.cpp"
run "unknown id" "$work/x.cpp:2: main.menu.databse: no such text" \
    check-sources "$work/good/en.po" "$work/x.cpp"

finish
