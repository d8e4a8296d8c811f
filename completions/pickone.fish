# fish completion for pickone: the options with what they do; operands and
# the list after -f are file names, fish's own completion for them.
complete -c pickone -s c -d 'Run the choice as a command'
complete -c pickone -s f -d 'Choose an entry of a line-list file'
complete -c pickone -s h -d 'Print the usage text'
