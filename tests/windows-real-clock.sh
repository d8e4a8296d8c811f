#!/usr/bin/env bash
# pickone.exe under a wine that the frozen clock does not reach (wine32,
# whose time comes from its server): the cases whose output no clock can
# change, byte for byte, on the real clock.
#
#   windows-real-clock.sh PICKONE.EXE PREFIX WINE
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exe=$(realpath "${1:?usage: windows-real-clock.sh PICKONE.EXE PREFIX WINE}")
WINEPREFIX=$(realpath -m "${2:?usage: windows-real-clock.sh PICKONE.EXE PREFIX WINE}")
export WINEPREFIX WINEDEBUG=-all
wine=${3:?usage: windows-real-clock.sh PICKONE.EXE PREFIX WINE}
# shellcheck source=tests/lib.sh
source "$tests_dir/lib.sh"
"$tests_dir/wine-server.sh" start "$WINEPREFIX" "$wine" >/dev/null || exit 1
scratch=$(mktemp -d)
trap '"$tests_dir/wine-server.sh" stop "$WINEPREFIX" "$wine" >/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
write_lists
printf '1\r\necho one\r\n' >one.dos
printf '1\r\n\0ab\0c\r\n\x1Anot read\n' >one-control

case_() { # NAME STATUS STDOUT STDERR ARGS...
    local name=$1 status=$2
    printf '%s' "${3//$'\n'/$'\r\n'}" >expected.out
    printf '%s' "${4//$'\n'/$'\r\n'}" >expected.err
    shift 4
    timeout 60 "$wine" "$exe" "$@" </dev/null >actual.out 2>actual.err
    compare "$name" "$?" "$status" actual.out expected.out actual.err expected.err
}
case_ "one operand" 0 $'only\n' '' only
case_ "no operand" 0 '' ''
case_ "-h" 1 '' "$usage" -h
case_ "unknown option" 1 '' "Unknown option - x
$usage" -x a
case_ "missing file" 1 '' $'pickone: Cannot open nosuch\n' -f nosuch
case_ "directory" 1 '' $'pickone: Cannot open folder\n' -f folder
case_ "CR, NUL and 0x1A" 0 $'abc\n' '' -f one-control
case_ "-c runs an entry of a CR LF list through cmd.exe" 0 $'one\n' '' -cf one.dos
finish
