#!/usr/bin/env bash
# Why: pickone.exe must behave as the Linux builds do, and as Windows expects.
# End-to-end cases for pickone.exe under wine: the cases whose behaviour is
# the same on Windows, with CR LF line ends, and the ones that are Windows'
# own: wildcard expansion by the runtime, and -c through cmd.exe, under the
# wine PICKONE_WINE names. Where that wine is one libfaketime does not
# reach (32-bit wine), PICKONE_WINE_CLOCK_CC names the compiler that builds
# its frozen clock from wine32-clock.c here.
#
#   windows.sh PICKONE.EXE
wine=${PICKONE_WINE:-$(PATH=$PATH:/usr/lib/wine command -v wine64 || command -v wine || true)}
[[ -n $wine ]] || { echo "windows.sh: wine64 is needed" >&2; exit 1; }
# Wine's own errors, and nothing else of its, go to standard error: they are
# kept apart from pickone's, which the cases compare, and shown with a
# failed case.
export WINEDEBUG=-all,err+all
# Wine turns a wait on an object with a timeout into a deadline on the
# caller's monotonic clock, which the wineserver, on the real clock, waits
# for: on libfaketime's frozen monotonic clock, 21 years ahead of the
# server's, such a wait in a case's wine processes would never time out.
# Only the time of day is frozen.
export FAKETIME_DONT_FAKE_MONOTONIC=1
# The prefix and its server come from the tests' fixture (wine-server.sh),
# started on the real clock: a wine that met a missing or stale prefix here,
# under the frozen clock, would set it up inside a case.
[[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] ||
    { echo "windows.sh: WINEPREFIX must name a prefix that wine-server.sh start has set up" >&2; exit 1; }

PICKONE_WRAPPER=$wine PICKONE_LINE_END=$'\r\n'
# shellcheck source=tests/frozen.sh
source "$(dirname "${BASH_SOURCE[0]}")/frozen.sh"
if [[ -n ${PICKONE_WINE_CLOCK_CC:-} ]]; then
    # libfaketime does not reach wine's 32-bit side, which reads the clock
    # through glibc's 64-bit entry points: the clock there is this one's.
    "$PICKONE_WINE_CLOCK_CC" -shared -fPIC -O2 -D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64 -o wine32-clock.so \
        "$tests_dir/wine32-clock.c" || { echo "windows.sh: wine32-clock.so cannot be built" >&2; exit 1; }
    wrapper=(env LD_PRELOAD="$scratch/wine32-clock.so" "$wine")
fi

wine_lines='^([0-9a-f]{4,}:)?err:'
eval "harness_$(declare -f compare)"
compare() {
    grep -E "$wine_lines" "$6" >"$scratch/wine.err"
    grep -vE "$wine_lines" "$6" >"$scratch/pickone.err"
    mv "$scratch/pickone.err" "$6"
    local failed_before=$failed
    harness_compare "$@"
    ((failed == failed_before)) || [[ ! -s $scratch/wine.err ]] || sed 's/^/  wine: /' "$scratch/wine.err"
}

# The cases of every platform.
write_lists
shared_cases run_line

# The command line.
CLOCK=$clock_b run "second clock" 0 $'d\n' '' -- a b c d e
CLOCK=$clock_c run "third clock" 0 $'g\n' '' -- a b c d e f g h i j
ZONE=EST5 CLOCK=669047446 FAKETIME_FMT=%s run "TZ applies" 0 $'green\n' '' -- red green blue
# Past 2038, where a 32-bit time_t ends, up to the packed clock's last year.
CLOCK='2038-01-19 03:14:08' run "2038, a second past 32 bits" 0 $'f\n' '' -- a b c d e f g h i j
CLOCK='2040-06-15 12:34:56' run "2040" 0 $'e\n' '' -- a b c d e f g h i j
CLOCK='2107-12-31 23:59:58' run "2107" 0 $'g\n' '' -- a b c d e f g h i j
run "empty operand chosen" 0 '' '' -- ''
run "one line feed removed" 0 $'x\n\n' '' -- $'x\n\n'

# Wildcards: the runtime expands them before pickone sees its operands.
mkdir batches
touch batches/a.bat batches/b.bat batches/c.bat batches/notes.txt
# Directory order is the file system's, so the three clocks that choose
# indices 0, 1 and 2 of three must, together, choose each batch file once.
chosen=$(for clock in "$clock_a" '1991-03-15 09:30:46' "$clock_c"; do
    (cd batches && timeout "$hang_seconds" "${fresh_clock[@]}" env TZ=UTC0 FAKETIME="$clock" LD_PRELOAD="$faketime_library" \
        "${wrapper[@]}" "$pickone" '*.bat')
done | tr -d '\r' | sort | tr '\n' ' ')
check "*.bat chooses among the three batch files: got '$chosen'" test "$chosen" == "a.bat b.bat c.bat "
cd batches || exit 1
run "a pattern that names one file" 0 $'notes.txt\n' '' -- '*.txt'
run "-f takes a pattern too" 1 '' $'pickone: Cannot open *.zzz\n' -- -f '*.zzz'
cd .. || exit 1

# Running the choice through cmd.exe.
run "-c runs echo" 0 $'hello world\n' '' -- -c 'echo hello world'
run "-c: a failing command leaves status 0" 0 '' '' -- -c 'exit 3'

# The file form: the shared cases above read it in binary mode, whatever
# the runtime's text handling does.
REDIRECT='>/dev/full' run "stdout is full" 1 '' $'pickone: Cannot write to stdout\n' -- a

finish
