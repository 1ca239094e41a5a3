#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later

# The manual pages against the programs: every command, option, option value, exit code and
# environment variable that molverix-cli's help names is in molverix-cli(1), every option the
# desktop program reads (in its sources) and every molverix.INI key is in molverix(1); both
# pages carry the project's version and format without a groff warning; and the examples of
# molverix-cli(1) run, printing what the page shows.
#
#   manual_pages_test.sh MOLVERIX_CLI SOURCE_DIR VERSION TABLES_DIR
set -uo pipefail
source "$(dirname "$0")/checks.sh"
cli="$(realpath "$1")"
source_dir="$(realpath "$2")"
version="$3"
tables="$(realpath "$4")"
export LC_ALL=C.UTF-8 MANWIDTH=80

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The page as man shows it, hyphenated words joined again.
render() {
    man -l "$1" 2>/dev/null | sed -z 's/\xe2\x80\x90\n *//g'
}
# The lines of section $2 of the rendered page $1.
section() {
    awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$1"
}
# Whether the rendered text $1 holds $2 as a word of its own (not inside a longer option).
holds_word() {
    grep -qE -- "(^|[^-[:alnum:]_])$(sed 's/[][\.*^$|+?(){}]/\\&/g' <<<"$2")([^-[:alnum:]_]|$)" <<<"$1"
}

for page in molverix molverix-cli; do
    file="$source_dir/man/$page.1"
    warnings="$(man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)"
    expect_equal "$page(1) formats without warnings" "" "$warnings"
    expect_equal "$page(1) names the version" "\"Molverix $version\"" \
        "$(sed -n 's/^\.TH [^ ]* 1 [^ ]* \("[^"]*"\).*/\1/p' "$file")"
done

# molverix-cli(1) against the help.
page="$(render "$source_dir/man/molverix-cli.1")"
help="$("$cli" --help)"
commands="$(sed -n '/^Commands:/,/^Options:/p' <<<"$help" | grep -oE '^[a-z]+ ' | tr -d ' ' |
    awk '!seen[$0]++')"
expect_equal "the help names the commands" "formula balance protocol" "$(echo $commands)"
all_help="$help"
for command in $commands; do
    all_help+=$'\n'"$("$cli" "$command" --help)"
    expect_true "synopsis shows $command" grep -qE "^       molverix-cli +$command( |$)" \
        <<<"$(section "$page" SYNOPSIS)"
    expect_true "COMMANDS describes $command" grep -qE "^       $command( |$)" \
        <<<"$(section "$page" COMMANDS)"
done
for option in $(grep -oE -- '(^|[ [,(])--?[a-z][a-z-]*' <<<"$all_help" | grep -oE -- '--?[a-z-]+' |
    sort -u); do
    expect_true "molverix-cli(1) names $option" holds_word "$(section "$page" OPTIONS)" "$option"
done
expect_true "molverix-cli(1) names --" grep -qE '^       --  ' <<<"$(section "$page" OPTIONS)"
# The values of --lang and --format as the synopses give them, the words of --options.
for value in $(grep -oE -- '--(lang|format) [a-z|]+' <<<"$all_help" | cut -d' ' -f2 | tr '|' ' ') \
    $(tr '\n' ' ' <<<"$all_help" | sed 's/.*separated by commas:\(.*\)(default.*/\1/' |
        grep -oE '[a-z]+' | grep -vxE 'and|one|of'); do
    expect_true "molverix-cli(1) names the value $value" holds_word "$(section "$page" OPTIONS)" "$value"
done
# Exit codes: exactly those of the help, each an entry of EXIT STATUS.
help_codes="$(tr '\n' ' ' <<<"$all_help" | grep -oE 'Exit code:[^.]*' | grep -oE '\b[0-9]+\b' |
    sort -nu | tr '\n' ' ')"
page_codes="$(section "$page" "EXIT STATUS" | grep -oE '^       [0-9]+ ' | tr -d ' ' | sort -nu |
    tr '\n' ' ')"
