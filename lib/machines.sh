# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it
# Why: a machine is one row of packaging/machines, and every script must
# read it alike.
# Sourced by the build scripts, the release and the tests alike: the
# version, and what they know of each machine pickone ships for, from
# packaging/machines through its one reader (lib/machine-table.awk).
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(sed -n 's/^project(pickone VERSION \([0-9.]*\).*/\1/p' "$project_root/CMakeLists.txt")
[[ -n $version ]] || { echo "no version in $project_root/CMakeLists.txt" >&2; exit 1; }

# table TABLE COLUMNS: the rows of packaging/TABLE through its one reader
# (lib/machine-table.awk), into table_rows; a table it refuses ends the
# script, with the reader's message.
table() {
    table_rows=$(awk -f "$project_root/lib/machine-table.awk" -v columns="$2" "$project_root/packaging/$1") || exit 1
}

# machines: the Linux machines' names, in the table's order; then one
# array by name for each column the scripts read (the processor, musl's
# triple and the flags are the build's, cmake/linux.cmake). debian and cpus
# are lists (comma-separated in the table); debian_architectures is every
# machine's, in the table's order.
machines=() debian_architectures=()
declare -A gnu_triple debian rpm_arch arch_linux qemu cpus forbidden built machine_text samples assembler
table machines machine,gnu,debian,rpm,arch,qemu,cpus,forbidden,built,samples,assembler,text
while IFS=$'\t' read -r name gnu debs rpm arch emulator models bad built_on instructions assembler_flags text; do
    machines+=("$name")
    gnu_triple[$name]=$gnu debian[$name]=${debs//,/ } rpm_arch[$name]=$rpm arch_linux[$name]=$arch
    qemu[$name]=$emulator
    IFS=, read -r -a debs <<<"$debs"
    debian_architectures+=("${debs[@]}")
    cpus[$name]=${models//,/ } forbidden[$name]=$bad built[$name]=$built_on machine_text[$name]=$text
    samples[$name]=$instructions assembler[$name]=$assembler_flags
done <<<"$table_rows"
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

# windows_machines: the Windows machines, packaging/windows-machines's
# rows; an array by name for each column (windows_pe: the format and the
# COFF machine, a blank between; windows_wine: the loaders' names, blanks
# between).
windows_machines=()
declare -A windows_mingw windows_debian windows_pe windows_clock32 windows_wine windows_wine_debian \
    windows_wine_clock windows_scoop windows_winget windows_text
table windows-machines machine,mingw,debian,pe,coff,clock32,wine,wine_debian,wine_clock,scoop,winget,text
while IFS=$'\t' read -r name mingw debian_name pe coff clock32 wine wine_debian wine_clock scoop winget text; do
    windows_machines+=("$name")
    windows_mingw[$name]=$mingw windows_debian[$name]=$debian_name windows_pe[$name]="$pe $coff"
    windows_clock32[$name]=$clock32 windows_wine[$name]=${wine//,/ } windows_wine_debian[$name]=${wine_debian//,/ }
    windows_wine_clock[$name]=$wine_clock windows_scoop[$name]=$scoop windows_winget[$name]=$winget
    windows_text[$name]=$text
done <<<"$table_rows"
# wine_loader MACHINE: the path of the first of its wine loaders that is
# installed, or nothing.
wine_loader() {
    local loader
    for loader in ${windows_wine[$1]}; do
        [[ ! -x /usr/lib/wine/$loader ]] || { echo "/usr/lib/wine/$loader"; return; }
    done
}

# dos_machines: the DOS machines, packaging/dos-machines's rows, with
# dos_executable and dos_text by name.
dos_machines=()
declare -A dos_executable dos_text
table dos-machines machine,executable,text
while IFS=$'\t' read -r name executable text; do
    dos_machines+=("$name") dos_executable[$name]=$executable dos_text[$name]=$text
done <<<"$table_rows"

# The shipped executables, each built once into build/stage (scripts/stage)
# and tested there; by their names: linux-MACHINE, windows-MACHINE, dos.
# staged_executable NAME: its path below the stage.
shipped=()
for name in "${machines[@]}"; do shipped+=("linux-$name"); done
for name in "${windows_machines[@]}"; do shipped+=("windows-$name"); done
shipped+=("${dos_machines[@]}")
staged_executable() {
    case $1 in
    linux-*) echo "$1/root/usr/bin/pickone" ;;
    windows-*) echo "$1/root/usr/bin/pickone.exe" ;;
    *) echo "$1/${dos_executable[$1]}" ;;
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
    local emulator
    emulator=$(command -v "${qemu[${machines[0]}]}") && LC_ALL=C readelf -lW "$emulator" | grep -q INTERP
}
