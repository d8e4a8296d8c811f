# Why: three languages read the machine table (cmake, the shell scripts and
# the RPM recipe), and a new column must break none of them.
# The one reader of packaging/machines, by column name: its first line that
# is not a comment names the columns, and the last column takes the rest of
# its row (a text with blanks). Prints the columns asked for, tab-separated,
# a row per machine, in the table's order:
#
#   awk -f lib/machine-table.awk -v columns=machine,gnu [-v where=rpm=x86_64] packaging/machines
#
# where COLUMN=VALUE keeps the rows whose COLUMN is VALUE. A column the
# table lacks fails, so that a renamed column cannot read as empty.
BEGIN {
    if (columns == "") { print "machine-table.awk: -v columns=NAME,... is needed" >"/dev/stderr"; failed = 1; exit 1 }
    wanted_count = split(columns, wanted, ",")
    if (where != "") { split(where, condition, "="); where_name = condition[1]; where_value = condition[2] }
}
/^[ \t]*(#|$)/ { next }
!header_count {
    header_count = NF
    for (i = 1; i <= NF; i++) index_of[$i] = i
    for (i = 1; i <= wanted_count; i++)
        if (!(wanted[i] in index_of)) { print "machine-table.awk: no column " wanted[i] >"/dev/stderr"; failed = 1; exit 1 }
    if (where != "" && !(where_name in index_of)) {
        print "machine-table.awk: no column " where_name >"/dev/stderr"; failed = 1; exit 1
    }
    next
}
{
    # The fields, the last one the rest of the row.
    rest = $0
    for (i = 1; i < header_count; i++) {
        sub(/^[ \t]+/, "", rest)
        match(rest, /^[^ \t]+/)
        field[i] = substr(rest, 1, RLENGTH)
        rest = substr(rest, RLENGTH + 1)
    }
    sub(/^[ \t]+/, "", rest)
    sub(/[ \t]+$/, "", rest)
    field[header_count] = rest
    if (where != "" && field[index_of[where_name]] != where_value) next
    line = ""
    for (i = 1; i <= wanted_count; i++) line = line (i > 1 ? "\t" : "") field[index_of[wanted[i]]]
    print line
}
END { if (failed) exit 1 }
