#!/usr/bin/env bash
# Why: a completion that offers the wrong words misleads at every keystroke.
# The shell completions, driven as each shell drives them: what they offer
# for options, after -f, and for operands.
#
#   completions.sh COMPLETIONS-DIR
set -u
dir=$(realpath "${1:?usage: completions.sh COMPLETIONS-DIR}")
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch colours.list run-me.sh
expect() { # NAME EXPECTED ACTUAL
    check "$1" test "$2" == "$3" || printf '  expected: %q\n  got:      %q\n' "$2" "$3"
}

# bash: COMP_WORDS and COMP_CWORD set, the function called, COMPREPLY read.
bash_offers() { # WORDS...: the last word is the one being completed
    bash --norc --noprofile -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _pickone; ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' bash "$dir/pickone.bash" "$@"
}
expect "bash: options" "-c -f -h " "$(bash_offers pickone -)"
expect "bash: options after options" "-c -f -h " "$(bash_offers pickone -c -)"
expect "bash: after -f, file names" "colours.list run-me.sh " "$(bash_offers pickone -f '')"
expect "bash: operands are file names" "run-me.sh " "$(bash_offers pickone red r)"
expect "bash: no options after an operand" "" "$(bash_offers pickone red -)"
expect "bash: no options after a lone -" "" "$(bash_offers pickone - -)"

# fish: complete -C, as fish itself asks.
if command -v fish >/dev/null; then
    fish_offers() { # COMMAND-LINE
        fish --no-config -c "source '$dir/pickone.fish'; complete -C '$1'" | sort | tr '\n' '|'
    }
    expect "fish: options with descriptions" \
        "-c	Run the choice as a command|-f	Choose an entry of a line-list file|-h	Print the usage text|" \
        "$(fish_offers 'pickone -')"
    expect "fish: after -f, file names" "colours.list|run-me.sh|" "$(fish_offers 'pickone -f ')"
    expect "fish: operands are file names" "run-me.sh|" "$(fish_offers 'pickone red r')"
    expect "fish: options after options" "-c	Run the choice as a command|-f	Choose an entry of a line-list file|-h	Print the usage text|" \
        "$(fish_offers 'pickone -c -')"
    expect "fish: no options after an operand" "" "$(fish_offers 'pickone a -')"
    expect "fish: no options after a lone -" "" "$(fish_offers 'pickone - -')"
else
    skip "fish" "fish is not installed"
fi

# zsh: compinit in a scratch ZDOTDIR finds _pickone for pickone.
if command -v zsh >/dev/null; then
    mkdir zdotdir
    expect "zsh: compinit binds _pickone to pickone" "_pickone" \
        "$(ZDOTDIR=$scratch/zdotdir zsh -f -c 'fpath=("$1" $fpath); autoload -U compinit
            compinit -u -d "$ZDOTDIR/.zcompdump"; print -r -- $_comps[pickone]' zsh "$dir")"
else
    skip "zsh" "zsh is not installed"
fi

finish
