# shellcheck shell=bash disable=SC2034 # faketime_library and fresh_clock are for the scripts that source it
# Why: every clock-dependent case needs the same libfaketime, found once.
# Sourced by whatever runs pickone under a frozen clock: sets
# faketime_library to libfaketime itself, not its wrapper (the wrapper holds
# a descriptor of its own open, which would stand in for a closed standard
# output, and leaves semaphores behind), and keeps file times real.
faketime_library=
# The host's own first: a machine may hold another architecture's too.
for candidate in "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)/faketime/libfaketime.so.1" \
    /usr/lib/*/faketime/libfaketime.so.1 /usr/local/lib/faketime/libfaketime.so.1; do
    [[ -e $candidate ]] && faketime_library=$candidate && break
done
[[ -n $faketime_library ]] || { echo "${0##*/}: libfaketime is needed (apt-get install faketime)" >&2; exit 1; }
# A /dev/shm of the run's own, where libfaketime's shared clocks of other
# processes cannot meet ours (lib/own-shm.sh): the script that sourced this
# is run again in one. Where none can be made, fresh_clock COMMAND... runs
# COMMAND in a process that first removes the files a process killed
# earlier may have left for its id, which narrows the race but cannot
# close it (nor remove another user's).
# shellcheck source=lib/own-shm.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/own-shm.sh"
if own_shm "$BASH" "$0" "$@"; then
    fresh_clock=()
else
    fresh_clock=(sh -c 'rm -f "/dev/shm/faketime_shm_$$" "/dev/shm/sem.faketime_sem_$$" 2>/dev/null; exec "$@"' sh)
fi
# File times stay real under the frozen clock (NO_FAKE_STAT): pickone reads
# none, and a wine that saw fake ones would update its prefix inside a case.
export NO_FAKE_STAT=1
if [[ $("${fresh_clock[@]}" env FAKETIME='1991-03-15 14:30:46' LD_PRELOAD="$faketime_library" date -r / +%s) == 669047446 ]]; then
    echo "${0##*/}: $faketime_library fakes file times despite NO_FAKE_STAT=1" >&2
    exit 1
fi
