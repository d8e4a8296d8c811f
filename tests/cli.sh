#!/usr/bin/env bash
# Why: the command line is pickone's whole interface.
# End-to-end cases for the built binary: the command line, running the
# choice, and the file form.
#
#   cli.sh PICKONE
# shellcheck source=tests/frozen.sh
source "$(dirname "${BASH_SOURCE[0]}")/frozen.sh"

# The cases of every platform.
write_lists
shared_cases run_line

# The command line.
run "-h after other options" 1 '' "$usage" -- -c -h a
run "repeated and grouped options" 0 $'hi\n' '' -- -cc -c 'echo hi'
run "one operand" 0 $'only\n' '' -- only
run "empty operand chosen" 0 '' '' -- ''
run "operand count, not argument count" 0 $'red\n' '' -- -c -c echo\ red green blue
CLOCK=$clock_b run "second clock" 0 $'d\n' '' -- a b c d e
CLOCK=$clock_c run "third clock" 0 $'g\n' '' -- a b c d e f g h i j
# Past 2038, where a 32-bit time_t ends, up to the packed clock's last year.
CLOCK='2038-01-19 03:14:08' run "2038, a second past 32 bits" 0 $'f\n' '' -- a b c d e f g h i j
CLOCK='2040-06-15 12:34:56' run "2040" 0 $'e\n' '' -- a b c d e f g h i j
CLOCK='2107-12-31 23:59:58' run "2107" 0 $'g\n' '' -- a b c d e f g h i j
CLOCK='1991-03-15 14:30:47' run "same choice within two seconds" 0 $'red\n' '' -- red green blue
# A clock so far off that localtime cannot break it down: the pick takes the
# packed form of a time of all zeros, 1900-01-00 00:00:00.
CLOCK='+67768036191676800' run "a clock localtime cannot convert" 0 $'b\n' '' -- a b c d e
ZONE=EST5 CLOCK=669047446 FAKETIME_FMT=%s run "TZ applies" 0 $'green\n' '' -- red green blue
ZONE=UTC0 CLOCK=669047446 FAKETIME_FMT=%s run "same instant in UTC" 0 $'red\n' '' -- red green blue
run "one line feed removed" 0 $'x\n\n' '' -- $'x\n\n'
run "carriage return kept" 0 $'x\r\n' '' -- $'x\r\n'
run "lone line feed is empty" 0 '' '' -- $'\n'
# 1 in 8192 to pass on a clock that the frozen one failed to reach.
mapfile -t many < <(seq 40000)
run "40000 operands" 0 $'1357\n' '' -- "${many[@]}"
CLOCK=$clock_c run "only the first 8192 can be chosen" 0 $'5937\n' '' -- "${many[@]:0:10000}"

