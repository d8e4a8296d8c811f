# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it
# Why: the end-to-end scripts run and compare cases alike.
# What the end-to-end scripts share, over the harness (lib/harness.sh).
# Sourced.
#
#   shared_cases RUNNER      the cases every platform passes (tests/cases),
#                            each as RUNNER NAME STATUS STDOUT STDERR LINE
#   write_lists [upper]      the lists those cases read, into the current
#                            folder (upper: with DOS's upper-case names)
#   remove_scratch FOLDER    FOLDER removed, the read-only list with it
lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/harness.sh
source "$lib_dir/../lib/harness.sh"

# The longest a test waits for one process that a passing run ends in
# seconds (a case, a DOSBox batch, a DOSBox-X or wine start, a pipe's
# writer), after which it has hung and its case fails. The slowest case
# seen took 2.1 s: valgrind's, on a third of one core.
hang_seconds=60

# The usage text, as pickone writes it (a line end ends it).
usage=$(cat "$lib_dir/usage.txt"; echo .)
usage=${usage%.}

shared_cases() {
    local status out err line name count=0
    while IFS='|' read -r status out err line name; do
        [[ -n $status && $status != \#* ]] || continue
        count=$((count + 1))
        status=${status// /} line=${line# } line=${line% } name=${name# }
        out=$(printf '%b.' "${out:1:${#out}-2}") err=$(printf '%b.' "${err:1:${#err}-2}")
        out=${out%.} err=${err%.}
        "$1" "$name" "$status" "${out//@USAGE@/$usage}" "${err//@USAGE@/$usage}" "$line"
    done <"$lib_dir/cases"
    ((count > 0)) || fail "the shared cases" "none in $lib_dir/cases"
}

write_lists() {
    local case=${1:-lower}
    name() { if [[ $case == upper ]]; then echo "${1^^}"; else echo "$1"; fi; }
    printf '3\nred\ngreen\nblue\n' >"$(name list)"
    printf '3\r\nred\r\ngreen\r\nblue\r\n' >"$(name list.dos)"
    printf '3\r\necho red\r\necho green\r\necho blue\r\n' >"$(name cmds.dos)"
    printf '3\n\r\0\r\0ab\0c\r\n\x1Anot read\n' >"$(name control)"
    mkdir -p "$(name folder)"
    # A list its reader cannot write, as one installed under /usr/share is:
    # mode 0444 stops a user, and immutable, root too.
    printf '3\nred\ngreen\nblue\n' >"$(name locked)"
    chmod 444 "$(name locked)"
    if [[ $(id -u) == 0 ]] && ! chattr +i "$(name locked)"; then
        fail "a read-only list" "root could write $(name locked), and chattr +i cannot stop it here"
    fi
}

remove_scratch() { # FOLDER
    chattr -R -i "$1" 2>/dev/null
    rm -rf "$1"
}
