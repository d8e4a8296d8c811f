# fish completion for pickone: the options with what they do, while they
# may still come; operands and the list after -f are file names, fish's own
# completion for them.

# The options end at the first word that is not one, or at a lone -.
function __pickone_options_open
    set -l words (commandline -opc)
    set -e words[1]
    for word in $words
        if test "$word" = -; or not string match -q -- '-*' "$word"
            return 1
        end
    end
end

complete -c pickone -n __pickone_options_open -s c -d 'Run the choice as a command'
complete -c pickone -n __pickone_options_open -s f -d 'Choose an entry of a line-list file'
complete -c pickone -n __pickone_options_open -s h -d 'Print the usage text'
