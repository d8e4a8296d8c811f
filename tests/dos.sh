#!/usr/bin/env bash
# End-to-end cases for PICKONE.COM in DOSBox: the command line, -c through
# COMSPEC, wildcard patterns, and the file form with CR LF and 0x1A, each
# compared byte for byte: standard output, standard error and exit code.
#
#   dos.sh PICKONE.COM RUNTEST.COM
#
# One DOSBox runs each batch of cases at one clock. DOSBox takes its DOS
# clock from the host's local time when it starts (libfaketime starts it at
# the batch's clock, on an even second, and lets it run: a frozen clock
# hangs DOSBox at exit). RUNTEST.COM reads the DOS clock before and after
# the batch; a batch that crossed into another two-second step fails,
# rather than be compared against the wrong clock.
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pickone=$(realpath "${1:?usage: dos.sh PICKONE.COM RUNTEST.COM}")
runtest=$(realpath "${2:?usage: dos.sh PICKONE.COM RUNTEST.COM}")
command -v dosbox >/dev/null || { echo "dos.sh: dosbox is needed (apt-get install dosbox)" >&2; exit 1; }
# shellcheck source=tests/faketime.sh
source "$tests_dir/faketime.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir DRIVE
cp "$pickone" DRIVE/PICKONE.COM
cp "$runtest" DRIVE/RUNTEST.COM
cat >dosbox.conf <<'CONF'
[sdl]
output=surface
[mixer]
nosound=true
[speaker]
pcspeaker=false
[cpu]
cycles=max
[dos]
xms=false
ems=false
umb=false
CONF

# The lists and files the cases read, in DOS's names.
(
    cd DRIVE || exit 1
    printf '3\nred\ngreen\nblue\n' >LIST
    printf '3\r\nred\r\ngreen\r\nblue\r\n' >LIST.DOS
    printf '3\r\necho red\r\necho green\r\necho blue\r\n' >CMDS.DOS
    printf '3\n\r\0\r\0ab\0c\r\n\x1Anot read\n' >CONTROL
    { printf '5\n\x1A'; printf 'x%.0s' {1..63}; printf '\nb\nc\nd\ne\n'; } >ENDED
    printf '%s\r\n' 9 a b c d e f g h i >NINE
    { printf '1\r\necho '; printf 'x%.0s' {1..118}; printf '\r\n'; } >FIT.DOS
    { printf '1\r\necho '; printf 'x%.0s' {1..120}; printf '\r\n'; } >LONG.DOS
    mkdir FOLDER WILD
    : >WILD/NOTES.TXT
    : >WILD/A.BAT
    : >WILD/B.BAT
    : >WILD/C.BAT
)

usage=$(cat "$tests_dir/usage.txt"; echo .)
usage=${usage%.}

passed=0 failed=0
names=() statuses=() outs=() errs=() tails=()
# case NAME STATUS STDOUT STDERR TAIL: a case of the next batch; TAIL is
# pickone's command line as DOS hands it over. "\n" stands for CR LF. A
# STDOUT of '?' is not compared, but kept in wild_outputs.
wild_outputs=()
case_() {
    names+=("$1") statuses+=("$2") outs+=("$3") errs+=("$4") tails+=("$5")
}
fail() {
    failed=$((failed + 1))
    echo "FAIL: $*"
}

# run_batch CLOCK: the cases so far, in one DOSBox started at CLOCK
# ('YYYY-MM-DD HH:MM:SS', an even second). A batch that crossed into the
# next step is run once more, and then fails.
run_batch() {
    local clock=$1 i id attempt crossed
    {
        printf '@echo off\r\nRUNTEST -t BEFORE.TXT\r\n'
        for i in "${!names[@]}"; do
            printf 'RUNTEST C%02d PICKONE.COM %s\r\n' "$i" "${tails[i]}"
        done
        printf 'RUNTEST -t AFTER.TXT\r\nexit\r\n'
    } >DRIVE/RUN.BAT
    # The step of the clock: all but the last digit of the seconds, and its half.
    local step=${clock:0:18}$((${clock:18:1} / 2))
    for attempt in 1 2; do
        rm -f DRIVE/C*.OUT DRIVE/C*.ERR DRIVE/C*.ST DRIVE/BEFORE.TXT DRIVE/AFTER.TXT
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TZ=UTC0 FAKETIME="@$clock" FAKETIME_DONT_FAKE_MONOTONIC=1 \
            LD_PRELOAD=$faketime_library timeout 120 \
            dosbox -conf dosbox.conf -c "mount c $scratch/DRIVE" -c "c:" -c "RUN.BAT" </dev/null >dosbox.log 2>&1 ||
            fail "DOSBox at $clock ended with status $?"
        crossed=
        for id in BEFORE AFTER; do
            local read_clock
            read_clock=$(cat "DRIVE/$id.TXT" 2>/dev/null)
            if ! [[ $read_clock =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]]; then
                crossed="the DOS clock could not be read $id the batch"
            elif [[ ${read_clock:0:18}$((${read_clock:18:1} / 2)) != "$step" ]]; then
                crossed="the DOS clock read '$read_clock' $id the batch, outside its two-second step"
            fi
        done
        [[ -n $crossed ]] || break
        echo "batch at $clock, attempt $attempt: $crossed"
    done
    if [[ -n $crossed ]]; then
        fail "batch at $clock: $crossed"
        names=() statuses=() outs=() errs=() tails=()
        return
    fi
    for i in "${!names[@]}"; do
        id=$(printf 'C%02d' "$i")
        printf '%s' "${outs[i]//$'\n'/$'\r\n'}" >expected.out
        printf '%s' "${errs[i]//$'\n'/$'\r\n'}" >expected.err
        local status
        status=$(cat "DRIVE/$id.ST" 2>/dev/null)
        if [[ ${outs[i]} == '?' ]]; then
            wild_outputs+=("$(tr -d '\r' <"DRIVE/$id.OUT")")
            cp "DRIVE/$id.OUT" expected.out
        fi
        if [[ $status == "${statuses[i]}" ]] && cmp -s expected.out "DRIVE/$id.OUT" && cmp -s expected.err "DRIVE/$id.ERR"; then
            passed=$((passed + 1))
        else
            fail "${names[i]} at $clock (status '$status', expected ${statuses[i]})"
            diff <(od -c expected.out) <(od -c "DRIVE/$id.OUT" 2>&1) | head -6 | sed "s/^/  stdout /"
            diff <(od -c expected.err) <(od -c "DRIVE/$id.ERR" 2>&1) | head -6 | sed "s/^/  stderr /"
        fi
    done
    names=() statuses=() outs=() errs=() tails=()
}
# A wildcard case in three batches: at their clocks the pick is index 0, 2
# and 1 of three, so together they must choose each batch file once,
# whatever the directory's order.
wild='a pattern chooses among the files'

