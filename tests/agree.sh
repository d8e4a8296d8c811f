#!/usr/bin/env bash
# Why: the frozen clock and the emulators could hide a fault of the real clock's.
# Two builds of pickone must make the same choice on the real clock, with no
# frozen clock or emulator between them and the system: the static release
# binary against the dynamic build, say.
#
#   agree.sh PICKONE-A PICKONE-B
#
# Each case runs both within one two-second step of the clock, begun at
# least 20 ms into it: glibc's time() gives the second of the kernel's last
# tick, up to a tick (10 ms at 100 Hz) behind the clock, and near a step's
# start a build against it still reads the step before. When the step
# changed between them, the two were not given the same clock and nothing
# can be compared: the case is taken again, saying so, up to five times. A
# disagreement within one step fails at once.
set -u
a=$(realpath "${1:?usage: agree.sh PICKONE-A PICKONE-B}")
b=$(realpath "${2:?usage: agree.sh PICKONE-A PICKONE-B}")
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
printf '3\nred\ngreen\nblue\n' >list
printf '3\r\nred\r\ngreen\r\nblue\r\n' >list.dos
seq -f 'entry %g' 0 9999 | sed '1i 10000' >long-list
{ printf '40\n'; for i in $(seq 40); do printf 'line %d\r\n\0' "$i"; done; } >mixed
mapfile -t many < <(seq 20000)

cases=(
    "a b"
    "red green blue"
    "1 2 3 4 5 6 7"
    "$(seq -s ' ' 100)"
    "-f list"
    "-f list.dos"
    "-f long-list"
    "-f mixed"
)
agree() { # NAME ARGS...
    local name=$1 tries out_a out_b before after now
    shift
    for ((tries = 0; tries < 5; tries++)); do
        now=$(date +%s%N)
        # Too near the step's start: past it first.
        ((now % 2000000000 >= 20000000)) || { sleep 0.03; now=$(date +%s%N); }
        before=$((now / 2000000000))
        out_a=$("$a" "$@" 2>&1; echo "status $?")
        out_b=$("$b" "$@" 2>&1; echo "status $?")
        after=$(($(date +%s) / 2))
        [[ $before == "$after" ]] && break
        echo "$name: the clock's step changed between the two runs; taken again"
    done
    if [[ $before != "$after" ]]; then
        fail "$name: the clock's step changed in every try"
    else
        check "$name" test "$out_a" == "$out_b" || echo "  '${out_a//$'\n'/ }' against '${out_b//$'\n'/ }'"
    fi
}
# Zones with odd offsets and daylight saving time, read from the zone files.
for zone in UTC0 America/New_York Europe/Berlin Asia/Kathmandu Australia/Lord_Howe America/St_Johns; do
    export TZ=$zone
    for args in "${cases[@]}"; do
        read -r -a words <<<"$args"
        agree "TZ=$zone pickone ${args:0:40}" "${words[@]}"
    done
    agree "TZ=$zone, 20000 operands" "${many[@]}"
done
finish
