#!/usr/bin/env bash
# Why: DOS is pickone's home, and its conventions are its own.
# End-to-end cases for PICKONE.COM in DOSBox: the command line, -c through
# COMSPEC, wildcard patterns, and the file form with CR LF and 0x1A, each
# compared byte for byte: standard output, standard error and exit code,
# and the command tail that the interpreter received.
#
#   dos.sh PICKONE.COM RUNTEST.COM SHOWTAIL.COM
#
# RUNTEST.COM also makes what DOSBox cannot: a tail or an environment of the
# case's own, a closed standard output, and DOS's answers for a full or
# failing disk, MS-DOS's NUL device, another switch character and a run at
# midnight (see its flags). SHOWTAIL.COM stands in for the interpreter.
#
# One DOSBox runs each batch of cases at one clock. DOSBox takes its DOS
# clock from the host's local time when it starts (libfaketime starts it at
# the batch's clock, on an even second, and lets it run: a frozen clock
# hangs DOSBox at exit). RUNTEST.COM sets that clock back to the start of
# its two-second step before the batch, and back there again before each
# case, so that a batch slowed by a busy machine still runs every case at
# its clock; it reads the clock after each case too, and a case that ends
# outside the step fails, rather than be compared against the wrong clock.
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage_line='usage: dos.sh PICKONE.COM RUNTEST.COM SHOWTAIL.COM'
pickone=$(realpath "${1:?$usage_line}")
runtest=$(realpath "${2:?$usage_line}")
showtail=$(realpath "${3:?$usage_line}")
command -v dosbox >/dev/null || { echo "dos.sh: dosbox is needed (apt-get install dosbox)" >&2; exit 1; }
# shellcheck source=tests/lib.sh
source "$tests_dir/lib.sh"
# shellcheck source=tests/faketime.sh
source "$tests_dir/faketime.sh"

scratch=$(mktemp -d)
trap 'remove_scratch "$scratch"' EXIT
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

