#!/usr/bin/env bash
# Why: Arch builds its packages from source itself, against its own C library.
# PKGBUILD, for Arch Linux's makepkg, over the source tarball
# (PKGBUILD.in), for the machines of packaging/machines that Arch Linux
# has: Arch builds its packages itself, against its own C library. Run by
# scripts/package; its check is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
tarball=$(made_by source | cut -f 1)
arches=()
for machine in "${machines[@]}"; do
    [[ ${arch_linux[$machine]} == - ]] || arches+=("'${arch_linux[$machine]}'")
done
echo PKGBUILD
fill arch/PKGBUILD.in "SUMMARY=${summary^}" "ARCHES=${arches[*]}" \
    "SHA256=$(sha256sum "$dist/$tarball" | cut -d' ' -f1)" >"$dist/PKGBUILD"
manifest_row PKGBUILD
