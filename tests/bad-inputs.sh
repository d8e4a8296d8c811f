#!/usr/bin/env bash
# Why: scripts hand pickone what they should not, and it must never crash or lie.
# Inputs a script may hand pickone by mistake, or on purpose: each must end
# in the exact output, message and status below, never in a crash, a hang or
# a success claimed after a failure.
#
#   bad-inputs.sh PICKONE
# shellcheck source=tests/frozen.sh
source "$(dirname "${BASH_SOURCE[0]}")/frozen.sh"

# Output that cannot be written.
REDIRECT='>/dev/full' run "stdout is full" 1 '' $'pickone: Cannot write to stdout\n' -- a
REDIRECT='>/dev/full' run "stdout is full, file form" 1 '' $'pickone: Cannot write to stdout\n' -- -f <(printf '1\nx\n')
CLOCK='' REDIRECT='>&-' run "stdout is closed" 1 '' $'pickone: Cannot write to stdout\n' -- a
CLOCK='' REDIRECT='>&-' run "stdout is closed, nothing to write" 0 '' '' -- ''
printf '1\nonly\n' >one
CLOCK='' REDIRECT='>&-' run "stdout is closed, file form" 1 '' $'pickone: Cannot write to stdout\n' -- -f one
REDIRECT='>/dev/full' run "stdout is full, -c" 0 '' '' -- -c true
# With SIGCHLD ignored the command's status is lost to the system, which
# reports it; neither is pickone's to report.
run_under env --ignore-signal=CHLD -- "-c with SIGCHLD ignored" 0 '' '' -- -c true
# Longer than standard output's buffer: written at once, not at the flush.
long_choice=$(printf 'w%.0s' {1..5000})
REDIRECT='>/dev/full' run "stdout is full, a long choice" 1 '' $'pickone: Cannot write to stdout\n' -- "$long_choice"
CLOCK='' REDIRECT='>&-' run "stdout is closed, a long choice" 1 '' $'pickone: Cannot write to stdout\n' -- "$long_choice"

# Lists that cannot be opened or read.
mkdir folder
run "empty name" 1 '' $'pickone: Cannot open \n' -- -f ''
run "directory with -c" 1 '' $'pickone: Cannot open folder\n' -- -cf folder
run "read error" 1 '' $'pickone: Cannot read /proc/self/mem\n' -- -f /proc/self/mem
printf '1\nsecret\n' >unreadable
chmod 000 unreadable
# Read, never written: a list of mode 0444 opens, for a user as for root.
printf '1\nread\n' >read-only
chmod 444 read-only
if [[ $(id -u) != 0 ]]; then
    run "no read permission" 1 '' $'pickone: Cannot open unreadable\n' -- -f unreadable
    run "no write permission" 0 $'read\n' '' -- -f read-only
elif command -v setpriv >/dev/null; then
    # From a checkout nobody cannot reach (in a home of mode 700), nobody
    # runs a copy of the executable, here.
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups) reachable=$pickone
    "${as_nobody[@]}" test -x "$reachable" || { cp "$pickone" pickone-copy && reachable=$scratch/pickone-copy; }
    if "${as_nobody[@]}" test -x "$reachable"; then
        pickone=$reachable CLOCK='' AS=65534 run "no read permission" 1 '' $'pickone: Cannot open unreadable\n' -- -f unreadable
        pickone=$reachable CLOCK='' AS=65534 run "no write permission, as nobody" 0 $'read\n' '' -- -f read-only
    else
        skip "no read permission" "root reads every file, and nobody cannot run $pickone, nor a copy of it here"
    fi
else
    skip "no read permission" "root reads every file, and setpriv is not here to run pickone as nobody"
fi

# Lists that are not plain files.
CLOCK='' REDIRECT='<&-' run "standard input closed: the list opens as descriptor 0" 0 $'only\n' '' -- -f one
# A terminal: the first end of file (^D) ends the list; what is typed after
# it is not read.
CLOCK='' run_under python3 "$tests_dir/on-terminal.py" $'1\n\x04hello\n\x04' -- \
    "a terminal: the first end of file ends the list" 0 '' '' -- -f /dev/stdin
# The count line itself ended by an end of file: the list is over there.
CLOCK='' run_under python3 "$tests_dir/on-terminal.py" $'1\x04\x04hello\n\x04' -- \
    "a terminal: an end of file ends the count line and the list" 0 '' '' -- -f /dev/stdin
