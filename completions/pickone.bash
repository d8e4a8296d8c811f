# bash completion for pickone: the options while they may still come, then
# file names (the list after -f, and operands, which are often scripts).
_pickone()
{
    local cur=${COMP_WORDS[COMP_CWORD]} i
    local options_open=1
    # The options end at the first word that is not one, or at a lone -.
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -) options_open=0 ;;
        -?*) ;;
        *) options_open=0 ;;
        esac
        ((options_open)) || break
    done
    if ((options_open)) && [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-c -f -h' -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -F _pickone pickone
