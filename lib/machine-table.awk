# Why: three languages read the machine table (cmake, the shell scripts and
# the RPM recipe), and a new column must break none of them.
# The one reader of the tables of what pickone ships for (packaging/machines
# and the others beside it), by column name: a table's first line that is
# not a comment names the columns, and the last column takes the rest of
# its row (a text with blanks); any other field with blanks is written in
# double quotes. A column named with a * after it is a key: no value of it
# (each of a comma-separated list; - is none) is in two rows, and a table
# where one is fails, with one message naming both rows; so does one with a
# column that no row gives a value (each - or no). Prints the
# columns asked for, tab-separated, a row per machine, in the table's
# order:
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
    for (i = 1; i <= NF; i++) {
        name = $i
        if (sub(/[*]$/, "", name)) key[i] = name
        index_of[name] = i
    }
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
        if (rest ~ /^"/) {
            match(rest, /^"[^"]*"/)
            field[i] = substr(rest, 2, RLENGTH - 2)
        } else {
            match(rest, /^[^ \t]+/)
            field[i] = substr(rest, 1, RLENGTH)
        }
        rest = substr(rest, RLENGTH + 1)
    }
    sub(/^[ \t]+/, "", rest)
    sub(/[ \t]+$/, "", rest)
    field[header_count] = rest
    for (i = 1; i <= header_count; i++) {
        if (!(i in key)) continue
        value_count = split(field[i], values, ",")
        for (v = 1; v <= value_count; v++) {
            if (values[v] == "-") continue
            if ((i, values[v]) in keyed) {
                print FILENAME ": line " FNR ", " field[1] ": its " key[i] " " values[v] " is line " keyed[i, values[v]] \
                    "'s too" >"/dev/stderr"
                failed = 1
                exit 1
            }
            keyed[i, values[v]] = FNR " (" field[1] ")"
        }
    }
    for (i = 1; i <= header_count; i++)
        if (field[i] != "-" && field[i] != "no") selecting[i] = 1
    if (where != "" && field[index_of[where_name]] != where_value) next
    line = ""
    for (i = 1; i <= wanted_count; i++) line = line (i > 1 ? "\t" : "") field[index_of[wanted[i]]]
    print line
}
# A column where no row has a value (each - or no) selects nothing: what
# reads it is there for a row that has gone, and goes with the column.
END {
    if (failed) exit 1
    for (i = 1; i <= header_count; i++) {
        if (i in selecting) continue
        for (n in index_of) if (index_of[n] == i) name = n
        print FILENAME ": no row has a value in the column " name ": remove it, and what reads it" >"/dev/stderr"
        exit 1
    }
}
