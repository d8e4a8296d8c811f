# shellcheck shell=bash disable=SC2154 # its variables are lib/machines.sh's
# Why: what the scripts install is one list, not a list in each.
# Sourced by the scripts that install what they lack: what each needs of
# Debian, from packaging/needs and each machine's own compilers and musl.
# Needs lib/machines.sh sourced first.
#
#   needs_groups SCRIPT...  the groups of packaging/needs those scripts
#                           need, a line each ("group package...")
#   needs SCRIPT...         those, and a line for each machine's own (a
#                           Windows machine's wine for windows-tests)
#   make_frozen_clock_root  makes lib/machines.sh's frozen_clock_root, once,
#                           with the packages of the frozen-clock groups
#   make_build_root MACHINE makes the system its release executable is built
#                           in (lib/machines.sh's build_root), once, with its
#                           compilers and musl (scripts/build-in-root)
#   machine_packages MACHINE  the packages that build it here, against
#                           glibc and musl (unless another system builds
#                           that), and disassemble it
machine_packages() {
    if [[ $1 == "$host_machine" ]]; then
        echo g++ musl-dev binutils
    else
        local gnu=${gnu_triple[$1]//_/-} musl=
        ! built_here "$1" || musl=musl-dev:$(deb_arch "$1")
        echo "g++-$gnu" "binutils-$gnu" $musl
    fi
}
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
    done <"$project_root/packaging/needs"
}
needs() {
    local machine
    needs_groups "$@"
    for machine in "${machines[@]}"; do
        echo "$machine $(machine_packages "$machine")"
    done
    for machine in "${windows_machines[@]}"; do
        echo "windows-$machine g++-mingw-w64-${windows_debian[$machine]}-posix mingw-w64-${windows_debian[$machine]}-dev"
        [[ " $* " != *" windows-tests "* ]] || echo "wine-$machine ${windows_wine_debian[$machine]}"
    done
}

make_build_root() {
    local gnu=${gnu_triple[$1]//_/-}
    "$project_root/lib/debian-root.sh" "${built[$1]}" "$(build_root "$1")" cmake make "g++-$gnu" "binutils-$gnu" \
        "musl-dev:$(deb_arch "$1")"
}

make_frozen_clock_root() {
    local -a packages
    read -r -a packages <<<"$(needs_groups frozen-clock | cut -d' ' -f2- | tr '\n' ' ')"
    "$project_root/lib/debian-root.sh" "$frozen_clock_suite" "$(frozen_clock_root)" "${packages[@]}"
}
