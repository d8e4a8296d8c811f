#!/usr/bin/env bash
# pickone.exe under a wine that the frozen clock does not reach (wine32,
# whose time comes from its server): the cases whose output no clock can
# change, byte for byte, on the real clock.
#
#   windows-real-clock.sh PICKONE.EXE PREFIX WINE
set -u
usage_line='usage: windows-real-clock.sh PICKONE.EXE PREFIX WINE'
WINEPREFIX=$(realpath -m "${2:?$usage_line}")
wine=${3:?$usage_line}
export WINEPREFIX WINEDEBUG=-all
"$(dirname "${BASH_SOURCE[0]}")/wine-server.sh" start "$WINEPREFIX" "$wine" >/dev/null || exit 1
PICKONE_WRAPPER="timeout 60 $wine" PICKONE_LINE_END=$'\r\n'
# shellcheck source=tests/frozen.sh
source "$(dirname "${BASH_SOURCE[0]}")/frozen.sh"
trap '"$tests_dir/wine-server.sh" stop "$WINEPREFIX" "$wine" >/dev/null; rm -rf "$scratch"' EXIT
CLOCK=''

write_lists
printf '1\r\necho one\r\n' >one.dos
printf '1\r\n\0ab\0c\r\n\x1Anot read\n' >one-control
run "one operand" 0 $'only\n' '' -- only
run "no operand" 0 '' '' --
run "-h" 1 '' "$usage" -- -h
run "unknown option" 1 '' "Unknown option - x
$usage" -- -x a
run "missing file" 1 '' $'pickone: Cannot open nosuch\n' -- -f nosuch
run "directory" 1 '' $'pickone: Cannot open folder\n' -- -f folder
run "CR, NUL and 0x1A" 0 $'abc\n' '' -- -f one-control
run "-c runs an entry of a CR LF list through cmd.exe" 0 $'one\n' '' -- -cf one.dos
finish
