#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later

# The bash completion of molverix-cli, called as bash calls it (COMP_WORDS, COMP_CWORD): the
# commands, each command's options, the values of --lang, --format and --options, directories
# and files; and the options it offers are exactly those of the program's own help.
#
#   completion_test.sh MOLVERIX_CLI COMPLETION_FILE
set -uo pipefail
source "$(dirname "$0")/checks.sh"
cli="$(realpath "$1")"
source "$2"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/tables" "$folder/my tables"
touch "$folder/reactions.txt" "$folder/tables.txt"
cd "$folder" || exit 1

# The answers for a command line whose last word is being completed ("" when the line ends in a
# blank), sorted and joined by blanks.
complete_line() {
    local line="$1"
    read -ra COMP_WORDS <<<"$line"
    [[ "$line" == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$line"
    COMP_POINT=${#line}
    COMPREPLY=()
    _molverix_cli
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

all_protocol_words="center,date center,emptycoeff center,emptymass center,header"
all_protocol_words+=" center,products center,reagents center,top center,vessel"
# name | command line | answers
cases=(
    "commands|molverix-cli |--help --version balance formula protocol"
    "command by prefix|molverix-cli pr|protocol"
    "program options|molverix-cli --|--help --version"
    "formula options|molverix-cli formula --|-- --db --help --json"
    "balance options|molverix-cli balance --|-- --batch --db --help --json --lang --manual --mass --whole"
    "protocol options|molverix-cli protocol --|-- --date --db --format --help --lang --manual --mass --options --pdf --vessel"
    "option by prefix|molverix-cli protocol --v|--vessel"
    "given option not again|molverix-cli balance --json --j|"
    "mass may repeat|molverix-cli balance --mass H2=4 --mas|--mass"
    "no option for an operand|molverix-cli balance |"
    "unknown command|molverix-cli bogus --|"
    "nothing after --|molverix-cli balance -- --|"
    "lang values|molverix-cli balance --lang |en ru"
    "lang value by prefix|molverix-cli protocol --lang r|ru"
    "lang in one word|molverix-cli protocol --lang=e|--lang=en"
    "format values|molverix-cli protocol --format |html text tsv"
    "format value by prefix|molverix-cli protocol --format t|text tsv"
    "format split at =|molverix-cli protocol --format = t|text tsv"
    "format right after =|molverix-cli protocol --format =|html text tsv"
    "no format for balance|molverix-cli balance --format |"
    "options first word|molverix-cli protocol --options em|emptycoeff emptymass"
    "options later word|molverix-cli protocol --options header,re|header,reagents"
    "options one placement|molverix-cli protocol --options center,|$all_protocol_words"
    "options word not twice|molverix-cli protocol --options top,date,t|"
    "options in one word|molverix-cli protocol --options=top,ve|--options=top,vessel"
    "db directories|molverix-cli balance --db |my tables tables"
    "db directory by prefix|molverix-cli formula --db t|tables"
    "batch files and stdin|molverix-cli balance --batch |- my tables reactions.txt tables tables.txt"
    "batch file by prefix|molverix-cli balance --batch r|reactions.txt"
    "pdf file|molverix-cli protocol --pdf tables.|tables.txt"
    "mass is free text|molverix-cli protocol --mass |"
    "vessel is free text|molverix-cli protocol --vessel |"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name line expected <<<"$entry"
    expect_equal "$name: $line" "$expected" "$(complete_line "$line")"
done

# The completion knows what the program's help names: the options of every command, the
# values of --lang and --format and the words of --options.
# Every command takes --help (the program answers it before the command sees its arguments).
help_options() {
    { "$cli" "$1" --help | grep -oE -- '--[a-z][a-z-]*'; echo --help; } | sort -u | tr '\n' ' ' |
        sed 's/ $//'
}
for command in formula balance protocol; do
    expect_equal "$command: options of its help" "$(help_options "$command")" \
        "$(complete_line "molverix-cli $command --" | tr ' ' '\n' | grep -v '^--$' | tr '\n' ' ' | sed 's/ $//')"
done
expect_equal "program: options of its help" \
    "$("$cli" --help | sed -n '/^Options:/,$p' | grep -oE -- '--[a-z]+' | sort -u | tr '\n' ' ' | sed 's/ $//')" \
    "$(complete_line "molverix-cli --")"
expect_equal "program: commands of its help" \
    "$("$cli" --help | sed -n '/^Commands:/,/^Options:/p' | grep -oE '^[a-z]+ ' | sort -u | tr -d ' ' | tr '\n' ' ' | sed 's/ $//')" \
    "$(complete_line "molverix-cli " | tr ' ' '\n' | grep -v '^--' | tr '\n' ' ' | sed 's/ $//')"
protocol_help="$("$cli" protocol --help)"
for option in --lang --format; do
    expect_equal "values of $option" \
        "$(grep -oE -- "$option [a-z|]+" <<<"$protocol_help" | head -n 1 | cut -d' ' -f2 | tr '|' '\n' | sort | tr '\n' ' ' | sed 's/ $//')" \
        "$(complete_line "molverix-cli protocol $option ")"
done
expect_equal "words of --options" \
    "$(tr '\n' ' ' <<<"$protocol_help" | sed 's/.*separated by commas:\(.*\)(default.*/\1/' | grep -oE '[a-z]+' | grep -vxE 'and|one|of' | sort | tr '\n' ' ' | sed 's/ $//')" \
    "$(complete_line "molverix-cli protocol --options " | tr ' ' '\n' | sort | tr '\n' ' ' | sed 's/ $//')"
finish