# Running the choice.
run "-c runs echo" 0 $'hello world\n' '' -- -c 'echo hello world'
run "-c: a failing command leaves status 0" 0 '' $'oops\n' -- -c 'echo oops >&2; exit 7'
run "-c: a command that cannot be found" 0 '' '' -- -c 'nosuchcommand 2>/dev/null'
# An interrupt that ends the command ends pickone the same way, so that the
# shell loop that was interrupted stops: bash stops a loop only when the
# command it waited for died of SIGINT. The command plays the terminal's
# part, signalling the loop and itself.
loop='export LOOP=$$; for i in 1 2; do "$@"; echo "$i"; done'
run_under bash -c "$loop" bash -- "-c: SIGINT to the command ends the loop" 130 '' '' -- -c 'kill -INT $LOOP $$'
run_under bash -c "$loop" bash -- "-c: a command that exits 130" 0 $'1\n2\n' '' -- -c 'exit 130'
run "-c: a command that died of SIGTERM" 0 '' '' -- -c 'kill -TERM $$'
# Death by SIGQUIT, told from an exit with status 131; no core file. The note
# that qemu-user writes of its program's signal is not pickone's.
ulimit -c 0
ended=(perl -e 'pipe my $note, my $err or die; my $pid = fork // die;
    if (!$pid) { close $note; open STDERR, ">&", $err or die; exec @ARGV or die }
    close $err; while (<$note>) { print STDERR $_ unless /^qemu: uncaught target signal/ }
    waitpid $pid, 0; print $? & 127 ? "signal " . ($? & 127) : "status " . ($? >> 8), "\n"')
run_under "${ended[@]}" -- "-c: a command that died of SIGQUIT" 0 $'signal 3\n' '' -- -c 'kill -QUIT $$'
# A caller that has SIGINT or SIGQUIT ignored, as a script's background job
# has: a command that resets it and dies of it leaves pickone's status 0,
# and the caller goes on, as it would past a shell in pickone's place.
for signal in INT QUIT; do
    dies="perl -e '\$SIG{$signal} = \"DEFAULT\"; kill $signal => \$\$'"
    ignoring=(bash -c "trap '' $signal; \"\$@\"; echo \"went on past \$?\"" bash)
    run_under "${ignoring[@]}" -- "-c: SIG$signal that the caller ignores stays ignored" 0 $'went on past 0\n' '' -- \
        -c "exec $dies"
done
# Crossed: the caller ignores one, and the command dies of the other, which
# pickone passes on. The command is a program of its own, not the -c shell:
# bash ignores SIGQUIT for itself.
crossed() { # SHELL RUNNER...: the cases, with /bin/sh as RUNNER leaves it
    local sh_name=$1 pair ignored dies number
    shift
    for pair in INT:QUIT:3 QUIT:INT:2; do
        IFS=: read -r ignored dies number <<<"$pair"
        run_under "$@" perl -e "\$SIG{$ignored} = 'IGNORE'; exec @ARGV or die" "${ended[@]}" -- \
            "-c$sh_name: the caller ignores SIG$ignored, the command dies of SIG$dies" 0 "signal $number"$'\n' '' -- \
            -c "exec perl -e 'kill $dies => \$\$'"
    done
}
crossed ''
# The same with bash as /bin/sh, as on Fedora or Arch, whose -c shell runs a
# lone command in its own place, so that it dies of the signal itself, where
# dash would wait and absorb it; bash is bind-mounted over /bin/sh in a
# mount namespace of the case's own.
bash_as_sh=(unshare --mount sh -c 'mount --bind /bin/bash "$(readlink -f /bin/sh)" && exec "$@"' sh)
if [[ $("${bash_as_sh[@]}" /bin/sh -c 'echo "$BASH_VERSION"' 2>/dev/null) == [0-9]* ]]; then
    dies="perl -e '\$SIG{INT} = \"DEFAULT\"; kill INT => \$\$'"
    run_under "${bash_as_sh[@]}" bash -c "trap '' INT; \"\$@\"; echo \"went on past \$?\"" bash -- \
        "-c, bash as /bin/sh: SIGINT that the caller ignores stays ignored" 0 $'went on past 0\n' '' -- -c "$dies"
    run_under "${bash_as_sh[@]}" bash -c "$loop" bash -- "-c, bash as /bin/sh: SIGINT to the command ends the loop" \
        130 '' '' -- -c 'kill -INT $LOOP $$'
    crossed ', bash as /bin/sh' "${bash_as_sh[@]}"
else
    skip "-c, bash as /bin/sh" "no mount namespace here to make /bin/sh bash in"
fi
long=$(printf 'x%.0s' {1..300})
run "-c: a long command runs whole" 0 "$long"$'\n' '' -- -c "echo $long"
# A command that does not fit beside the environment: started with the
# largest environment that lets pickone itself start, under a stack limit of
# 256 KiB, where the system takes 128 KiB of words and environment, the
# shell's words are longer than pickone's, and the shell cannot start. The
# static build's system() (musl's) says why, and pickone says so; glibc's
# reports a shell that exited 127, as one that found no command does, and
# pickone, which cannot tell the two apart, is silent. The list has one
# entry, and so needs no clock; the name is short, so that pickone's own
# words are shorter than the shell's under an emulator too.
too_big() {
    # qemu-user's options, as the variables that say the same.
    local -a launch=(./p) settings=()
    local emulator=${wrapper[0]:-}
    case ${emulator##*/} in
    '') ;;
    qemu-*)
        local i
        for ((i = 1; i + 1 < ${#wrapper[@]}; i += 2)); do
            case ${wrapper[i]} in
            -cpu) settings+=("QEMU_CPU=${wrapper[i + 1]}") ;;
            -L) settings+=("QEMU_LD_PREFIX=${wrapper[i + 1]}") ;;
            -U) settings+=("QEMU_UNSET_ENV=${wrapper[i + 1]}") ;;
            *) fail "-c: a command too big for the system" "qemu's option ${wrapper[i]} has no variable here"; return ;;
            esac
        done
        launch=(env "${settings[@]}" "${wrapper[0]}" ./p)
        ;;
    *)
        skip "-c: a command too big for the system" "under ${emulator##*/}, whose own start-up adds to the words"
        return
        ;;
    esac
    ln -sf "$pickone" p
    { echo 1; printf 'echo ran #%s\n' "$(printf 'x%.0s' {1..117})"; } >big-command
    # attempt SIZE: pickone run with an environment of SIZE bytes more.
    attempt() {
        env -i BIG="$(head -c "$1" /dev/zero | tr '\0' x)" /bin/sh -c 'ulimit -s 256 && exec "$@"' sh \
            "${launch[@]}" -cf big-command >actual.out 2>actual.err
    }
    local low=0 high=131072 middle
    while ((high - low > 1)); do
        middle=$(((low + high) / 2))
        attempt "$middle"
        if (($? == 126)) && grep -q 'too long' actual.err; then high=$middle; else low=$middle; fi
    done
    attempt "$low"
    local status=$?
    if LC_ALL=C readelf -lW "$pickone" | grep -q INTERP; then
        printf '' >expected.out
        printf '' >expected.err
        compare "-c: a command too big for the system (glibc: as a shell that exited 127)" $status 0 \
            actual.out expected.out actual.err expected.err
    else
        printf '' >expected.out
        printf 'pickone: Command too long to run\n' >expected.err
        compare "-c: a command too big for the system (the static build)" $status 1 \
            actual.out expected.out actual.err expected.err
    fi
}
too_big

