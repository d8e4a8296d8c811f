#!/usr/bin/env bash
# Why: another apt at work holds its locks, and apt-get gives up at once.
# apt-get ARGS, waiting up to 10 minutes for another apt's locks: dpkg's
# through DPkg::Lock::Timeout, and the package lists' lock, which that
# option does not cover and apt-get update takes, by running it again a
# second after it said no more than that the lock was held. Run as root.
#
#   apt-get.sh ARGS...
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
waited=0
while :; do
    apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    ((status != 0)) && grep -q '^E: Could not get lock /var/lib/apt/lists/lock' "$log" && ((waited < 600)) ||
        exit "$status"
    ((waited > 0)) || echo "apt-get.sh: another apt holds the package lists' lock: waiting for it"
    sleep 1
    waited=$((waited + 1))
done
