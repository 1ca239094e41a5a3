#compdef molverix-cli
# SPDX-License-Identifier: GPL-3.0-or-later

# Zsh completion of molverix-cli: its commands, the options of each command and the values of
# --lang, --format and --options. Installed as _molverix-cli in a folder of $fpath
# (vendor-completions on Debian).

_molverix-cli() {
    local curcontext="$curcontext" state line
    local -a commands
    commands=(
        'formula:composition and molar mass of chemical formulas'
        'balance:balance an equation and compute the masses'
        'protocol:write the protocol of a reaction'
    )
    _arguments -C \
        '(- :)--help[print the help and exit]' \
        '(- :)--version[print the version and exit]' \
        '1:command:->command' \
        '*::argument:->argument'
    case "$state" in
        command)
            _describe -t commands 'molverix-cli command' commands
            ;;
        argument)
            local -a common
            common=(
                '--db=[read the tables of DIR]:folder of the tables:_files -/'
                '--help[print the help of the command]'
            )
            case "$words[1]" in
                formula)
                    _arguments "$common[@]" \
                        '--json[one JSON object per formula]' \
                        '*:chemical formula:'
                    ;;
                balance)
                    _arguments "$common[@]" \
                        '--lang=[language of the verdicts]:language:(ru en)' \
                        '--manual[automatic coefficients off]' \
                        '--whole[a unique solution as the smallest whole numbers]' \
                        '--json[one JSON object]' \
                        '*--mass=[the mass of a compound]:NAME=VALUE:' \
                        '--batch=[one equation per line of FILE, - for standard input]:file:_files' \
                        '*:equation:'
                    ;;
                protocol)
                    _arguments "$common[@]" \
                        '--lang=[language of the protocol]:language:(ru en)' \
                        '--format=[what goes to standard output]:format:(text tsv html)' \
                        '--options=[the ticked options]:option:_values -s , option header reagents products date top emptymass emptycoeff vessel "(center right)left" "(left right)center" "(left center)right"' \
                        '--vessel=[the vessel weight in grams]:grams:' \
                        '--date=[printed instead of the current date and time]:DD.MM.YYYY HH\:MM\:SS:' \
                        '--pdf=[write the printed protocol to FILE as PDF]:PDF file:_files -g "*.pdf(-.)"' \
                        '--manual[automatic coefficients off]' \
                        '*--mass=[the mass of a compound]:NAME=VALUE:' \
                        '*:equation:'
                    ;;
            esac
            ;;
    esac
}

_molverix-cli "$@"
