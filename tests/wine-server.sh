#!/usr/bin/env bash
# Why: wine's start-up, and a server it leaves behind, must not be a test's.
# The Windows tests' wine: a prefix of the build's own and a persistent
# server with wine's services, started before the tests and stopped after.
# A new prefix is a copy of a fresh one this wine made before, kept in a
# cache outside the checkout (PICKONE_CACHE, /var/cache/pickone by default,
# its wine folder) by the loader, its version and this script: making a
# prefix is most of wine's start.
#
#   wine-server.sh start|stop PREFIX [WINE]
#
# Both run on the real clock with no descriptor of the caller's: the server
# and the services outlive the command that starts them, and whatever they
# hold open the test runner would wait on. A prefix created or updated under
# a frozen clock would record a fake time and be updated again later, inside
# some test.
set -euo pipefail
action=${1:?usage: wine-server.sh start|stop PREFIX}
export WINEPREFIX=${2:?usage: wine-server.sh start|stop PREFIX}
export WINEDEBUG=-all
unset FAKETIME LD_PRELOAD
wine=${3:-$(PATH=$PATH:/usr/lib/wine command -v wine64 || command -v wine || true)}
[[ -n $wine ]] || { echo "wine-server.sh: wine64 is needed" >&2; exit 1; }
# shellcheck source=lib/layer.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/layer.sh"
wineserver=$(dirname "$wine")/wineserver
[[ -x $wineserver ]] || wineserver=wineserver

# The processes of this prefix: wine's programs (the server, the loader and
# what it runs), whose environment names it.
wine_dirs=("$(dirname "$(realpath "$wine")")/" "$(dirname "$(realpath "$(command -v "$wineserver")")")/")
prefix_processes() {
    local environ pid program
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/} pid=${pid%/environ}
        program=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        [[ $program == "${wine_dirs[0]}"* || $program == "${wine_dirs[1]}"* ]] || continue
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
    return 0
}

case $action in
start)
    # Wine's own messages go to a log beside the prefix: a file, which no
    # one waits on, unlike the runner's pipe.
    log=$WINEPREFIX.log
    : >"$log"
    mkdir -p "$WINEPREFIX"
    if [[ ! -s $WINEPREFIX/system.reg ]]; then
        cache=${PICKONE_CACHE:-/var/cache/pickone}/wine
        entry=$cache/$({ realpath "$wine"; "$wine" --version; sha256sum <"$0"; } | sha256sum | cut -c1-16)
        mkdir -p "$cache"
        # Each file's path, type, size and mode: an entry is used only as it
        # was made, and one not used for 30 days is removed.
        listing() {
            (cd "$1" && find . -path ./.made -prune -o -type d -printf '%P d %m\n' -o -printf '%P %y %s %m\n' |
                LC_ALL=C sort)
        }
        kept() { [[ -s $1/.made && $(listing "$1") == "$(<"$1/.made")" ]]; }
        find "$cache" -mindepth 1 -maxdepth 1 ! -name "${entry##*/}*" -mtime +30 -exec rm -rf {} + 2>/dev/null || true
        exec {lock}>"$entry.lock"
        flock "$lock"
        if ! kept "$entry"; then
            [[ ! -e $entry ]] || echo "wine-server.sh: $entry is not as it was made: made again"
            rm -rf "$entry" "$entry.new"
            # Made whole, its server gone, before it is kept.
            if WINEPREFIX=$entry.new timeout 300 "$wine" wineboot --init </dev/null >>"$log" 2>&1 &&
                WINEPREFIX=$entry.new timeout 60 "$wineserver" -w </dev/null >>"$log" 2>&1 &&
                listing "$entry.new" >"$entry.new/.made"; then
                mv "$entry.new" "$entry"
            fi
            rm -rf "$entry.new"
        fi
        [[ ! -d $entry ]] || touch "$entry"  # used
        exec {lock}>&-
        # A prefix without its registry is begun again: the entry under a
        # layer of the prefix's own in the tests' mount namespace, or a copy
        # (lib/layer.sh), which must hold what the entry does.
        if kept "$entry"; then
            layer_over "$entry" "$WINEPREFIX" >/dev/null && [[ $(listing "$WINEPREFIX") == "$(<"$entry/.made")" ]] ||
                { echo "wine-server.sh: $WINEPREFIX: $entry could not be laid under it, nor copied" >&2; exit 1; }
            rm -f "$WINEPREFIX/.made"
        fi
    fi
    "$wineserver" -p </dev/null >>"$log" 2>&1
    # Creates or updates the prefix and brings the services up.
    if timeout 300 "$wine" wineboot --init </dev/null >>"$log" 2>&1 &&
        timeout 120 "$wine" cmd /c exit </dev/null >>"$log" 2>&1; then
        echo "wine is up in $WINEPREFIX"
        exit 0
    fi
    echo "wine-server.sh: wine could not set up $WINEPREFIX; its log ends:" >&2
    tail -n 20 "$log" >&2
    exit 1
    ;;
stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    # -k asks; wait until the server has gone, so that nothing outlives ctest.
    timeout 60 "$wineserver" -w </dev/null >/dev/null 2>&1 || true
    # Its clients end as it goes, each in its own time: a while for them.
    # A process of the prefix left after that would outlive the tests, and
    # hold what the next run of them needs: name it, end it, and fail.
    for _ in {1..100}; do
        [[ -n $(prefix_processes) ]] || break
        sleep 0.1
    done
    mapfile -t left < <(prefix_processes)
    if ((${#left[@]})); then
        echo "wine-server.sh: ${#left[@]} process(es) of $WINEPREFIX outlived its server:" >&2
        ps -o pid=,args= -p "$(IFS=,; echo "${left[*]}")" >&2 || true
        kill -KILL "${left[@]}" 2>/dev/null || true
        exit 1
    fi
    # The prefix's layer over the cache's goes with the tests.
    ! mountpoint -q "$WINEPREFIX" || layer_remove "$WINEPREFIX"
    echo "wine is down, and no process of $WINEPREFIX is left"
    ;;
*)
    echo "usage: wine-server.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
