#!/usr/bin/env bash
# Why: the source RPM is for those who build their own. Checks, on this
# machine's row, that rpmbuild --rebuild of it builds pickone from its
# source and passes the recipe's %check: the end-to-end tests, under
# qemu-user and the frozen clock. A host whose qemu-user is static (Debian
# 13's), which the frozen clock cannot reach, rebuilds it in Debian 12's
# minimal system (lib/machines.sh, frozen_clock_root), whose qemu-user is
# dynamic.
#
#   rebuild-check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
# shellcheck source=lib/needs.sh
source "$here/../../lib/needs.sh"
arch=${rpm_arch[$host_machine]}
srpm=pickone-$version-1.src.rpm
in_root=() where='' root=''
if ! frozen_clock_reaches_qemu; then
    made=$(make_frozen_clock_root) || { fail "Debian $frozen_clock_suite's system, for %check" "$made"; finish; exit; }
    [[ -z $made ]] || echo "$made"
    root=$(frozen_clock_root)
    in_root=("$here/../../lib/in-root.sh" "$root" --)
    where=" in Debian $frozen_clock_suite's system"
fi
# rpmbuild's folders, as the system that rebuilds sees them.
scratch=$(mktemp -d "$root/tmp/pickone-srpm.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
top=${scratch#"$root"}
cp "$dist/$srpm" "$root$top/"
rebuilt() {
    ${in_root[@]+"${in_root[@]}"} rpmbuild --define "_topdir $top" --rebuild --nodeps --target "$arch" "$top/$srpm" \
        >"$root$top/rebuild.log" 2>&1 || { tail -n 30 "$root$top/rebuild.log"; return 1; }
    [[ -s $root$top/RPMS/$arch/pickone-$version-1.$arch.rpm ]]
}
check "rpmbuild --rebuild $srpm --target $arch, its %check passed$where" rebuilt

finish
