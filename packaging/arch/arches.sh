#!/usr/bin/env bash
# Why: makepkg builds only for an architecture its PKGBUILD lists by Arch's
# own name ("not available for the 'armv7h' architecture"), and no Arch
# machine is at hand to try each one.
# Passes when PKGBUILD's arch=() lists, in order, the Arch names of
# packaging/machines, each a name that Arch Linux or one of its ports
# builds for; says which are not.
#
#   arches.sh PKGBUILD
set -u
# shellcheck source=lib/machines.sh
source "$(dirname "$0")/../../lib/machines.sh"
pkgbuild=${1:?usage: arches.sh PKGBUILD}
# Arch Linux, Arch Linux 32, Arch Linux ARM, Arch POWER, and the RISC-V and
# LoongArch ports: the CARCH each builds for.
arch_names=" x86_64 i486 i686 pentium4 aarch64 armv7h armv6h arm riscv64 loong64 powerpc64le powerpc64 powerpc "
wanted=()
for machine in "${machines[@]}"; do
    [[ ${arch_linux[$machine]} == - ]] || wanted+=("${arch_linux[$machine]}")
done
listed=$(bash -c 'source "$1" && printf "%s\n" "${arch[@]}"' arches "$pkgbuild") ||
    { echo "arches.sh: $pkgbuild cannot be read for its arch=()" >&2; exit 1; }
status=0
while read -r name; do
    [[ $arch_names == *" $name "* ]] || { echo "arches.sh: $pkgbuild lists $name, which no Arch builds for" >&2; status=1; }
done <<<"$listed"
[[ $listed == "$(printf '%s\n' "${wanted[@]}")" ]] ||
    { echo "arches.sh: $pkgbuild lists (${listed//$'\n'/ }), packaging/machines ${wanted[*]}" >&2; status=1; }
exit "$status"