expect_equal "EXIT STATUS lists the exit codes of the help" "$help_codes" "$page_codes"
for variable in $(grep -oE '\$[A-Z_]+' <<<"$all_help" | tr -d '$' | sort -u); do
    expect_true "ENVIRONMENT names $variable" grep -q "^       $variable\$" \
        <<<"$(section "$page" ENVIRONMENT)"
done
for file in molverix.INI MENDELEV.DB OUR.DB CONFIG.DB; do
    expect_true "FILES names $file" grep -q "^       $file" <<<"$(section "$page" FILES)"
done

# The examples run as they stand, on the delivered tables, and print what the page shows below
# a command (where it shows anything). Their files are made in a scratch home folder.
mkdir -p "$work/home/lab/tables" "$work/bin"
cp "$tables"/*.DB "$work/home/lab/tables/"
ln -s "$cli" "$work/bin/molverix-cli"
printf 'H2 + O2 = H2O\nN2 + H2 = NH3\n' >"$work/reactions.txt"
examples="$(section "$page" EXAMPLES | sed 's/^       //')"
run_example() {
    [ -n "$command" ] || return 0
    local output status
    output="$(cd "$work" && env -u MOLVERIX_HOME -u XDG_DATA_HOME HOME="$work/home" \
        MOLVERIX_TABLES="$tables" PATH="$work/bin:$PATH" bash -c "$command" 2>&1)"
    status=$?
    expect_equal "example runs: $command" 0 "$status"
    if [ -n "$shown" ]; then
        expect_equal "example prints what the page shows: $command" "$shown" "$output"
    fi
}
command=""
shown=""
continued=false
while IFS= read -r line; do
    if $continued; then
        command="${command%\\}${line#"${line%%[![:space:]]*}"}"
    elif [[ "$line" == '$ '* ]]; then
        run_example
        command="${line#\$ }"
        shown=""
    elif [ -z "$line" ] || [[ "$line" != " "* && "$line" == *: ]]; then
        run_example
        command=""
        shown=""
    elif [ -n "$command" ]; then
        shown+="${shown:+$'\n'}$line"
    fi
    continued=false
    [[ "$line" == *\\ ]] && continued=true
done <<<"$examples"$'\n'
expect_true "the examples made the PDF" test -s "$work/protocol.pdf"
expect_equal "the batch example wrote a line per equation" 2 "$(wc -l <"$work/results.jsonl")"

# molverix(1) against the desktop program: the options it reads (the "--name" literals of its
# sources; those of the command-line program are not its own) and the keys of molverix.INI.
page="$(render "$source_dir/man/molverix.1")"
options="$(grep -rhoE --include='*.cpp' --exclude-dir=cli '"--[a-z][a-z-]*"' "$source_dir/src" |
    tr -d '"' | sort -u)"
expect_true "the desktop program reads --user-folder" grep -qx -- --user-folder <<<"$options"
for option in $options; do
    expect_true "molverix(1) names $option" holds_word "$(section "$page" OPTIONS)" "$option"
    expect_true "molverix(1) synopsis shows $option" holds_word "$(section "$page" SYNOPSIS)" "$option"
done
keys="$(grep -rhoE --include='*.cpp' '(read(String|Integer|Bool)\([^,]+, "[A-Za-z]+"|"[A-Za-z]+", &s\.)' \
    "$source_dir/src" | grep -oE '"[A-Za-z]+"' | tr -d '"' | sort -u)"
expect_true "the INI keys were found" test "$(wc -l <<<"$keys")" -ge 10
for key in $keys; do
    expect_true "molverix(1) names the INI key $key" holds_word "$(section "$page" FILES)" "$key"
done
for file in molverix.INI MENDELEV.DB OUR.DB CONFIG.DB MOLVERIX.HLP; do
    expect_true "molverix(1) FILES names $file" holds_word "$(section "$page" FILES)" "$file"
done
for code in 0 1; do
    expect_true "molverix(1) EXIT STATUS has $code" grep -q "^       $code " \
        <<<"$(section "$page" "EXIT STATUS")"
done
finish