long_comspec_folder='ABCDEFGH\ABCDEFGH\ABCDEFGH\ABCDEFGH\ABCDEFGH\ABCDEFGH\ABCDEFG.H'
long_comspec="C:\\$long_comspec_folder\\SHOWTAIL.COM"
((${#long_comspec} == 79)) || { echo "dos.sh: the long COMSPEC is ${#long_comspec} characters" >&2; exit 1; }

# The lists and files the cases read, in DOS's names: the shared cases'
# lists, and DOS's own.
(
    cd DRIVE || exit 1
    write_lists upper
    { printf '5\n\x1A'; printf 'x%.0s' {1..63}; printf '\nb\nc\nd\ne\n'; } >ENDED
    printf '%s\r\n' 9 a b c d e f g h i >NINE
    { printf '1\r\necho '; printf 'x%.0s' {1..118}; printf '\r\n'; } >FIT.DOS
    { printf '1\r\necho '; printf 'x%.0s' {1..120}; printf '\r\n'; } >LONG.DOS
    { printf '1\r\necho '; printf 'x%.0s' {1..119}; printf '\r\n'; } >EDGE.DOS
    { printf '1\r\n'; printf 'x%.0s' {1..127}; printf '\r\n'; } >WIDE
    mkdir WILD MIXED MIXED/SUBDIR MANY
    : >WILD/NOTES.TXT
    : >WILD/A.BAT
    : >WILD/B.BAT
    : >WILD/C.BAT
    : >ONE.LST
    : >MIXED/ONLY.TXT
    for i in {1..1024}; do : >"MANY/F$i"; done
    # 512 names of 32 bytes, C:\ABCDEFG\ABCDEFG\F0000001.TXT and on, fill
    # the start-up's 16384 bytes of names exactly; 482 of them and 31 of 31
    # bytes are one byte more.
    mkdir -p ABCDEFG/ABCDEFG ABCDEFG/ABCDEFH
    for i in {1..512}; do : >"ABCDEFG/ABCDEFG/$(printf 'F%07d.TXT' "$i")"; done
    for i in {1..482}; do : >"ABCDEFG/ABCDEFH/$(printf 'F%07d.TXT' "$i")"; done
    for i in {1..31}; do : >"ABCDEFG/ABCDEFH/$(printf 'G%06d.TXT' "$i")"; done
    # The stand-in interpreter where COMSPEC names it, at a path of 79
    # characters (DOS's longest), and as \COMMAND.COM.
    mkdir -p DOS "${long_comspec_folder//\\//}"
    cp "$showtail" DOS/COMMAND.COM
    cp "$showtail" COMMAND.COM
    cp "$showtail" "${long_comspec_folder//\\//}/SHOWTAIL.COM"
)

none=$'\x01'  # a setting a case does not make
clear_cases() { names=() statuses=() outs=() errs=() tails=() flags=() environments=() interpreter_tails=() interpreters=(); }
clear_cases
# case NAME STATUS STDOUT STDERR TAIL [SETTING...]: a case of the next
# batch; TAIL is pickone's command line as DOS hands it over. "\n" stands
# for CR LF. A STDOUT of '?' is not compared, but kept in wild_outputs; one
# of '~REGEX' must match REGEX whole, its CR LF a line feed.
# Settings:
#   stdout-closed standard output closed by the parent
#   in-folder     run from C:\DOS, not the root
#   dos=CONDITION DOS answers as it would in CONDITION, as DOSBox never does:
#                 full-disk (a write to standard output comes back short,
#                 the carry clear), read-fault (a read from a file fails,
#                 the carry set), ms-dos-nul (a device read gives end of
#                 file), switch-dash (the switch character is -), midnight
#                 (the date changes between the date read and the time read)
#   raw           TAIL reaches pickone byte for byte, through a file, as no
#                 command line can pass it: no leading blank, a TAB, 127
#                 characters
#   env=STRINGS   the environment, its strings separated by newlines
#   ran=TEXT      the stand-in interpreter must have received TEXT (its
#                 length byte before it, a CR after); without it, no
#                 stand-in may run
#   by=PATH       the stand-in that must have run, as DOS names it; without
#                 it, the one that env's COMSPEC names
wild_outputs=()
case_() {
    names+=("$1") statuses+=("$2") outs+=("$3") errs+=("$4") tails+=("$5")
    local setting flag='' environment=$none ran=$none by=''

    for setting in "${@:6}"; do
        case $setting in
        stdout-closed) flag+=c ;;
        in-folder) flag+=d ;;
        dos=full-disk) flag+=w ;;
        dos=read-fault) flag+=r ;;
        dos=ms-dos-nul) flag+=n ;;
        dos=switch-dash) flag+=s ;;
        dos=midnight) flag+=m ;;
        raw) flag+=t ;;
        env=*) flag+=e environment=${setting#env=} ;;
        ran=*) ran=${setting#ran=} ;;
        by=*) by=${setting#by=} ;;
        *) echo "dos.sh: unknown setting $setting" >&2; exit 1 ;;
        esac
    done
    [[ -n $by || $environment != *COMSPEC=* ]] || by=$(sed -n 's/^COMSPEC=//p' <<<"$environment")
    flags+=("$flag") environments+=("$environment") interpreter_tails+=("$ran") interpreters+=("$by")
}
# run_batch CLOCK: the cases so far, in one DOSBox started at CLOCK
# ('YYYY-MM-DD HH:MM:SS', an even second).
run_batch() {
    local clock=$1 i id
    {
        printf '@echo off\r\nRUNTEST -t BEFORE.TXT\r\n'
        for i in "${!names[@]}"; do
            id=$(printf 'C%02d' "$i")
            if [[ ${flags[i]} == *t* ]]; then
                printf '%s' "${tails[i]}" >"DRIVE/$id.TAI"
                printf 'RUNTEST +%s %s \\PICKONE.COM\r\n' "${flags[i]}" "$id"
            else
                printf 'RUNTEST %s%s \\PICKONE.COM %s\r\n' "${flags[i]:++${flags[i]} }" "$id" "${tails[i]}"
            fi
            [[ ${environments[i]} == "$none" ]] ||
                { [[ -z ${environments[i]} ]] || printf '%s\n' "${environments[i]}"; } | tr '\n' '\0' >"DRIVE/$id.ENV"
        done
        printf 'exit\r\n'
    } >DRIVE/RUN.BAT
    # The step of a clock: all but the last digit of the seconds, and its half.
    step_of() { echo "${1:0:18}$((${1:18:1} / 2))"; }
    local step
    step=$(step_of "$clock")
    rm -f DRIVE/C*.OUT DRIVE/C*.ERR DRIVE/C*.ST DRIVE/C*.RAN DRIVE/C*.CLK DRIVE/BEFORE.TXT DRIVE/STEP.TIK
    "${fresh_clock[@]}" env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TZ=UTC0 FAKETIME="@$clock" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime_library" timeout "$hang_seconds" \
        dosbox -conf dosbox.conf -c "mount c $scratch/DRIVE" -c "c:" -c "RUN.BAT" </dev/null >dosbox.log 2>&1 ||
        fail "DOSBox at $clock ended with status $?"
    # A clock text as RUNTEST.COM writes it, in CLOCK's step.
    in_step() { [[ $1 =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ && $(step_of "$1") == "$step" ]]; }
    local before
    before=$(cat DRIVE/BEFORE.TXT 2>/dev/null)
    if ! in_step "$before"; then
        fail "batch at $clock: DOS's clock read '$before' before the batch, outside its two-second step"
        clear_cases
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
        elif [[ ${outs[i]} == '~'* ]]; then
            local pattern=${outs[i]#\~} output
            output=$(tr -d '\r' <"DRIVE/$id.OUT"; echo .)
            if [[ ${output%.} =~ ^$pattern$ ]]; then
                cp "DRIVE/$id.OUT" expected.out
            else
                fail "${names[i]} at $clock: its output '${output%.}' is not /$pattern/"
                continue
            fi
        fi
        # What the interpreter received: its length byte, the text, a CR;
        # then its path, a NUL and FLAGS bits 12-15, clear as pickone was
        # started with them.
        local ran_ok=true
        if [[ ${interpreter_tails[i]} == "$none" ]]; then
            [[ ! -e DRIVE/$id.RAN ]] || ran_ok=false
        else
            local text=${interpreter_tails[i]}
            # shellcheck disable=SC2059 # the length byte, as an octal escape
            { printf "\\$(printf '%03o' "${#text}")"; printf '%s\r%s\0000' "$text" "${interpreters[i]}"; } >expected.ran
            cmp -s expected.ran "DRIVE/$id.RAN" || ran_ok=false
        fi
        local ended
        ended=$(cat "DRIVE/$id.CLK" 2>/dev/null)
        if ! in_step "$ended"; then
            fail "${names[i]} at $clock: DOS's clock read '$ended' when it ended, outside the step it started in"
        elif $ran_ok; then
            compare "${names[i]} at $clock" "$status" "${statuses[i]}" "DRIVE/$id.OUT" expected.out \
                "DRIVE/$id.ERR" expected.err
        else
            fail "${names[i]} at $clock: the interpreter received" "$(od -c "DRIVE/$id.RAN" 2>&1 | head -3)"
        fi
    done
    clear_cases
}
# A wildcard case in three batches: at their clocks the pick is index 0, 2
# and 1 of three, so together they must choose each batch file once,
# whatever the directory's order.
wild='a pattern chooses among the files'

# 1991-03-15 14:30:46: with 3 items, index 0.
case_ "$wild" 0 '?' '' 'WILD\?.BAT'
shared_cases case_
case_ "quoted words keep their blanks" 0 $'two words\n' '' '"two words" b c'
run_batch '1991-03-15 14:30:46'

case_ "-c through COMSPEC" 0 $'hello\n' '' '-c "echo hello"'
case_ "-c: 123 characters run whole" 0 "$(printf 'x%.0s' {1..118})"$'\n' '' '-cf FIT.DOS'
case_ "-c: a longer command is not run cut short" 1 '' $'pickone: Command too long to run\n' '-cf LONG.DOS'
case_ "a pattern with a directory" 0 $'WILD\\NOTES.TXT\n' '' 'WILD\*.TXT'
case_ "a pattern that matches nothing is dropped" 0 '' '' '*.ZZZ'
case_ "-f with a pattern that matches nothing" 0 '' '' '-f *.ZZZ'
case_ "a quoted pattern is kept" 1 '' $'pickone: Cannot open *.ZZZ\n' '-f "*.ZZZ"'
case_ "a word that begins with - is kept" 1 '' "Unknown option - *
$usage" '-*'
case_ "a pattern's drive is kept as typed" 0 $'C:ONE.LST\n' '' 'C:*.LST'
case_ "a pattern's directory is kept as typed, with /" 0 $'WILD/NOTES.TXT\n' '' 'WILD/*.TXT'
# Raw: RUNTEST's own start-up would expand the pattern, and stop there.
case_ "1024 matches are more words than the table holds" 1 '' $'pickone: Too many file names\n' 'MANY\*' raw
case_ "names that fill the space for names exactly" 0 '~C:\\ABCDEFG\\ABCDEFG\\F0000[0-9]{3}\.TXT'$'\n' '' \
    'C:\ABCDEFG\ABCDEFG\*.TXT' raw
case_ "names a byte longer than the space for names" 1 '' $'pickone: Too many file names\n' 'C:\ABCDEFG\ABCDEFH\*.TXT' raw
# The longest name a tail holds, whole through the message buffer; the
# usage text, longer than the buffer, is the shared cases'.
tail_name=$(printf 'N%.0s' {1..124})
case_ "-f: a missing name that fills the tail" 1 '' "pickone: Cannot open $tail_name"$'\n' "-f $tail_name" raw
case_ "-f: a 127-character entry keeps its line end" 0 "$(printf 'x%.0s' {1..127})"$'\n' '' '-f WIDE'
run_batch '1991-03-15 14:30:46'

# The tail as no command line passes it. With 2 or 3 items, index 0.
case_ "a TAB separates words" 0 $'a\n' '' $' \ta\tb' raw
case_ "a tail with no leading blank keeps its first word" 0 $'a\n' '' 'a b c' raw
case_ "-c: a 127-character tail holds a command too long to run" 1 '' $'pickone: Command too long to run\n' \
    "-c $(printf 'x%.0s' {1..124})" raw
case_ "-c: a 126-character tail runs its 123 characters whole" 0 '' '' "-c $(printf 'x%.0s' {1..123})" raw \
    'env=COMSPEC=C:\DOS\COMMAND.COM' "ran=/C $(printf 'x%.0s' {1..123})"
case_ "-c: 124 characters from a list are not run" 1 '' $'pickone: Command too long to run\n' '-cf EDGE.DOS'
# The interpreter: COMSPEC's, or \COMMAND.COM; its tail is the switch
# character, C, a blank, the command and a CR.
case_ "COMSPEC names the interpreter" 0 '' '' '-c "echo hi"' 'env=COMSPEC=C:\DOS\COMMAND.COM' 'ran=/C echo hi'
case_ "a COMSPEC of 79 characters, DOS's longest path" 0 '' '' '-c "echo hi"' "env=COMSPEC=$long_comspec" \
    'ran=/C echo hi'
# From C:\DOS, which holds a COMMAND.COM too: the root's is run.
case_ "COMSPEC unset: \\COMMAND.COM of the current drive" 0 '' '' '-c "echo hi"' $'env=PATH=Z:\\\nPROMPT=$P$G' \
    in-folder 'ran=/C echo hi' 'by=C:\COMMAND.COM'
case_ "a COMSPEC that names no file: nothing run, no message" 0 '' '' '-c "echo hi"' 'env=COMSPEC=C:\NOSUCH.COM'
case_ "COMSPEC found past the environment's first 128 bytes" 0 '' '' '-c "echo hi"' \
    "env=PATH=C:\\$(printf 'X%.0s' {1..140})"$'\nCOMSPEC=C:\\DOS\\COMMAND.COM' 'ran=/C echo hi'
# 127 characters fill the interpreter's name with its NUL: taken, and it
# names no file; 128 do not fit, and \COMMAND.COM runs instead.
case_ "a COMSPEC of 127 characters is taken" 0 '' '' '-c "echo hi"' "env=COMSPEC=C:\\$(printf 'X%.0s' {1..124})"
case_ "a COMSPEC of 128 characters: \\COMMAND.COM runs" 0 '' '' '-c "echo hi"' \
    "env=COMSPEC=C:\\$(printf 'X%.0s' {1..125})" 'ran=/C echo hi' 'by=C:\COMMAND.COM'
case_ "-cf: 123 characters from a list reach the interpreter whole" 0 '' '' '-cf FIT.DOS' \
    'env=COMSPEC=C:\DOS\COMMAND.COM' "ran=/C echo $(printf 'x%.0s' {1..118})"
# What DOS answers, as DOSBox never does.
case_ "another switch character: 3700h answers -" 0 '' '' '-c "echo hi"' dos=switch-dash \
    'env=COMSPEC=C:\DOS\COMMAND.COM' 'ran=-C echo hi'
case_ "standard output closed by the parent" 1 '' $'pickone: Cannot write to stdout\n' 'red green blue' stdout-closed
case_ "a full disk: a short write with the carry clear" 1 're' $'pickone: Cannot write to stdout\n' \
    'red green blue' dos=full-disk
case_ "a failing disk: a read with the carry set" 1 '' $'pickone: Cannot read LIST\n' '-f LIST' dos=read-fault
case_ "-f NUL, a device read as MS-DOS reads it: an empty list" 0 '' '' '-f NUL' dos=ms-dos-nul
# 1991-03-15 before the time read, 1991-03-16 after it, at 00:00:00: the
# 16th's index with 5 items is 3, the 15th's 0.
case_ "the date read again when midnight passes between it and the time" 0 $'d\n' '' 'a b c d e' dos=midnight
run_batch '1991-03-15 14:30:46'

case_ "$wild" 0 '?' '' 'WILD\?.BAT'
# 1980-01-01 00:00:00: with 5 items index 3, with 9 index 8.
case_ "the first day of the clock" 0 $'d\n' '' 'a b c d e'
case_ "0x1A before a whole chunk" 0 '' '' '-f ENDED'
case_ "count 9" 0 $'i\n' '' '-f NINE'
# With 3 items index 2, with 4 index 1: blanks after the last word make no
# word of their own.
case_ "blanks that end the tail" 0 $'c\n' '' 'a b c  ' raw
run_batch '1980-01-01 00:00:00'

case_ "$wild" 0 '?' '' 'WILD\?.BAT'
# 2040-06-15 12:34:56, past 32-bit time: with 10 items, index 4.
case_ "past 2038" 0 $'e\n' '' 'a b c d e f g h i j'
run_batch '2040-06-15 12:34:56'

# Each field of the packed clock past its low bits: a year past 2043, a day
# and an hour of 16 or more, an odd minute and an odd count of two-second
# steps; each choice differs from the one with that bit cleared, but for the
# steps' lowest bit, which the pick sets whatever it was.
case_ "a year past 2043" 0 $'e\n' '' 'a b c d e'
run_batch '2050-01-01 00:00:00'
case_ "a day past the 15th" 0 $'c\n' '' 'a b c d e'
# A directory is never a match: with 4 items the index would be 3.
case_ "a pattern matches files, not directories" 0 $'b\n' '' 'MIXED\*.* b c'
run_batch '1991-03-16 14:30:46'
case_ "an hour past 15" 0 $'a\n' '' 'a b c d e'
run_batch '1991-03-15 16:30:46'
case_ "every field past its low bits, odd minute and steps" 0 $'e\n' '' 'a b c d e'
run_batch '2051-07-17 17:31:50'

chosen=$(printf '%s\n' "${wild_outputs[@]}" | sort | tr '\n' ' ')
check "WILD\\?.BAT at three clocks chooses each batch file once: got '$chosen'" \
    test "$chosen" == 'WILD\A.BAT WILD\B.BAT WILD\C.BAT '

finish
