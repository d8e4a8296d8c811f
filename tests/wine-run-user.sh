#!/usr/bin/env bash
# Why: Debian's wine puts a prefix's server socket under /run/user/UID when
# that folder exists, and under /tmp (named in the prefix) when it does not,
# and every wine process looks again as it starts. A /run/user/UID made or
# removed while the tests run (by a login, a logout, gpg) parts the
# processes started after it from the server the tests' fixture started:
# they start a server of their own, a command run with -c writes nowhere,
# and the first server outlives the tests.
# Runs COMMAND with a /run/user of its own, UID's folder in it from the
# start, which nothing outside can make or remove: as root, in a mount
# namespace of its own. Otherwise COMMAND runs as it is, on the session's
# /run/user/UID, which lasts as long as the session.
#
#   wine-run-user.sh COMMAND...
set -euo pipefail
(($#)) || { echo "usage: wine-run-user.sh COMMAND..." >&2; exit 2; }
if [[ $(id -u) != 0 ]]; then
    exec "$@"
fi
mkdir -p /run/user
exec unshare --mount --propagation private sh -c '
    mount -t tmpfs -o mode=0755,nosuid,nodev pickone-run-user /run/user &&
        mkdir -m 0700 /run/user/0 && exec "$@"' sh "$@"
