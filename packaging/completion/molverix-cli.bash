# SPDX-License-Identifier: GPL-3.0-or-later

# Bash completion of molverix-cli: its commands, the options of each command and the values of
# --lang, --format and --options (a comma-separated list), directories for --db and files for
# --batch and --pdf. Installed as bash-completion's completions/molverix-cli, it is loaded the
# first time molverix-cli is completed; it needs nothing of bash-completion itself.

# The options of each command, as its help lists them; "--mass" may be given more than once.
_molverix_cli_options() {
    case "$1" in
        formula) echo "--db --json --help --" ;;
        balance) echo "--db --lang --manual --whole --json --mass --batch --help --" ;;
        protocol) echo "--db --lang --format --options --vessel --date --pdf --manual --mass --help --" ;;
    esac
}

# The words of --options; the last three place the protocol, and only one of them may be given.
_molverix_cli_protocol_words="header reagents products date top emptymass emptycoeff vessel left center right"

# COMPREPLY from compgen with the given arguments, one answer a line (file names with blanks
# stay whole).
_molverix_cli_reply() {
    mapfile -t COMPREPLY < <(compgen "$@")
}

# Completes the value of option $1 from the text $2 already typed; $3 is put before every
# answer (the "--name=" of a value typed in the same word).
_molverix_cli_value() {
    local option="$1" typed="$2" lead="$3" word
    case "$option" in
        --lang) _molverix_cli_reply -P "$lead" -W "ru en" -- "$typed" ;;
        --format) _molverix_cli_reply -P "$lead" -W "text tsv html" -- "$typed" ;;
        --options)
            # Complete the last word of the list; the words before it stay as typed, and a word
            # already in the list (or a second placement) is not offered again. No blank after
            # a completed word, so that a comma and the next word may follow.
            compopt -o nospace 2>/dev/null
            local done="" last="$typed" offered=""
            if [[ "$typed" == *,* ]]; then
                done="${typed%,*},"
                last="${typed##*,}"
            fi
            for word in $_molverix_cli_protocol_words; do
                case ",$done" in
                    *",$word,"*) continue ;;
                esac
                case "$word" in
                    left | center | right)
                        case ",$done" in
                            *,left,* | *,center,* | *,right,*) continue ;;
                        esac
                        ;;
                esac
                offered+=" $word"
            done
            _molverix_cli_reply -P "$lead$done" -W "$offered" -- "$last"
            ;;
        --db)
            compopt -o filenames 2>/dev/null
            _molverix_cli_reply -P "$lead" -d -- "$typed"
            ;;
        --batch | --pdf)
            compopt -o filenames 2>/dev/null
            _molverix_cli_reply -P "$lead" -f -- "$typed"
            if [ "$option" = --batch ] && [[ "-" == "$typed"* ]]; then
                COMPREPLY+=("$lead-")
            fi
            ;;
        *) COMPREPLY=() ;; # --mass, --vessel, --date: free text
    esac
}

_molverix_cli() {
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="" i
    ((COMP_CWORD > 0)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    COMPREPLY=()
    local IFS=$' \t\n' # the lists below are split at blanks, whatever the caller's IFS

    if ((COMP_CWORD == 1)); then
        _molverix_cli_reply -W "formula balance protocol --help --version" -- "$cur"
        return 0
    fi
    local command="${COMP_WORDS[1]}"
    local options
    options="$(_molverix_cli_options "$command")"
    [ -n "$options" ] || return 0

    # Nothing after "--": the rest are formulas and equations.
    for ((i = 2; i < COMP_CWORD; i++)); do
        [ "${COMP_WORDS[i]}" = "--" ] && return 0
    done

    # A value: "--name VALUE", "--name=VALUE" in one word, or split at "=" by bash's word breaks
    # ("--name" "=" "VALUE").
    if [ "$cur" = "=" ] && [[ "$prev" == --?* ]]; then
        _molverix_cli_value "$prev" "" ""
        return 0
    fi
    if [ "$prev" = "=" ] && ((COMP_CWORD > 2)) && [[ "${COMP_WORDS[COMP_CWORD - 2]}" == --?* ]]; then
        _molverix_cli_value "${COMP_WORDS[COMP_CWORD - 2]}" "$cur" ""
        return 0
    fi
    if [[ "$cur" == --?*=* ]]; then
        _molverix_cli_value "${cur%%=*}" "${cur#*=}" "${cur%%=*}="
        return 0
    fi
    case "$prev" in
        --db | --lang | --format | --options | --vessel | --date | --pdf | --mass | --batch)
            if [[ " $options " == *" $prev "* ]]; then
                _molverix_cli_value "$prev" "$cur" ""
                return 0
            fi
            ;;
    esac

    if [[ "$cur" == -* ]]; then
        # Options already given are not offered again, but for --mass.
        local offered="" candidate word given
        for candidate in $options; do
            given=false
            for ((i = 2; i < COMP_CWORD; i++)); do
                word="${COMP_WORDS[i]%%=*}"
                [ "$word" = "$candidate" ] && [ "$candidate" != --mass ] && given=true
            done
            $given || offered+=" $candidate"
        done
        _molverix_cli_reply -W "$offered" -- "$cur"
    fi
    return 0
}

complete -F _molverix_cli molverix-cli
