#!/usr/bin/env bash
# Why: a .deb must pass Debian's own checker and install as Debian expects.
# Checks each .deb: lintian --pedantic clean; its executable static against
# musl, small, and running under its machine's qemu; no dependency; its
# files where Debian's tools look, the man page without a time stamp, the
# copyright naming musl; then this machine's .deb installed and purged in
# minimal Debian systems kept in CHROOTS (install-check.sh).
#
#   check.sh DIST CHROOTS
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for tool in lintian dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "check.sh: $tool is needed (scripts/test-all installs it)" >&2; exit 1; }
done

architecture_named() { # DEB
    local named=${1##*_} said
    named=${named%.deb} said=$(dpkg-deb -f "$1" Architecture)
    [[ $said == "$named" ]] || { echo "${1##*/} says Architecture: $said"; return 1; }
}
# lintian's own exit status passes warnings; no line at all is clean.
# apt takes a .deb's architecture from its control file, its name from
# the index: the two must be one.
for deb in "$dist"/*.deb; do
    check "lintian --pedantic $(basename "$deb"): no error, no warning" bash -c "lintian --pedantic '$deb' 2>&1 |
        grep -v 'running with root privileges' | grep -E '^[EW]:' && exit 1 || exit 0"
    check "$(basename "$deb"): its Architecture as its name says" architecture_named "$deb"
done

for machine in "${machines[@]}"; do
    for deb in ${debian[$machine]}; do
        mkdir -p "$scratch/deb-$deb"
        dpkg-deb -x "$dist/pickone_${version}_$deb.deb" "$scratch/deb-$deb"
        check "$deb .deb: static against musl, at most 100 KB, runs" executable_ok "$machine" \
            "$scratch/deb-$deb/usr/bin/pickone"
        check "$deb .deb: no dependency, on the C library or else" bash -c "
            [[ -z \$(dpkg-deb -f '$dist/pickone_${version}_$deb.deb' Depends Pre-Depends) ]]"
    done
done

deb=$scratch/deb-$(deb_arch "$host_machine")
for file in usr/bin/pickone usr/share/man/man1/pickone.1.gz usr/share/doc/pickone/copyright \
    usr/share/doc/pickone/changelog.Debian.gz usr/share/bash-completion/completions/pickone \
    usr/share/zsh/vendor-completions/_pickone usr/share/fish/vendor_completions.d/pickone.fish; do
    check ".deb holds $file" test -s "$deb/$file"
done
check ".deb: the man page has no time stamp" bash -c "[[ \$(od -An -tu4 -j4 -N4 '$deb/usr/share/man/man1/pickone.1.gz') -eq 0 ]]"
check ".deb: its copyright names musl and its licence" bash -c "
    grep -q '^Files: musl/\\*' '$deb/usr/share/doc/pickone/copyright' &&
    grep -q 'Rich Felker' '$deb/usr/share/doc/pickone/copyright' && grep -q '^License: MIT' '$deb/usr/share/doc/pickone/copyright'"

finish || exit 1
[[ -n $host_machine ]] || exit 0
"$here/install-check.sh" "$dist/pickone_${version}_$(deb_arch "$host_machine").deb" "${2:?usage: check.sh DIST CHROOTS}"
