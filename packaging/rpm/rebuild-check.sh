#!/usr/bin/env bash
# Why: the source RPM is for those who build their own. Checks, on this
# machine's row, that rpmbuild --rebuild of it builds pickone from its
# source and passes the recipe's %check: the end-to-end tests, under
# qemu-user and the frozen clock, which a static qemu-user (Debian 13's)
# does not let in; there it builds with --nocheck, and says so.
#
#   rebuild-check.sh DIST
set -u
here=$(realpath "$(dirname "$0")")
dist=$(realpath "${1:?usage: rebuild-check.sh DIST}")
# shellcheck source=lib/machines.sh
source "$here/../../lib/machines.sh"
# shellcheck source=lib/harness.sh
source "$here/../../lib/harness.sh"
scratch=$(mktemp -d /tmp/pickone-srpm.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
arch=${rpm_arch[$host_machine]}
checked=()
if ! frozen_clock_reaches_qemu; then
    checked=(--nocheck)
    skip "the source RPM's %check" "this host's qemu-user is static, and the frozen clock cannot reach it"
fi
rebuilt() {
    rpmbuild --define "_topdir $scratch" --rebuild --nodeps ${checked[@]+"${checked[@]}"} --target "$arch" \
        "$dist/pickone-$version-1.src.rpm" >"$scratch/rebuild.log" 2>&1 || { tail -n 30 "$scratch/rebuild.log"; return 1; }
    [[ -s $scratch/RPMS/$arch/pickone-$version-1.$arch.rpm ]]
}
check "rpmbuild --rebuild pickone-$version-1.src.rpm --target $arch${checked:+, without %check}" rebuilt

finish
