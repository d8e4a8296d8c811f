#!/usr/bin/env bash
# Why: wine, on a shared and busy machine, fails now and then for reasons
# of the machine's, not the program's. Runs COMMAND, a Windows build's
# tests, as wine needs them:
# - with a /run/user of its own. Debian's wine puts a prefix's server
#   socket under /run/user/UID when that folder exists, and under /tmp
#   (named in the prefix) when it does not, and every wine process looks
#   again as it starts: a /run/user/UID made or removed while the tests run
#   (by a login, a logout, gpg) parts the processes started after it from
#   the fixture's server, so that a command run with -c writes nowhere and
#   that server outlives the tests. Here UID's folder is there from the
#   start, in a tmpfs of a mount namespace of its own, which nothing
#   outside can make or remove (as root; otherwise the session's
#   /run/user/UID, which lasts as long as the session).
# - with the address space laid out alike in every run (setarch -R): at
#   random, wine now and then finds the place it needs for the shared user
#   data taken ("failed to map the shared user data: c0000018"), and the
#   process ends with status 1 before the program starts.
#
#   wine-env.sh COMMAND...
set -euo pipefail
(($#)) || { echo "usage: wine-env.sh COMMAND..." >&2; exit 2; }
fixed=(setarch "$(uname -m)" -R)
if [[ $(id -u) != 0 ]]; then
    exec "${fixed[@]}" "$@"
fi
mkdir -p /run/user
exec "${fixed[@]}" unshare --mount --propagation private sh -c '
    mount -t tmpfs -o mode=0755,nosuid,nodev pickone-run-user /run/user &&
        mkdir -m 0700 /run/user/0 && exec "$@"' sh "$@"
