# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the matches zsh's completion offers for a command line, one a line, sorted: an
# interactive zsh in a pseudo-terminal loads the completion functions of FOLDER, the line is
# typed with a Tab after it, and every word that a completion function adds and that matches
# what was typed is printed. Prefixes kept aside by the functions (the "--name=" of a value,
# the words before the last comma of a list) are not part of a match.
#
#   zsh zsh_complete.zsh FOLDER 'command line'
zmodload zsh/zpty || exit 1
folder="$1"
typed="$2"

zpty shell zsh -f -i
zpty -w shell "fpath=(${(q)folder} \$fpath); autoload -U compinit; compinit -u -D"
# Matches are printed between marks, so that the terminal's echo of the line cannot pass for
# one; a call that only asks for matches (-O, -A, -D) is the function's own business.
zpty -w shell 'compadd() {
    local -a found
    if (( ! ${@[(I)-[OAD]]} )); then
        builtin compadd -O found "$@"
        (( $#found )) && print -r -- "${(@)found/(#b)(*)/<match>$match[1]</match>}"
    fi
    builtin compadd "$@"
}'
zpty -w shell 'setopt extendedglob'
zpty -w shell "print -r -- '<ready>'"
zpty -r shell line '*<ready>*<ready>*' >/dev/null
# The completion ends the shell, so that the output can be read to its end.
zpty -w shell 'comppostfuncs=(exit)'
zpty -n -w shell "$typed"$'\t'
output=""
while zpty -r shell chunk; do
    output+="$chunk"
done
zpty -d shell
print -r -- "${(F)${(f)output}}" | grep -o '<match>[^<]*</match>' | sed 's/<match>//; s|</match>||' |
    grep -v '^$' | sort -u
