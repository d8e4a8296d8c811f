# shellcheck shell=bash
# Sourced by the release checks: check NAME COMMAND... runs one check,
# counts it, and shows the end of its output when it fails; checks_done
# prints the count and fails when any check did.
passed=0 failed=0
check_output=$(mktemp)
check() {
    local name=$1
    shift
    if "$@" >"$check_output" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
        sed 's/^/  /' "$check_output" | tail -n 20
    fi
}
checks_done() {
    rm -f "$check_output"
    echo "$passed passed, $failed failed"
    [[ $failed == 0 ]]
}
