#!/usr/bin/env bash
# Why: some tests and builds need a Debian system other than this one.
# Makes a minimal Debian system for the tests and builds that need one, once:
# the first run makes it with debootstrap --variant=minbase (a system with
# PACKAGEs from a copy of its suite's, made once too) and installs
# PACKAGEs with apt-get (a package of another architecture, musl-dev:riscv64,
# adds that architecture first), or copies the one the cache holds, made
# the same day; later runs find ROOT made and keep it. Run as root. With
# --ubuntu, an Ubuntu release's system instead, from Ubuntu's archive (main
# and universe), checked with the keyring KEYRING.
#
#   debian-root.sh [--ubuntu KEYRING] SUITE ROOT [PACKAGE...]
set -u
usage="usage: debian-root.sh [--ubuntu KEYRING] SUITE ROOT [PACKAGE...]"
mirror=${PICKONE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
archive=() ubuntu=()
if [[ ${1:-} == --ubuntu ]]; then
    mirror=${PICKONE_UBUNTU_MIRROR:-http://archive.ubuntu.com/ubuntu}
    archive=("--keyring=${2:?$usage}" "--components=main,universe") ubuntu=("$1" "$2")
    shift 2
fi
suite=${1:?$usage}
root=${2:?$usage}
shift 2
# Every apt call in the system, the checks' own among them, waits for
# another's lock rather than fail: two runs may share the system.
lock_wait() { echo 'DPkg::Lock::Timeout "600";' >"$root/etc/apt/apt.conf.d/90pickone-lock-wait"; }
[[ ! -e $root/.made ]] || { lock_wait; exit 0; }

# The system is made once a day for each suite, archive and package list,
# in a cache outside any checkout (PICKONE_CACHE, /var/cache/pickone by
# default), and ROOT is a copy of it: the cache only ever holds what this
# would make. The day is the kernel's (its boot time and uptime), which a
# run's faked clock does not move. Entries of earlier days are removed.
cache=${PICKONE_CACHE:-/var/cache/pickone}/debian
now=$(($(awk '$1 == "btime" { print $2 }' /proc/stat) + $(cut -d. -f1 /proc/uptime)))
key=$({
    date -u -d "@$now" +%Y-%m-%d
    echo "$mirror ${archive[*]:-}"
    [[ ${#archive[@]} == 0 ]] || sha256sum <"${archive[0]#--keyring=}"
    printf '%s\n' "$@" | sort
} | sha256sum | cut -c1-16)
entry=$cache/$suite-$key
mkdir -p "$cache"
find "$cache" -mindepth 1 -maxdepth 1 ! -newermt "@$((now - 2 * 86400))" -exec rm -rf {} + 2>/dev/null
exec {cache_lock}>"$entry.lock"
flock "$cache_lock"
# Another run may have made ROOT while this one waited.
[[ ! -e $root/.made ]] || { lock_wait; exit 0; }
started=$SECONDS
if [[ ! -e $entry/.made ]]; then
    rm -rf "$entry"
    log=$entry.log
    if ((!$#)); then
        debootstrap --variant=minbase ${archive[@]+"${archive[@]}"} "$suite" "$entry" "$mirror" >"$log" 2>&1 ||
            { tail -n 20 "$log"; exit 1; }
    else
        # The packages go on a copy of the suite's minimal system, which is
        # cached in turn: one debootstrap a suite.
        "$0" ${ubuntu[@]+"${ubuntu[@]}"} "$suite" "$entry" >"$log" 2>&1 || { tail -n 20 "$log"; exit 1; }
        rm -f "$entry/.made"
        chroot "$entry" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
            sh -c 'for package; do case $package in *:*) dpkg --add-architecture "${package#*:}" ;; esac; done &&
                apt-get update -q &&
                apt-get install -y -q --no-install-recommends "$@" && apt-get clean' sh "$@" \
            >>"$log" 2>&1 || { tail -n 20 "$log"; exit 1; }
    fi
    touch "$entry/.made"
    made="made in $((SECONDS - started)) s"
else
    made="copied from $entry"
fi
# Whole or not at all: a run that finds ROOT finds it complete.
rm -rf "$root" "$root.copy"
mkdir -p "$(dirname "$root")"
cp -a --reflink=auto "$entry" "$root.copy"
mv "$root.copy" "$root"
exec {cache_lock}>&-
lock_wait
echo "$suite${*:+ with $*}: $made"
