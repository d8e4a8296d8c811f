#!/usr/bin/env bash
# Why: anyone must be able to rebuild the release from its source tarball
# and get the same bytes. The source tarball stands alone: unpacked at another path, with no git
# about, the README's build command works, and scripts/package writes the
# same bytes as the checkout did, the tarball and the source RPM included,
# on another number of cores and three days later.
#
# It runs unsigned, PICKONE_SIGNING_KEY unset. When the checkout's release
# was signed, with the key PICKONE_SIGNING_KEY still names, every file but
# those that signing adds or changes is the same, and those the signatures
# change are the same once signed: the RPMs, signed with that key, are the
# signed release's, byte for byte.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
# shellcheck source=tests/faketime.sh
source "$(dirname "$0")/../../tests/faketime.sh"
scratch=$(mktemp -d /tmp/pickone-tarball.XXXXXX)
# The rebuild's Debian systems are layers mounted below it, in the run's
# mount namespace (lib/debian-root.sh): they go first.
trap 'findmnt -rn -o TARGET | grep -F "$scratch/" | sort -r | xargs -r -d "\n" umount; rm -rf "$scratch"' EXIT

tree=$scratch/pickone-$version
tar -xzf "$dist/pickone-$version.tar.gz" -C "$scratch"
check "the tarball holds no .git, and the commit's time" bash -c "[[ ! -e '$tree/.git' ]] &&
    [[ \$(<'$tree/SOURCE_DATE_EPOCH') =~ ^[0-9]+\$ ]] && ! git -C '$tree' rev-parse 2>/dev/null"
# The README's build command, as it stands there: the code block under
# "Try it" that builds with cmake.
build_command=$(awk '/^## / { under = ($0 == "## Try it") } under && /^    / { sub(/^    /, ""); block = block $0 "\n"; next }
    block ~ /cmake -B/ { printf "%s", block; exit } { block = "" }' "$tree/README.md")
# Its apt-get waits for another apt's locks, as every apt call here does.
lock_wait="sudo() { if [[ \$1 == apt-get ]]; then command sudo '$(realpath "$(dirname "$0")/../../lib/apt-get.sh")' \"\${@:2}\"; else command sudo \"\$@\"; fi; }"
check "the README's build command: $build_command" bash -c "$lock_wait; cd '$tree' && $build_command | grep -qxE 'red|green|blue'"
rm -rf "$tree/build"
# On one core, where the checkout's run had them all: the bytes must not
# depend on the machine's core count either. And on a clock days ahead of
# it (libfaketime, file times real, as tests/faketime.sh has them): a date
# taken from the clock, not from the commit, shows as a file that differs.
one_core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
clock_ahead=(FAKETIME=+3d LD_PRELOAD="$faketime_library" FAKETIME_DONT_FAKE_MONOTONIC=1)
check "scripts/package, from the tarball, on one core, three days on, unsigned" bash -c "
    taskset -c $one_core env -u PICKONE_SIGNING_KEY ${clock_ahead[*]} bash -c 'date +%s >\"\$1\"; exec \"\$2\"' \
        clock '$scratch/clock' '$tree/scripts/package' >'$scratch/package.log' 2>&1 ||
    { tail -n 30 '$scratch/package.log'; exit 1; }
    grep -qx 'package: PICKONE_SIGNING_KEY is not set: the release is built unsigned' '$scratch/package.log'"
# The clock that rebuild read, in its own environment, at least two days
# past both the commit's and this machine's: a rebuild on the day of the
# release would pass a date taken from the clock.
commit_time=$(<"$tree/SOURCE_DATE_EPOCH")
check "the rebuild's clock: at least two days past the commit's and this machine's" bash -c "
    seen=\$(<'$scratch/clock'); echo \"the rebuild saw \$(date -u -d @\$seen)\"
    ((seen >= $commit_time + 2 * 86400 && seen >= \$(date +%s) + 2 * 86400))"
unsigned=$tree/dist
files() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
if [[ ! -e $dist/pickone.asc ]]; then
    check "the same files, the same bytes as from the checkout" bash -c "
        diff <(cd '$dist' && find . -type f | sort | xargs sha256sum) <(cd '$unsigned' && find . -type f | sort | xargs sha256sum)"
    finish
    exit
fi
# What signing adds: the signatures, the key, and the repositories, the
# folders of the release, which an unsigned one lacks; what it changes: the
# RPMs, and so their bills of materials, and SHA256SUMS.
added='^(SHA256SUMS\.asc|pickone\.asc)$|/'
changed="(\\.rpm|\\.rpm\\.cdx\\.json|^SHA256SUMS)\$"
same_files() {
    diff <(files "$dist" | grep -vE "$added") <(files "$unsigned") &&
        [[ -z $(find "$unsigned" -mindepth 1 -type d -print -quit) ]]
}
same_bytes() {
    local file status=0
    while read -r file; do
        cmp -s "$dist/$file" "$unsigned/$file" || { echo "$file differs"; status=1; }
    done < <(files "$dist" | grep -vE "$added|$changed")
    return "$status"
}
# shellcheck source=scripts/signing.sh
source "$(dirname "$0")/../../scripts/signing.sh"
signed_alike() {
    local status=0 rpm
    ! cmp -s "$unsigned/pickone-$version-1.src.rpm" "$dist/pickone-$version-1.src.rpm" || return 1
    mkdir "$scratch/resigned"
    cp "$unsigned"/*.rpm "$scratch/resigned/"
    SOURCE_DATE_EPOCH=$(<"$tree/SOURCE_DATE_EPOCH")
    signing_begin "${PICKONE_SIGNING_KEY:?the key of the signed release}" && signing_rpms "$scratch/resigned/"*.rpm || status=1
    signing_end
    ((status == 0)) || return 1
    for rpm in "$scratch/resigned/"*.rpm; do
        cmp "$rpm" "$dist/${rpm##*/}" || return 1
    done
}
check "unsigned: the same files but the signatures and the repositories" same_files
check "unsigned: the same bytes as the signed release, but where the signatures change them" same_bytes
check "the unsigned RPMs, signed with the same key, are the signed release's byte for byte" signed_alike

finish
