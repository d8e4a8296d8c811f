# shellcheck shell=bash
# Why: the checks must know what each artifact carries without guessing
# it from its name.
# Sourced by the checks of a release: its manifest, which scripts/package
# writes as each format makes its artifacts, a row each, a tab between the
# fields: the artifact's name in DIST, the staged executable it carries (a
# name of lib/machines.sh's shipped list, or -) and that executable's path
# inside it (or -).
#
#   manifest_of DIST        the manifest's path: build/package/manifest
#                           beside DIST
#   carried FILE INSIDE     the file at INSIDE in the artifact FILE, a
#                           .tar.gz, .deb, .rpm or .zip, on stdout
manifest_of() { echo "$(dirname "$1")/build/package/manifest"; }

carried() {
    case $1 in
    *.tar.gz) tar -xzOf "$1" "$2" ;;
    *.deb) dpkg-deb --fsys-tarfile "$1" | tar -xO "./$2" ;;
    *.rpm) rpm2cpio "$1" | cpio -i --quiet --to-stdout "./$2" ;;
    *.zip) unzip -p "$1" "$2" ;;
    *) echo "carried: $1: no reader for this kind of artifact" >&2; return 1 ;;
    esac
}
