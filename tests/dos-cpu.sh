#!/usr/bin/env bash
# Why: a DOS machine older than a 386 must get a message, not a hang.
# PICKONE.COM on the processors of DOS's machines, in DOSBox-X: on an 8086
# (or 8088, 80186) and a 286 it must refuse with its message and status 1,
# leaving DOS to run the next command; on a 386 it must run. DOSBox-X comes
# from Debian 13, in a minimal system of its own kept in CHROOTS.
#
#   dos-cpu.sh PICKONE.COM RUNTEST.COM CHROOTS
#
# On an 8086 or a 286, COMMAND.COM starts it, and cannot redirect standard
# error: CTTY hands the console to COM1, which DOSBox-X writes to a file.
# Its last byte stays in the port when DOSBox-X quits, so a pad line follows
# each case's output. On a 386 or 486, RUNTEST.COM (tests/dos) starts it, as
# a real DOS does, with FLAGS bits 12-15 clear, where DOSBox-X leaves them
# set: only then must the check set them itself. (RUNTEST.COM needs a 386.)
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage_line='usage: dos-cpu.sh PICKONE.COM RUNTEST.COM CHROOTS'
pickone=$(realpath "${1:?$usage_line}")
runtest=$(realpath "${2:?$usage_line}")
root=${3:?$usage_line}/trixie-dosbox-x
# shellcheck source=tests/lib.sh
source "$tests_dir/lib.sh"
"$tests_dir/../lib/debian-root.sh" trixie "$root" dosbox-x || exit 1

drive=$(mktemp -d "$root/tmp/dos-cpu.XXXXXX")
trap 'rm -rf "$drive"' EXIT
cp "$pickone" "$drive/PICKONE.COM"
cp "$runtest" "$drive/RUNTEST.COM"
printf '=\r\n' >"$drive/PAD.TXT"
# %ERRORLEVEL% does not expand here, and a line's redirection is made
# whether its IF holds or not: the status is what STATUS.TXT holds.
printf '@echo off\r\nCTTY COM1\r\nPICKONE only > OUT.TXT\r\nIF ERRORLEVEL 1 ECHO 1> STATUS.TXT\r\nCTTY CON\r\n%s\r\n' \
    'TYPE PAD.TXT > COM1' >"$drive/DIRECT.BAT"
printf '@echo off\r\nRUNTEST CASE \\PICKONE.COM only\r\n' >"$drive/RUNTEST.BAT"
refused=$'pickone: Needs a 386 or later\r\n'

# cpu CPUTYPE NAME STATUS STDOUT STDERR: one DOSBox-X, bounded (tests/lib.sh):
# a processor that runs astray never quits.
cpu() {
    local inside=/tmp/${drive##*/} batch=DIRECT
    [[ $1 == 8086 || $1 == 286 ]] || batch=RUNTEST
    rm -f "$drive"/OUT.TXT "$drive"/STATUS.TXT "$drive"/ERR.TXT "$drive"/CASE.*
    cat >"$drive/dosbox-x.conf" <<CONF
[sdl]
output=surface
[dosbox]
quit warning=false
[cpu]
cputype=$1
core=normal
[mixer]
nosound=true
[serial]
serial1=file file:$inside/ERR.TXT
[autoexec]
mount c $inside
c:
$batch.BAT
CONF
    timeout -s KILL "$hang_seconds" chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp SDL_VIDEODRIVER=dummy \
        SDL_AUDIODRIVER=dummy dosbox-x -silent -fastlaunch -exit -conf "$inside/dosbox-x.conf" >"$drive/dosbox-x.log" 2>&1
    local ended=$?
    if ((ended != 0)); then
        fail "$2 (cputype=$1)" "DOSBox-X ended with status $ended: the processor ran astray"
        return
    fi
    printf '%s' "$4" >"$drive/expected.out"
    if [[ $batch == DIRECT ]]; then
        printf '%s=\r' "$5" >"$drive/expected.err"
        local status=0
        [[ ! -s $drive/STATUS.TXT ]] || status=1
        compare "$2 (cputype=$1)" "$status" "$3" "$drive/OUT.TXT" "$drive/expected.out" "$drive/ERR.TXT" \
            "$drive/expected.err"
    else
        printf '%s' "$5" >"$drive/expected.err"
        compare "$2 (cputype=$1, started with FLAGS bits 12-15 clear)" "$(cat "$drive/CASE.ST" 2>/dev/null)" "$3" \
            "$drive/CASE.OUT" "$drive/expected.out" "$drive/CASE.ERR" "$drive/expected.err"
    fi
}
cpu 8086 "an 8086 or 8088 is refused, and DOS runs on" 1 '' "$refused"
cpu 286 "a 286 is refused, and DOS runs on" 1 '' "$refused"
cpu 386 "a 386 runs it" 0 $'only\r\n' ''
cpu 486 "a 486 runs it" 0 $'only\r\n' ''
finish
