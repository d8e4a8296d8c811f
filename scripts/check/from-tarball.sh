#!/usr/bin/env bash
# The source tarball stands alone: unpacked at another path, with no git
# about, the README's build command works, and scripts/package writes the
# same bytes as the checkout did, the tarball and the source RPM included,
# on another number of cores.
#
#   from-tarball.sh DIST
set -u
dist=$(realpath "${1:?usage: from-tarball.sh DIST}")
# shellcheck source=scripts/release.sh
source "$(dirname "$0")/../release.sh"
scratch=$(mktemp -d /tmp/pickone-tarball.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/../../tests/lib.sh"

tree=$scratch/pickone-$version
tar -xzf "$dist/pickone-$version.tar.gz" -C "$scratch"
check "the tarball holds no .git, and the commit's time" bash -c "[[ ! -e '$tree/.git' ]] &&
    [[ \$(<'$tree/SOURCE_DATE_EPOCH') =~ ^[0-9]+\$ ]] && ! git -C '$tree' rev-parse 2>/dev/null"
# The README's first command, as it stands there: the first code block
# under "Try it".
build_command=$(awk '/^## Try it/ { under = 1 } under && /^    / { sub(/^    /, ""); print; block = 1; next }
    block { exit }' "$tree/README.md")
check "the README's build command: $build_command" bash -c "cd '$tree' && $build_command | grep -qxE 'red|green|blue'"
rm -rf "$tree/build"
# On one core, where the checkout's run had them all: the bytes must not
# depend on the machine's core count either.
one_core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
check "scripts/package, from the tarball, on one core" bash -c "taskset -c $one_core '$tree/scripts/package' >'$scratch/package.log' 2>&1 ||
    { tail -n 30 '$scratch/package.log'; exit 1; }"
check "the same bytes as from the checkout" diff "$dist/SHA256SUMS" "$tree/dist/SHA256SUMS"

finish
