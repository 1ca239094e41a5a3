#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later

# The zsh completion of molverix-cli in a real interactive zsh (zsh_complete.zsh): commands,
# each command's options as the program's help names them, the values of --lang, --format and
# --options, directories for --db. Skipped (exit code 77) where zsh is not installed.
#
#   zsh_completion_test.sh MOLVERIX_CLI COMPLETION_FILE
set -uo pipefail
source "$(dirname "$0")/checks.sh"
command -v zsh >/dev/null || {
    echo "zsh is not installed"
    exit 77
}
cli="$(realpath "$1")"
capture="$(realpath "$(dirname "$0")/zsh_complete.zsh")"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/functions" "$folder/work" "$folder/work/tables"
cp "$2" "$folder/functions/_molverix-cli"
touch "$folder/work/reactions.txt"
cd "$folder/work" || exit 1

complete_line() {
    HOME="$folder" timeout 30 zsh -f "$capture" "$folder/functions" "$1" | tr '\n' ' ' | sed 's/ $//'
}
help_options() {
    { "$cli" "$1" --help | grep -oE -- '--[a-z][a-z-]*'; echo --help; } | sort -u | tr '\n' ' ' |
        sed 's/ $//'
}

# name | command line | answers
cases=(
    "commands|molverix-cli |balance formula protocol"
    "program options|molverix-cli --|--help --version"
    "formula options|molverix-cli formula --|$(help_options formula)"
    "balance options|molverix-cli balance --|$(help_options balance)"
    "protocol options|molverix-cli protocol --|$(help_options protocol)"
    "given option not again|molverix-cli balance --json --j|"
    "mass may repeat|molverix-cli protocol --mass H2=3 --mas|--mass"
    "lang values|molverix-cli balance --lang |en ru"
    "lang in one word|molverix-cli protocol --lang=|en ru"
    "format values|molverix-cli protocol --format |html text tsv"
    "options words|molverix-cli protocol --options |center date emptycoeff emptymass header left products reagents right top vessel"
    "options one placement|molverix-cli protocol --options=center,|date emptycoeff emptymass header products reagents top vessel"
    "options later word|molverix-cli protocol --options=top,da|date"
    "db directories|molverix-cli balance --db |tables"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name line expected <<<"$entry"
    expect_equal "$name: $line" "$expected" "$(complete_line "$line")"
done
finish
