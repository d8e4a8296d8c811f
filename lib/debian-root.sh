#!/usr/bin/env bash
# Why: some tests and builds need a Debian system other than this one.
# Makes a minimal Debian system for the tests and builds that need one, once:
# the first run makes it with debootstrap --variant=minbase and installs
# PACKAGEs with apt-get (a package of another architecture, musl-dev:riscv64,
# adds that architecture first); later runs find it made and keep it. Run as
# root. With --ubuntu, an Ubuntu release's system instead, from Ubuntu's
# archive (main and universe), checked with the keyring KEYRING.
#
#   debian-root.sh [--ubuntu KEYRING] SUITE ROOT [PACKAGE...]
set -u
usage="usage: debian-root.sh [--ubuntu KEYRING] SUITE ROOT [PACKAGE...]"
mirror=${PICKONE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
archive=()
if [[ ${1:-} == --ubuntu ]]; then
    mirror=${PICKONE_UBUNTU_MIRROR:-http://archive.ubuntu.com/ubuntu}
    archive=("--keyring=${2:?$usage}" "--components=main,universe")
    shift 2
fi
suite=${1:?$usage}
root=${2:?$usage}
shift 2
# Every apt call in the system, the checks' own among them, waits for
# another's lock rather than fail: two runs may share the system.
lock_wait() { echo 'DPkg::Lock::Timeout "600";' >"$root/etc/apt/apt.conf.d/90pickone-lock-wait"; }
[[ ! -e $root/.made ]] || { lock_wait; exit 0; }
rm -rf "$root"
mkdir -p "$(dirname "$root")"
started=$SECONDS
log=$root.log
debootstrap --variant=minbase ${archive[@]+"${archive[@]}"} "$suite" "$root" "$mirror" >"$log" 2>&1 ||
    { tail -n 20 "$log"; exit 1; }
lock_wait
if (($#)); then
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c 'for package; do case $package in *:*) dpkg --add-architecture "${package#*:}" ;; esac; done &&
            apt-get update -q &&
            apt-get install -y -q --no-install-recommends "$@" && apt-get clean' sh "$@" \
        >>"$log" 2>&1 || { tail -n 20 "$log"; exit 1; }
fi
touch "$root/.made"
echo "$suite${*:+ with $*}: made in $((SECONDS - started)) s"
