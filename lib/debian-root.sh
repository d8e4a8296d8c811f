#!/usr/bin/env bash
# Why: some tests and builds need a Debian system other than this one.
# Makes a minimal Debian system for the tests and builds that need one, once:
# the first run makes it with debootstrap --variant=minbase (a system with
# PACKAGEs from a copy of its suite's, made once too) and installs
# PACKAGEs with apt-get (a package of another architecture, musl-dev:riscv64,
# adds that architecture first), or copies the one the cache holds, made
# the same day by this very script; later runs find ROOT made and keep it.
# A system is used only as it was made: its packages those listed when it
# was, and their files as dpkg installed them; one that is not is made
# again. Run as root. With
# --ubuntu, an Ubuntu release's system instead, from Ubuntu's archive (main
# and universe), checked with the keyring KEYRING.
#
#   debian-root.sh [--ubuntu KEYRING] SUITE ROOT [PACKAGE...]
set -euo pipefail
usage="usage: debian-root.sh [--ubuntu KEYRING] SUITE ROOT [PACKAGE...]"
# Whatever fails ends it at once, named, and marks nothing made.
trap 'echo "debian-root.sh: ${suite:-the system}: line $LINENO failed, status $?" >&2' ERR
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
# shellcheck source=lib/layer.sh
source "$(dirname "${BASH_SOURCE[0]}")/layer.sh"
lock_wait() { echo 'DPkg::Lock::Timeout "600";' >"$root/etc/apt/apt.conf.d/90pickone-lock-wait"; }
# installed DIR: its installed packages and their versions, a line each.
installed() {
    dpkg-query --admindir="$1/var/lib/dpkg" -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\n' |
        sed -n 's/^ii //p' | sort
}
# sound DIR: a system as it was made: its packages those its .made lists,
# PACKAGEs among them, and each of their files as dpkg installed it.
sound() {
    local dir=$1 listed said package
    shift
    [[ -s $dir/.made ]] && listed=$(installed "$dir" 2>/dev/null) && [[ $listed == "$(<"$dir/.made")" ]] || return 1
    said=$(dpkg --root="$dir" --verify 2>&1) && [[ -z $said ]] || return 1
    for package in "$@"; do
        grep -q "^${package%%:*}\(:[a-z0-9]*\)\? " <<<"$listed" || return 1
    done
}
root_unsound=''
if [[ -e $root/.made ]]; then
    if sound "$root" "$@"; then lock_wait; exit 0; fi
    echo "debian-root.sh: $root is not as it was made: made again"
    root_unsound=yes
fi

# The system is made once a day for each suite, archive and package list,
# in a cache outside any checkout (PICKONE_CACHE, /var/cache/pickone by
# default), and ROOT is a copy of it: the cache only ever holds what this
# would make. The day is the kernel's (its boot time and uptime), which a
# run's faked clock does not move. Entries of earlier days are removed.
cache=${PICKONE_CACHE:-/var/cache/pickone}/debian
now=$(($(awk '$1 == "btime" { print $2 }' /proc/stat) + $(cut -d. -f1 /proc/uptime)))
key=$({
    date -u -d "@$now" +%Y-%m-%d
    sha256sum <"${BASH_SOURCE[0]}"  # the recipe
    echo "$mirror ${archive[*]:-}"
    [[ ${#archive[@]} == 0 ]] || sha256sum <"${archive[0]#--keyring=}"
    printf '%s\n' "$@" | sort
} | sha256sum | cut -c1-16)
entry=$cache/$suite-$key
mkdir -p "$cache"
find "$cache" -mindepth 1 -maxdepth 1 ! -newermt "@$((now - 2 * 86400))" -exec rm -rf {} + 2>/dev/null || true
exec {cache_lock}>"$entry.lock"
flock "$cache_lock"
# Another run may have made ROOT while this one waited.
[[ -n $root_unsound || ! -e $root/.made ]] || ! sound "$root" "$@" || { lock_wait; exit 0; }
# failed WHAT FOLDER [PART]: the end of WHAT's log, and the space left in
# the FOLDER it wrote to, which debootstrap and apt name only as a download
# that failed; then the PART made is removed, layer and all.
failed() {
    tail -n 20 "$log" 2>/dev/null || true
    echo "debian-root.sh: $1 failed; $(df -h --output=avail "$2" | tail -n 1 | tr -d ' ') left in $2" >&2
    [[ -z ${3:-} ]] || layer_remove "$3"
    exit 1
}
started=$SECONDS
if [[ -e $entry/.made ]] && ! sound "$entry" "$@"; then
    echo "debian-root.sh: $entry is not as it was made: made again"
    rm -rf "$entry"
fi
if [[ ! -e $entry/.made ]]; then
    rm -rf "$entry"
    log=$entry.log
    if ((!$#)); then
        debootstrap --variant=minbase ${archive[@]+"${archive[@]}"} "$suite" "$entry" "$mirror" >"$log" 2>&1 ||
            failed "debootstrap of $suite into $entry" "$cache"
    else
        # The packages go on a copy of the suite's minimal system, which is
        # cached in turn: one debootstrap a suite. A copy, never a layer,
        # which would go with the run.
        env -u PICKONE_OWN_SHM "$0" ${ubuntu[@]+"${ubuntu[@]}"} "$suite" "$entry" >"$log" 2>&1 ||
            failed "$suite's system in $entry" "$cache"
        rm -f "$entry/.made"
        chroot "$entry" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
            sh -c 'for package; do case $package in *:*) dpkg --add-architecture "${package#*:}" ;; esac; done &&
                apt-get update -q &&
                apt-get install -y -q --no-install-recommends "$@" && apt-get clean' sh "$@" \
            >>"$log" 2>&1 || failed "the install of $* in $entry" "$cache"
    fi
    # What it holds, which each use checks it against.
    installed "$entry" >"$entry/.made.new" && mv "$entry/.made.new" "$entry/.made" ||
        failed "the list of $entry's packages" "$cache"
    made="made in $((SECONDS - started)) s"
else
    made="from $entry"
fi
# ROOT shows the entry, under a layer of its own in a run's mount
# namespace, else as a copy (lib/layer.sh): nothing done in ROOT reaches
# the entry, and a run that finds ROOT finds it as the entry was. The log
# is what cp said, kept where the copy's disk cannot stop it.
log=$entry.copy.log
how=$(layer_over "$entry" "$root" 2>"$log") && sound "$root" "$@" || failed "$root from $entry" "$(dirname "$root")" "$root"
if [[ $how == layered ]]; then made+=", under a layer of its own"; else made+=", copied"; fi
exec {cache_lock}>&-
lock_wait
echo "$suite${*:+ with $*}: $made"
