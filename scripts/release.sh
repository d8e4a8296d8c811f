# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it
# Sourced by the release scripts and their checks: the version, the Linux
# machines of packaging/machines with what each system calls them, and what
# makes one of their executables fit to ship.
release_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(sed -n 's/^project(pickone VERSION \([0-9.]*\).*/\1/p' "$release_root/CMakeLists.txt")
[[ -n $version ]] || { echo "no version in $release_root/CMakeLists.txt" >&2; exit 1; }

# machines: the names, in the table's order; then one array by name for
# each column the scripts read (the processor, musl's triple and the flags
# are the build's, cmake/linux.cmake). debian and cpus are lists
# (comma-separated in the table).
machines=()
declare -A gnu_triple debian rpm_arch qemu cpus forbidden built machine_text
while read -r name _ gnu _ debs rpm emulator models _ bad where text; do
    [[ -n $name && $name != \#* ]] || continue
    machines+=("$name")
    gnu_triple[$name]=$gnu debian[$name]=${debs//,/ } rpm_arch[$name]=$rpm qemu[$name]=$emulator
    cpus[$name]=${models//,/ } forbidden[$name]=$bad built[$name]=$where machine_text[$name]=$text
done <"$release_root/packaging/machines"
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
# machine_packages MACHINE: the Debian packages that build it here, against
# glibc and musl (unless another system builds that), and disassemble it.
machine_packages() {
    if [[ $1 == "$host_machine" ]]; then
        echo g++ musl-dev binutils
    else
        local gnu=${gnu_triple[$1]//_/-} musl=
        ! built_here "$1" || musl=musl-dev:$(deb_arch "$1")
        echo "g++-$gnu" "binutils-$gnu" $musl
    fi
}
# build_root MACHINE: the minimal Debian system its release executable is
# built in (scripts/build-in-root), or nothing when the host builds it.
build_root() {
    built_here "$1" || echo "$release_root/build/chroots/${built[$1]}-$1"
}

# frozen_clock_reaches_qemu: whether this host's qemu-user is dynamic, so
# that the tests' frozen clock (libfaketime, preloaded) reaches what it runs.
# Debian 13's is static.
frozen_clock_reaches_qemu() {
    local qemu
    qemu=$(command -v qemu-x86_64) && LC_ALL=C readelf -lW "$qemu" | grep -q INTERP
}

# needs_groups SCRIPT...: the groups of packaging/needs those scripts need,
# a line each ("group package..."); needs SCRIPT...: those, and a line for
# each machine's own.
needs_groups() {
    local group who packages script
    while read -r group who packages; do
        [[ -n $group && $group != \#* ]] || continue
        for script; do
            if [[ ,$who, == *,$script,* ]]; then
                echo "$group $packages"
                break
            fi
        done
    done <"$release_root/packaging/needs"
}
needs() {
    local machine
    needs_groups "$@"
    for machine in "${machines[@]}"; do
        echo "$machine $(machine_packages "$machine")"
    done
}

# The Windows machines, as mingw-w64 names them; windows_imports EXE: the
# DLLs it imports and the clock functions it calls, and a failure when a DLL
# is not Windows' own KERNEL32 or msvcrt (an api-ms-win-* set would tie it to
# newer Windows), or when the clock is not msvcrt's 64-bit pair (its time and
# localtime are 32-bit on 32-bit Windows, and fail from 2038).
windows_machines=(x86_64 i686)
windows_imports() {
    local dump imports clock
    dump=$(LC_ALL=C x86_64-w64-mingw32-objdump -p "$1")
    imports=$(sed -n 's/^\tDLL Name: //p' <<<"$dump" | sort -f | tr '\n' ' ')
    # An import's line: its address, the hint (binutils 2.40) or a bound
    # time and the hint (2.44), its name.
    clock=$(awk '$1 ~ /^[0-9a-f]+$/ && $NF ~ /^_?(time|localtime)(32|64)?(_s)?$/ { print $NF }' <<<"$dump" |
        sort | tr '\n' ' ')
    echo "$imports; the clock: $clock"
    [[ ${imports,,} == "kernel32.dll msvcrt.dll " && $clock == "_localtime64 _time64 " ]]
}

# static_musl BINARY: no program interpreter, no library to load, and
# nothing of glibc inside; says what is wrong when it fails.
static_musl() {
    ! LC_ALL=C readelf -lW "$1" | grep -q INTERP || { echo "$1: has a program interpreter"; return 1; }
    ! LC_ALL=C readelf -dW "$1" 2>/dev/null | grep -q NEEDED || { echo "$1: needs a library"; return 1; }
    ! grep -q GLIBC "$1" || { echo "$1: holds glibc"; return 1; }
}

# fits_oldest_cpu MACHINE BINARY: none of the instructions its oldest
# processor lacks in the executable, not yet stripped (the functions' names
# tell musl's that it calls only on a processor that has them, chosen at run
# time: ARM's __a_cas_v7 and the like); names them when it fails.
fits_oldest_cpu() {
    [[ ${forbidden[$1]} != - ]] || return 0
    local found
    found=$(LC_ALL=C "${gnu_triple[$1]}-objdump" -d "$2" | awk -v bad="${forbidden[$1]}" '
        /^[0-9a-f]+ <.*>:$/ { function_name = $2; gated = function_name ~ /^<__a_[a-z_]+_v[67]>:$/ }
        !gated && $0 ~ bad { print function_name, $0 }' | head -n 5)
    [[ -z $found ]] || { printf '%s: instructions that %s lacks:\n%s\n' "$2" "$(oldest_cpu "$1")" "$found"; return 1; }
}
