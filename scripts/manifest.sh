# shellcheck shell=bash
# Why: the checks must know what each artifact carries without guessing
# it from its name.
# Sourced by the checks of a release: its manifest, which scripts/package
# writes as each format makes its artifacts, a row each, a tab between the
# fields: the artifact's name in DIST, the staged executable it carries (a
# name of lib/machines.sh's shipped list, or -), that executable's path
# inside it (or -), and the format that made it (a folder of packaging/).
# Beside it, the stage the executables came from (stage-dir) and its run
# (stage-run), and the URL the release was made for (url).
#
#   manifest_of DIST        the manifest's path: build/package/manifest
#                           beside DIST
#   release_url DIST        the URL the release was made for, PICKONE_URL
#   folder_of DIST FORMAT   the folder of DIST that FORMAT made (a
#                           repository): the first of its rows' paths
#   release_signed DIST     whether scripts/package signed it
#   stage_of DIST           the stage its executables came from
#   stage_run_of DIST       that stage's run
#   carried FILE INSIDE     the file at INSIDE in the artifact FILE, a
#                           .tar.gz, .deb, .rpm or .zip, on stdout
manifest_of() { echo "$(dirname "$1")/build/package/manifest"; }
release_url() { cat "$(dirname "$1")/build/package/url"; }
folder_of() {
    awk -F '\t' -v format="$2" '$4 == format && $1 ~ /\// { sub(/\/.*/, "", $1); print $1; exit }' "$(manifest_of "$1")"
}
release_signed() { grep -qs '^signing_key ' "$(dirname "$1")/build/package/settings"; }
stage_of() { cat "$(dirname "$1")/build/package/stage-dir"; }
stage_run_of() { cat "$(dirname "$1")/build/package/stage-run"; }

carried() {
    case $1 in
    *.tar.gz) tar -xzOf "$1" "$2" ;;
    *.deb) dpkg-deb --fsys-tarfile "$1" | tar -xO "./$2" ;;
    *.rpm) rpm2cpio "$1" | cpio -i --quiet --to-stdout "./$2" ;;
    *.zip) unzip -p "$1" "$2" ;;
    *) echo "carried: $1: no reader for this kind of artifact" >&2; return 1 ;;
    esac
}
