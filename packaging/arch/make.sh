# shellcheck shell=bash disable=SC2154 # its variables are scripts/package's
# PKGBUILD, for Arch Linux's makepkg, over the source tarball
# (PKGBUILD.in): Arch builds its packages itself, against its own C
# library. Sourced by scripts/package; its check is check.sh.
step "PKGBUILD"
fill arch/PKGBUILD.in "SHA256=$(sha256sum "$dist/$source_name.tar.gz" | cut -d' ' -f1)" >"$dist/PKGBUILD"
carries PKGBUILD
