#!/usr/bin/env bash
# Why: a suite that fails once in a hundred runs, or only on a busy
# machine, fails someone's CI. This runs one suite many times, each from a
# clean state, on two cores while busy loops load every other core, and
# counts. Not part of test-all: it takes as long as N runs.
#
#   tests/soak.sh SUITE N
#
# SUITE is one of:
#   windows-MACHINE   a Windows machine's build's tests in
#                     build/windows-MACHINE, each run from a fresh wine prefix
#   MACHINE           a DOS machine's DOSBox suite in build/MACHINE (dos)
#   linux-MACHINE     the staged executable's end-to-end tests under qemu-user
#                     (tests/under-qemu.sh), as test-all runs them here
# Each needs what test-all made: its build folder, or build/stage.
# SOAK_CORES (default 0,1) are the cores the suite runs on; SOAK_LOAD=0
# starts no busy loops, for soaks run side by side, each on cores of its
# own, which then load each other's; SOAK_BUILD is a Windows suite's build
# folder, for a second one of the same machine beside it (another
# cmake -B of the same settings). Each run's output is kept in
# build/soak/SUITE.cores-CORES/RUN.log (the build folder's name for a
# Windows suite); a failed run's is shown.
set -u
cd "$(dirname "$0")/.." || exit 2
usage='usage: tests/soak.sh SUITE N'
suite=${1:?$usage} runs=${2:?$usage}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
cores=${SOAK_CORES:-0,1}
pinned=(taskset -c "$cores")
# shellcheck source=lib/machines.sh
source lib/machines.sh

case $suite in
windows-*)
    dir=${SOAK_BUILD:-build/$suite}
    [[ -f $dir/CTestTestfile.cmake ]] || { echo "soak.sh: no $dir: run scripts/test-all first" >&2; exit 2; }
    # A fresh prefix each time: the fixture makes it.
    clean() { rm -rf "$dir/wine-prefix" "$dir/wine-prefix.log"; }
    suite_run() {
        WINEDEBUG=-all "${pinned[@]}" tests/wine-env.sh ctest --test-dir "$dir" --output-on-failure --timeout 900 -j 2
    }
    ;;
linux-*)
    machine=${suite#linux-}
    binary=build/stage/$(staged_executable "$suite")
    [[ -n ${qemu[$machine]:-} ]] || { echo "soak.sh: no machine $machine in packaging/machines" >&2; exit 2; }
    [[ -x $binary ]] || { echo "soak.sh: no $binary: run scripts/test-all first" >&2; exit 2; }
    clean() { :; }
    under_qemu=(tests/under-qemu.sh)
    if ! frozen_clock_reaches_qemu; then
        # shellcheck source=lib/needs.sh
        source lib/needs.sh
        under_qemu=(lib/in-root.sh "$(frozen_clock_root)" --copy build/stage -- tests/under-qemu.sh)
    fi
    suite_run() { "${pinned[@]}" "${under_qemu[@]}" "$machine" "$binary"; }
    ;;
*)
    [[ -n ${dos_executable[$suite]:-} ]] || { echo "soak.sh: no suite $suite; $usage" >&2; exit 2; }
    dir=${SOAK_BUILD:-build/$suite}
    [[ -f $dir/CTestTestfile.cmake ]] || { echo "soak.sh: no $dir: run scripts/test-all first" >&2; exit 2; }
    clean() { :; }  # each run works in a scratch folder of its own
    suite_run() { "${pinned[@]}" ctest --test-dir "$dir" --output-on-failure --timeout 900; }
    ;;
esac

label=${dir:-$suite}
logs=build/soak/${label##*/}.cores-${cores//,/-}
mkdir -p "$logs"
loops=()
stop_loops() { ((${#loops[@]} == 0)) || kill "${loops[@]}" 2>/dev/null; wait 2>/dev/null; }
trap stop_loops EXIT
# The cores of a list such as 0,1 or 0-3,8.
expand_cores() {
    local part
    for part in ${1//,/ }; do
        if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
    done
}
if [[ ${SOAK_LOAD:-1} != 0 ]]; then
    mine=" $(expand_cores "$cores" | tr '\n' ' ')"
    for core in $(seq 0 $(($(nproc --all) - 1))); do
        [[ $mine != *" $core "* ]] || continue
        # shellcheck disable=SC2016 # the loop is sh's
        taskset -c "$core" sh -c 'while :; do :; done' &
        loops+=($!)
    done
fi
echo "soak: $suite, $runs runs on cores $cores, ${#loops[@]} other cores kept busy"
passed=0 failed=0 started=$SECONDS
for ((run = 1; run <= runs; run++)); do
    clean
    if suite_run >"$logs/$run.log" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "run $run FAILED; its log, $logs/$run.log, ends:"
        grep -E 'FAIL|Failed|failed' "$logs/$run.log" | tail -n 20 | sed 's/^/  /'
    fi
done
echo "soak: $suite, $runs runs in $((SECONDS - started)) s"
echo "$passed passed, $failed failed"
((failed == 0))
