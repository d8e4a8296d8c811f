#!/usr/bin/env bash
# End-to-end cases for pickone.exe under wine: the cases whose behaviour is
# the same on Windows, with CR LF line ends, and the ones that are Windows'
# own: wildcard expansion by the runtime, and -c through cmd.exe.
#
#   windows.sh PICKONE.EXE
wine=$(PATH=$PATH:/usr/lib/wine command -v wine64 || command -v wine || true)
[[ -n $wine ]] || { echo "windows.sh: wine64 is needed" >&2; exit 1; }
export WINEDEBUG=-all
# The prefix and its server come from the tests' fixture (wine-server.sh),
# started on the real clock: a wine that met a missing or stale prefix here,
# under the frozen clock, would set it up inside a case.
[[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] ||
    { echo "windows.sh: WINEPREFIX must name a prefix that wine-server.sh start has set up" >&2; exit 1; }

PICKONE_WRAPPER="timeout 60 $wine" PICKONE_LINE_END=$'\r\n'
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The command line, as on every platform.
run "no operand" 0 '' '' --
run "-h" 1 '' "$usage" -- -h
run "unknown option" 1 '' "Unknown option - x
$usage" -- -xc a
run "-- is an unknown option" 1 '' "Unknown option - -
$usage" -- --
run "lone - ends the options" 0 $'-c\n' '' -- - -c
run "first clock" 0 $'red\n' '' -- red green blue
CLOCK=$clock_b run "second clock" 0 $'d\n' '' -- a b c d e
CLOCK=$clock_c run "third clock" 0 $'g\n' '' -- a b c d e f g h i j
run "empty operand chosen" 0 '' '' -- ''
run "one line feed removed" 0 $'x\n\n' '' -- $'x\n\n'

# Wildcards: the runtime expands them before pickone sees its operands.
mkdir batches
touch batches/a.bat batches/b.bat batches/c.bat batches/notes.txt
# Directory order is the file system's, so the three clocks that choose
# indices 0, 1 and 2 of three must, together, choose each batch file once.
chosen=$(for clock in "$clock_a" '1991-03-15 09:30:46' "$clock_c"; do
    (cd batches && TZ=UTC0 FAKETIME=$clock LD_PRELOAD=$faketime_library timeout 60 "$wine" "$pickone" '*.bat')
done | tr -d '\r' | sort | tr '\n' ' ')
if [[ $chosen == "a.bat b.bat c.bat " ]]; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL: *.bat chooses among the three batch files: got '$chosen'"
fi
cd batches || exit 1
run "a pattern that names one file" 0 $'notes.txt\n' '' -- '*.txt'
run "-f takes a pattern too" 1 '' $'pickone: Cannot open *.zzz\n' -- -f '*.zzz'
cd .. || exit 1

# Running the choice through cmd.exe.
write_lists
run "-c runs echo" 0 $'hello world\n' '' -- -c 'echo hello world'
run "-c: a failing command leaves status 0" 0 '' '' -- -c 'exit 3'
run "-c -f on a CR LF list of commands" 0 $'red\n' '' -- -c -f commands.dos

# The file form, in binary mode whatever the runtime's text handling does.
mkdir folder
run "example list" 0 $'red\n' '' -- -f list
run "DOS line ends" 0 $'red\n' '' -- -f list.dos
run "CR, NUL and 0x1A" 0 $'abc\n' '' -- -f control
run "missing file" 1 '' $'pickone: Cannot open nosuch\n' -- -f nosuch
run "directory" 1 '' $'pickone: Cannot open folder\n' -- -f folder
REDIRECT='>/dev/full' run "stdout is full" 1 '' $'pickone: Cannot write to stdout\n' -- a

finish
