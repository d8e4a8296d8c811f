#!/usr/bin/env bash
# Why: Fedora, RHEL and openSUSE install RPMs, and rebuild them from the source RPM.
# pickone-<version>-1.src.rpm, from pickone.rpmbuild and the source
# tarball, which builds pickone anywhere rpmbuild --rebuild runs; and for
# each machine, pickone-<version>-1.<arch>.rpm, the same recipe over the
# machine's staged tree (--define pickone_stage): its executable as tested,
# byte for byte. The recipe, the table of machines and its reader are the
# tarball's. Signed, in a signed release. Run by scripts/package; its
# checks are check.sh and rebuild-check.sh.
#
# The source RPM keeps its recipe expanded, rpmbuild's folders in it: they
# are one fixed path, whichever checkout builds, and one build at a time
# holds it.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
# shellcheck source=scripts/signing.sh
source "$root/scripts/signing.sh"
tarball=$(made_by source | cut -f 1)
source_tree=$work/rpm-source/pickone-$version
rm -rf "$work/rpm-source"
mkdir -p "$work/rpm-source"
tar -xzf "$dist/$tarball" -C "$work/rpm-source"
rpm_top=/tmp/pickone-rpmbuild
exec {rpm_lock}>"$rpm_top.lock"
flock "$rpm_lock"
rm -rf "$rpm_top"
mkdir -p "$rpm_top/SOURCES"
# The table of machines, its reader and the description beside the
# tarball: the recipe reads them as it is parsed, before the tarball is
# unpacked.
cp "$dist/$tarball" "$source_tree/packaging/machines" "$source_tree/lib/machine-table.awk" \
    "$source_tree/packaging/description" "$rpm_top/SOURCES/"
# The recipe as the source RPM keeps it has the build's job count in it:
# a fixed one, whatever the machine's core count.
# File times no later than the commit's: rpm 4.20 names that a policy, and
# warns at the older macro.
clamp=(--define "clamp_mtime_to_source_date_epoch 1")
! printf '%s\n' 4.20 "$(rpm --version | awk '{ print $3 }')" | sort -V -C ||
    clamp=(--define "build_mtime_policy clamp_to_source_date_epoch")
rpm_defines=(--define "_topdir $rpm_top" --define "_smp_build_ncpus 2" --define "pickone_url $home_url"
    --define "_buildhost reproducible" --define "use_source_date_epoch_as_buildtime 1"
    "${clamp[@]}" --define "_build_id_links none")
srpm=pickone-$version-1.src.rpm
echo "$srpm"
# The recipe as the tarball holds it, its time the commit's.
rpmbuild "${rpm_defines[@]}" -bs "$source_tree/packaging/rpm/pickone.rpmbuild" >"$work/srpm.log" 2>&1 ||
    { tail -n 20 "$work/srpm.log" >&2; cannot_build "the source RPM"; }
cp "$rpm_top/SRPMS/$srpm" "$dist/"
manifest_row "$srpm"
for machine in "${machines[@]}"; do
    arch=${rpm_arch[$machine]}
    file=pickone-$version-1.$arch.rpm
    echo "$file"
    rm -rf "$rpm_top/BUILD" "$rpm_top/BUILDROOT"
    rpmbuild "${rpm_defines[@]}" --define "pickone_stage $stage/linux-$machine" -bb --nodeps --target "$arch" \
        "$source_tree/packaging/rpm/pickone.rpmbuild" >"$work/rpm-$arch.log" 2>&1 ||
        { tail -n 20 "$work/rpm-$arch.log" >&2; cannot_build "the $arch RPM"; }
    cp "$rpm_top/RPMS/$arch/$file" "$dist/"
    manifest_row "$file" "linux-$machine" usr/bin/pickone
done
rm -rf "$rpm_top"
exec {rpm_lock}>&-
if [[ -n $signing_key ]]; then
    echo "the RPMs, signed"
    mapfile -t rpms < <(made_by rpm | cut -f 1)
    signing_begin "$signing_key" && signing_rpms "${rpms[@]/#/$dist/}" || cannot_build "the RPMs' signatures"
    signing_end
fi
