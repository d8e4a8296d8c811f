# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it, and for the eval in run()
# Why: the pick depends on the clock: a case is exact only under a frozen one.
# Sourced by the end-to-end scripts of a hosted build, with the binary as
# "$1": runs it under a frozen clock (libfaketime) and a fixed TZ in a
# scratch folder; tests/lib.sh counts and compares the cases.
# PICKONE_WRAPPER, when set, is a command the binary runs under (valgrind,
# qemu or wine). PICKONE_LINE_END is the line end the binary writes (CR LF
# on Windows); the cases spell it "\n".
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/lib.sh
source "$tests_dir/lib.sh"
pickone=$(realpath "${1:?usage: ${0##*/} PICKONE}")
read -r -a wrapper <<<"${PICKONE_WRAPPER:-}"
line_end=${PICKONE_LINE_END:-$'\n'}

# shellcheck source=tests/faketime.sh
source "$tests_dir/faketime.sh"
# A sanitized build would refuse to start after libfaketime, and, when its
# allocator asks the clock as it sets up, deadlock inside libfaketime's own
# start-up.
export ASAN_OPTIONS=${ASAN_OPTIONS:-verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1}

scratch=$(mktemp -d)
trap 'remove_scratch "$scratch"' EXIT
chmod 755 "$scratch"
cd "$scratch" || exit 1

# The clocks of the pick's worked examples: with 3, 5 and 10 items they
# choose indices 0, 3 and 6.
clock_a='1991-03-15 14:30:46'
clock_b='1980-01-01 00:00:00'
clock_c='2024-12-31 23:59:59'
CLOCK=$clock_a
ZONE=UTC0

# run NAME STATUS STDOUT STDERR -- ARGS...: run pickone ARGS in the scratch
# folder; REDIRECT, when set, is eval'd after its redirections (for closed or
# full output), AS runs it as another user, and STALE_CLOCK=yes first leaves
# a shared clock of libfaketime's behind for the case's process id, as a
# process killed earlier would (for that one id alone: the ids of other
# tests' processes are theirs). An empty CLOCK runs it on the
# real clock: libfaketime opens descriptors of its own, which would fill a
# closed standard output.
run() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    local actual_status preload=$faketime_library
    [[ -n $CLOCK ]] || preload=
    local -a as=()
    [[ -z ${AS:-} ]] || as=(setpriv --reuid="$AS" --regid="$AS" --clear-groups)
    # Bounded from outside the frozen clock: a hang fails the case (status
    # 124). The sh notes the process id that libfaketime will run in.
    : >run.pid
    local stale=${STALE_CLOCK:-}
    eval "timeout $hang_seconds sh -c 'echo \$\$ >run.pid; [ -z \"\$1\" ] || : >\"/dev/shm/faketime_shm_\$\$\"; shift; exec \"\$@\"' sh \"\$stale\" \"\${fresh_clock[@]}\" env TZ=\"\$ZONE\" FAKETIME=\"\$CLOCK\" LD_PRELOAD=\"\$preload\" \${as[@]+\"\${as[@]}\"} \${wrapper[@]+\"\${wrapper[@]}\"} \"\$pickone\" \"\$@\" >actual.out 2>actual.err ${REDIRECT:-}"
    actual_status=$?
    local pid=
    read -r pid <run.pid
    forget_clock "$pid"
    printf '%s' "${out//$'\n'/$line_end}" >expected.out
    printf '%s' "${err//$'\n'/$line_end}" >expected.err
    compare "$name" "$actual_status" "$status" actual.out expected.out actual.err expected.err
}

# run_line NAME STATUS STDOUT STDERR LINE: run, the command line split at
# blanks; the runner of the shared cases.
run_line() {
    local -a words
    read -r -a words <<<"$5"
    run "$1" "$2" "$3" "$4" -- ${words[@]+"${words[@]}"}
}

# run_under COMMAND... -- NAME STATUS STDOUT STDERR -- ARGS...: run, with
# pickone started through COMMAND, inside any wrapper of the whole script.
run_under() {
    local -a outer=(${wrapper[@]+"${wrapper[@]}"}) command=()
    while [[ $1 != -- ]]; do
        command+=("$1")
        shift
    done
    shift
    wrapper=("${command[@]}" ${outer[@]+"${outer[@]}"})
    run "$@"
    wrapper=(${outer[@]+"${outer[@]}"})
}

# libfaketime, run under an emulator, leaves its shared clock in /dev/shm,
# named after the process: remove those of the processes this script ran.
# A case is a few processes: none is run for files that are not there.
forget_clock() { # PID
    local shm=/dev/shm/faketime_shm_$1 sem=/dev/shm/sem.faketime_sem_$1
    [[ -n $1 ]] && [[ -e $shm || -e $sem ]] && rm -f "$shm" "$sem"
    return 0
}