# The file form.
printf '3\necho red\necho green\necho blue\n' >commands
printf '10\na\nb\nc\n' >short
printf '1\nfirst\nsecond\n' >long
printf '' >empty
printf '%s\n' 40000 a >wraps
printf '%s\n' -4 a >negative
printf '%s\n' 0x10 a >hex
{ printf '12 entries\n'; printf '%s\n' a b c d e f g h i j k l; } >words
{ printf '3\n'; printf 'y%.0s' {1..200}; printf '\nz\n'; } >long-line
{ printf '5\n\x1A'; printf 'x%.0s' {1..63}; printf '\nb\nc\nd\ne\n'; } >ended
printf '%s\n' 9 a b c d e f g h i >nine
CLOCK=$clock_c run "count above the entries" 0 '' '' -- -f short
CLOCK=$clock_c run "count below the entries" 0 $'first\n' '' -- -f long
CLOCK=$clock_c run "count line with words after it" 0 $'i\n' '' -- -f words
run "empty file" 0 '' '' -- -f empty
run "count that wraps" 0 '' '' -- -f wraps
run "negative count" 0 '' '' -- -f negative
run "count 0x10" 0 '' '' -- -f hex
run "long line yields two entries" 0 "$(printf 'y%.0s' {1..127})"$'\n' '' -- -f long-line
CLOCK=$clock_b run "0x1A before a whole chunk" 0 '' '' -- -f ended
CLOCK=$clock_c run "count 9" 0 $'f\n' '' -- -f nine
run "-cf runs the entry" 0 $'red\n' '' -- -cf commands
run "-c -f with DOS line ends" 0 $'red\n' '' -- -c -f cmds.dos -c
run "operands after the first ignored" 0 $'red\n' '' -- -f list nosuch other
CLOCK='' REDIRECT='>&-' run "stdout closed, file form" 1 '' $'pickone: Cannot write to stdout\n' -- -f long

# The harness. With a /dev/shm of the run's own, no other process's clock
# files can meet this run's: it is there, mounted for this run alone.
# Without one, the shared memory of a clock that a process killed earlier
# left behind for the case's process id (without its semaphore, the pair
# libfaketime fails on) does not fail the case.
if ((${#fresh_clock[@]} == 0)); then
    check "the harness: a /dev/shm of the run's own" bash -c "[[ -e /dev/shm/.pickone-\$PICKONE_OWN_SHM ]] &&
        grep -q ' /dev/shm .* - tmpfs pickone-shm ' /proc/self/mountinfo"
else
    STALE_CLOCK=yes run "a stale shared clock of the case's process id" 0 $'red\n' '' -- red green blue
fi

finish