# 1991-03-15 14:30:46: with 3 items, index 0.
case_ "$wild" 0 '?' '' 'WILD\?.BAT'
case_ "argument form" 0 $'red\n' '' 'red green blue'
case_ "no operand" 0 '' '' ''
case_ "-c, no operand" 0 '' '' '-c'
case_ "-f, no file name" 0 '' '' '-f'
case_ "-h" 1 '' "$usage" '-h'
case_ "unknown option stops the scan" 1 '' "Unknown option - x
$usage" '-xc a'
case_ "-- is an unknown option" 1 '' "Unknown option - -
$usage" '--'
case_ "lone - ends the options" 0 $'-c\n' '' '- -c'
case_ "options end at the first operand" 0 $'a\n' '' 'a -c'
case_ "quoted words keep their blanks" 0 $'two words\n' '' '"two words" b c'
case_ "example list" 0 $'red\n' '' '-f LIST'
case_ "CR LF list" 0 $'red\n' '' '-f LIST.DOS'
case_ "CR, NUL and 0x1A" 0 $'abc\n' '' '-f CONTROL'
case_ "missing file" 1 '' $'pickone: Cannot open NOSUCH\n' '-f NOSUCH'
case_ "directory" 1 '' $'pickone: Cannot open FOLDER\n' '-f FOLDER'
run_batch '1991-03-15 14:30:46'

case_ "-c through COMSPEC" 0 $'hello\n' '' '-c "echo hello"'
case_ "-cf runs an entry of a CR LF list" 0 $'red\n' '' '-cf CMDS.DOS'
case_ "-c: 123 characters run whole" 0 "$(printf 'x%.0s' {1..118})"$'\n' '' '-cf FIT.DOS'
case_ "-c: a longer command is not run cut short" 1 '' $'pickone: Command too long to run\n' '-cf LONG.DOS'
case_ "a pattern with a directory" 0 $'WILD\\NOTES.TXT\n' '' 'WILD\*.TXT'
case_ "a pattern that matches nothing is dropped" 0 '' '' '*.ZZZ'
case_ "-f with a pattern that matches nothing" 0 '' '' '-f *.ZZZ'
case_ "a quoted pattern is kept" 1 '' $'pickone: Cannot open *.ZZZ\n' '-f "*.ZZZ"'
case_ "a word that begins with - is kept" 1 '' "Unknown option - *
$usage" '-*'
run_batch '1991-03-15 14:30:46'

case_ "$wild" 0 '?' '' 'WILD\?.BAT'
# 1980-01-01 00:00:00: with 5 items index 3, with 9 index 8.
case_ "the first day of the clock" 0 $'d\n' '' 'a b c d e'
case_ "0x1A before a whole chunk" 0 '' '' '-f ENDED'
case_ "count 9" 0 $'i\n' '' '-f NINE'
run_batch '1980-01-01 00:00:00'

case_ "$wild" 0 '?' '' 'WILD\?.BAT'
# 2040-06-15 12:34:56, past 32-bit time: with 10 items, index 4.
case_ "past 2038" 0 $'e\n' '' 'a b c d e f g h i j'
run_batch '2040-06-15 12:34:56'

chosen=$(printf '%s\n' "${wild_outputs[@]}" | sort | tr '\n' ' ')
if [[ $chosen == 'WILD\A.BAT WILD\B.BAT WILD\C.BAT ' ]]; then
    passed=$((passed + 1))
else
    fail "WILD\\?.BAT at three clocks chooses each batch file once: got '$chosen'"
fi

echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