run "list through a pipe" 0 $'x\n' '' -- -f <(printf '2\nx\ny\n')
mkfifo fifo
# Bounded, as a run is (tests/lib.sh).
timeout "$hang_seconds" sh -c "printf '3\nred\ngreen\nblue\n' >fifo" &
run "named pipe" 0 $'red\n' '' -- -f fifo
# A run that never opened the pipe leaves the writer waiting to open it: a
# reader of our own (read-write, which opens at once) releases it.
exec 3<>fifo 3<&-
wait
run "/dev/null" 0 '' '' -- -f /dev/null
# Past 2 GiB, a list opens on 32-bit targets too; sparse, so it costs nothing.
printf '1\nfirst\n' >huge
truncate -s 3G huge
run "a list of 3 GiB" 0 $'first\n' '' -- -f huge
if [[ -z ${PICKONE_WRAPPER:-} ]]; then
    # In a tmpfs, where a hole reads as the zero page: on a disk, the kernel
    # would first fill its page cache with the 2 GiB, seconds of its time.
    sparse=$(mktemp /dev/shm/pickone-sparse.XXXXXX 2>/dev/null) || sparse=$scratch/sparse
    truncate -s 2G "$sparse"
    # One read of the 2 GiB, its peak memory measured on the way.
    [[ ! -x /usr/bin/time ]] || wrapper=(/usr/bin/time -f %M -o peak)
    run "2 GiB of NULs" 0 '' '' -- -f "$sparse"
    rm -f "$sparse"
    # shellcheck disable=SC2034 # read by run(), in lib.sh
    wrapper=()
    if [[ -s peak ]]; then
        peak=$(tail -n 1 peak)
        if ((peak < 16384)); then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: 2 GiB of NULs took $peak KiB"; fi
    fi
else
    truncate -s 64M sparse  # the same path, at a size a checker's pace allows
    run "64 MiB of NULs" 0 '' '' -- -f sparse
fi

# Garbage. The bytes come from a fixed linear congruential sequence, the same
# on every machine.
garbage() { # COUNT SEED [EXCLUDED-BYTES]: COUNT bytes
    perl -e 'my ($n, $x, $skip) = @ARGV; my %skip = map { $_ => 1 } split /,/, $skip // "";
             while ($n > 0) { $x = ($x * 1103515245 + 12345) % 2147483648; my $b = ($x >> 16) & 255;
             next if $skip{$b}; print chr $b; $n-- }' "$@"
}
{ printf '\377'; garbage 100000 1; } >garbage
run "binary garbage" 0 '' '' -- -f garbage
{ printf '3\n'; garbage 1000 2 0,10,13,26; } >long-garbage
run "garbage in one long line" 0 "$(head -c 129 long-garbage | tail -c 127)"$'\n' '' -- -f long-garbage
{ printf '3\n'; garbage 300000 3 26; } >mixed-garbage
run "garbage lines" 0 "$(tail -n +2 mixed-garbage | tr -d '\r\0' | head -n 1 | head -c 127 | tr -d '\n')"$'\n' '' -- -f mixed-garbage
run "garbage operand" 0 "$(garbage 50 4 0)"$'\n' '' -- "$(garbage 50 4 0)"

# Names and operands no one types.
odd=$'a b\nc\e[31m'
run "odd name, missing" 1 '' "pickone: Cannot open $odd"$'\n' -- -f "$odd"
printf '1\nfound\n' >"$odd"
run "odd name, present" 0 $'found\n' '' -- -f "$odd"
# Names longer than any the system opens. The message goes out in one write,
# so that two runs' messages never interleave, while it fits the message
# buffer: 4177 characters is the longest name that does; past it, whole, a
# piece at a time. Standard error is a socket that keeps each write apart,
# and the writes are counted on standard output.
counted=(perl -MSocket -e 'socketpair my $got, my $sent, AF_UNIX, SOCK_SEQPACKET, 0 or die "socketpair: $!";
    my $pid = fork // die; if (!$pid) { close $got; open STDERR, ">&", $sent or die; exec @ARGV or die }
    close $sent; my ($writes, $bytes) = (0); while (defined recv($got, $bytes, 1 << 16, 0) && length $bytes) {
    $writes++; print STDERR $bytes } waitpid $pid, 0; print "$writes\n"; exit($? & 127 ? 128 + ($? & 127) : $? >> 8)')
for long_name in 1000:1 4177:1 4178:4 4190:4 4199:4 4300:4; do
    name=$(printf 'n%.0s' $(seq "${long_name%:*}"))
    run_under "${counted[@]}" -- "a missing name of ${long_name%:*} characters" 1 "${long_name#*:}"$'\n' \
        "pickone: Cannot open $name"$'\n' -- -f "$name"
done
mapfile -t many < <(seq 100000)
run "100000 operands" 0 $'1357\n' '' -- "${many[@]}"
big=$(head -c 100000 /dev/zero | tr '\0' 'x')
run "a 100 kB operand" 0 "$big"$'\n' '' -- "$big"
run "count of many digits" 0 '' '' -- -f <(printf '%s\n' 99999999999999999999 a)

finish
