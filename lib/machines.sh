# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it
# Why: a machine is one row of packaging/machines, and every script must
# read it alike.
# Sourced by the build scripts, the release and the tests alike: the
# version, and what they know of each machine pickone ships for, from
# packaging/machines through its one reader (lib/machine-table.awk).
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(sed -n 's/^project(pickone VERSION \([0-9.]*\).*/\1/p' "$project_root/CMakeLists.txt")
[[ -n $version ]] || { echo "no version in $project_root/CMakeLists.txt" >&2; exit 1; }

# machines: the names, in the table's order; then one array by name for
# each column the scripts read (the processor, musl's triple and the flags
# are the build's, cmake/linux.cmake). debian and cpus are lists
# (comma-separated in the table); debian_architectures is every machine's,
# in the table's order.
machines=() debian_architectures=()
declare -A gnu_triple debian rpm_arch qemu cpus forbidden built machine_text
while IFS=$'\t' read -r name gnu debs rpm emulator models bad where text; do
    machines+=("$name")
    gnu_triple[$name]=$gnu debian[$name]=${debs//,/ } rpm_arch[$name]=$rpm qemu[$name]=$emulator
    IFS=, read -r -a debs <<<"$debs"
    debian_architectures+=("${debs[@]}")
    cpus[$name]=${models//,/ } forbidden[$name]=$bad built[$name]=$where machine_text[$name]=$text
done < <(awk -f "$project_root/lib/machine-table.awk" -v columns=machine,gnu,debian,rpm,qemu,cpus,forbidden,built,text \
    "$project_root/packaging/machines")
((${#machines[@]})) || { echo "no machine read from $project_root/packaging/machines" >&2; exit 1; }
# deb_arch MACHINE: the Debian architecture whose musl-dev and compiler
# build it; oldest_cpu MACHINE: the oldest processor it claims.
deb_arch() { echo "${debian[$1]%% *}"; }
oldest_cpu() { echo "${cpus[$1]%% *}"; }
# host_machine: the row of the machine this is, built by the system's own
# compiler; empty when none is.
host_machine=
for name in "${machines[@]}"; do
    [[ $(deb_arch "$name") != "$(dpkg --print-architecture)" ]] || { host_machine=$name; break; }
done
# host_suite: the Debian release this is (bookworm, trixie); built_here
# MACHINE: whether this host has the musl its release executable is linked
# with, and so builds it itself.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
built_here() { [[ ${built[$1]} == any || ${built[$1]} == "$host_suite" ]]; }
# build_root MACHINE: the minimal Debian system its release executable is
# built in (scripts/build-in-root), or nothing when the host builds it.
build_root() {
    built_here "$1" || echo "$project_root/build/chroots/${built[$1]}-$1"
}

# The Windows machines, as mingw-w64 names them; windows_pe MACHINE: its
# executables' PE format and COFF machine, as a Windows of that kind
# loads them.
windows_machines=(x86_64 i686)
declare -A windows_pe=([x86_64]="PE32+ 8664" [i686]="PE32 014c")

# The shipped executables, each built once into build/stage (scripts/stage)
# and tested there; by their names: linux-MACHINE, windows-MACHINE, dos.
# staged_executable NAME: its path below the stage.
shipped=()
for name in "${machines[@]}"; do shipped+=("linux-$name"); done
for name in "${windows_machines[@]}"; do shipped+=("windows-$name"); done
shipped+=(dos)
staged_executable() {
    case $1 in
    linux-*) echo "$1/root/usr/bin/pickone" ;;
    windows-*) echo "$1/root/usr/bin/pickone.exe" ;;
    dos) echo "dos/PICKONE.COM" ;;
    esac
}

# frozen_clock_reaches_qemu: whether this host's qemu-user is dynamic, so
# that the tests' frozen clock (libfaketime, preloaded) reaches what it runs.
# Debian 13's is static. frozen_clock_suite: the Debian release whose
# qemu-user is dynamic, in whose minimal system, frozen_clock_root, a host
# whose own is static runs the tests under qemu and the source RPM's
# %check (packaging/needs, frozen-clock).
frozen_clock_suite=bookworm
frozen_clock_root() { echo "$project_root/build/chroots/$frozen_clock_suite-frozen-clock"; }
frozen_clock_reaches_qemu() {
    local qemu
    qemu=$(command -v qemu-x86_64) && LC_ALL=C readelf -lW "$qemu" | grep -q INTERP
}
