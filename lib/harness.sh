# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it
# Why: every test and check counts and reports its cases one way.
# The one harness of the test and check scripts: it counts the cases,
# compares them and prints the failures. Sourced.
#
#   check NAME COMMAND...    a case that passes when COMMAND succeeds; its
#                            output is shown when it fails, and it fails
#   compare NAME STATUS WANTED-STATUS OUT WANTED-OUT ERR WANTED-ERR
#                            a case that passes when the status and the
#                            files match, byte for byte
#   fail NAME [DETAIL]       a case that failed, found by other means
#   skip NAME REASON         a case that cannot run here
#   finish                   the counts; fails when any case did
#   tamper FILE              changes FILE's last byte, in place, as a
#                            mirror that altered it would
passed=0 failed=0 skipped=0

fail() {
    failed=$((failed + 1))
    echo "FAIL: $1"
    [[ -z ${2:-} ]] || printf '%s\n' "$2" | sed 's/^/  /'
}

check() {
    local name=$1 output
    shift
    if output=$("$@" 2>&1); then
        passed=$((passed + 1))
    else
        fail "$name" "$(tail -n 20 <<<"$output")"
        return 1
    fi
}

compare() {
    if [[ $2 == "$3" ]] && cmp -s "$5" "$4" && cmp -s "$7" "$6"; then
        passed=$((passed + 1))
    else
        fail "$1 (status $2, expected $3)"
        diff <(od -c "$5") <(od -c "$4" 2>&1) | head -8 | sed "s/^/  stdout /"
        diff <(od -c "$7") <(od -c "$6" 2>&1) | head -8 | sed "s/^/  stderr /"
    fi
}

skip() {
    skipped=$((skipped + 1))
    echo "skipped: $1: $2"
}

finish() {
    echo "$passed passed, $failed failed, $skipped skipped"
    [[ $failed == 0 ]]
}

tamper() {
    local size last
    size=$(stat -c %s "$1")
    last=$(od -An -tu1 -j $((size - 1)) -N1 "$1" | tr -d ' ')
    # shellcheck disable=SC2059 # the byte, as an octal escape
    printf "\\$(printf %o $(((last + 1) % 256)))" | dd of="$1" bs=1 seek=$((size - 1)) conv=notrunc status=none
}
