#!/usr/bin/env bash
# Why: an RPM must pass rpmlint and install and erase cleanly. Checks each
# RPM: rpmlint with the RPM systems' settings; each binary RPM's executable
# the stage's, byte for byte, static against musl, small, and running
# under its machine's qemu, with no dependency but rpm's own; this machine's RPM's header, installed into
# a scratch root and erased without a trace. Signatures are
# scripts/check/signed.sh's. Then the source RPM rebuilt on this machine
# (rebuild-check.sh).
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
stage=$(stage_of "$dist")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for tool in rpmlint rpm rpm2cpio cpio gpg; do
    command -v "$tool" >/dev/null || { echo "check.sh: $tool is needed (scripts/test-all installs it)" >&2; exit 1; }
done
signed=false
signing_key_id=
if [[ -e $dist/pickone.asc ]]; then
    signed=true
    signing_key_id=$(gpg --batch --with-colons --import-options show-only --import "$dist/pickone.asc" 2>/dev/null |
        awk -F: '$1 == "pub" { print tolower(substr($5, 9)); exit }')
fi

# rpmlint with the RPM systems' settings. The errors allowed are what
# Fedora's guidelines do without (Group, Packager), and in an unsigned
# release the signature. The source package carries its
# recipe as pickone.rpmbuild, the name it has in the tree, which rpmbuild
# --rebuild finds by its flag: rpmlint's error that it finds no recipe file
# under the usual name is allowed there.
for rpm in "$dist"/*.rpm; do
    rc=(-r "$here/pickone.rpmlintrc") allowed='no-packager-tag|no-group-tag'
    # A signed RPM: rpmlint knows no key of ours (signed.sh verifies it).
    if $signed; then allowed+="|unknown-key $signing_key_id"; else allowed+='|no-signature'; fi
    [[ $rpm == *.src.rpm ]] && rc=() allowed+='|no-[a-z]*-file'
    check "rpmlint $(basename "$rpm"): no error but the allowed ones" bash -c "rpmlint -c '$here/rpmlint.toml' \
        ${rc[*]} '$rpm' 2>&1 | grep -E '^pickone[^ ]*: (E: |W: no-url-tag)' |
        grep -vE ': E: ($allowed)\$' && exit 1 || exit 0"
done

for machine in "${machines[@]}"; do
    rpm=${rpm_arch[$machine]}
    mkdir -p "$scratch/rpm-$rpm"
    (cd "$scratch/rpm-$rpm" && rpm2cpio "$dist/pickone-$version-1.$rpm.rpm" | cpio -idm --quiet)
    check "$rpm .rpm: static against musl, at most 100 KB, runs" executable_ok "$machine" \
        "$scratch/rpm-$rpm/usr/bin/pickone"
    check "$rpm .rpm: the stage's linux-$machine executable, byte for byte, as rpmbuild left it" \
        cmp "$scratch/rpm-$rpm/usr/bin/pickone" "$stage/$(staged_executable "linux-$machine")"
    check "$rpm .rpm: no dependency but rpm's own" bash -c "
        ! rpm -qpR '$dist/pickone-$version-1.$rpm.rpm' 2>/dev/null | grep -v '^rpmlib('"
done

# The RPM into a scratch root and out again: no path of its own left.
rpm_root=$scratch/rpm-root
rpm_file=$dist/pickone-$version-1.${rpm_arch[$host_machine]}.rpm
check "rpm: its header names the source RPM there is" bash -c "
    [[ \$(rpm -qp --qf '%{SOURCERPM}' '$rpm_file') == pickone-$version-1.src.rpm ]]"
check "rpm: a URL and a changelog" bash -c "[[ -n \$(rpm -qp --qf '%{URL}' '$rpm_file') ]] &&
    rpm -qp --changelog '$rpm_file' | grep -q '$version-1'"
check "rpm: installs into a scratch root, musl's notice with it" bash -c "rpm --root '$rpm_root' --initdb &&
    rpm --root '$rpm_root' -i --nodeps '$rpm_file' && [[ \$('$rpm_root/usr/bin/pickone' only) == only ]] &&
    test -s '$rpm_root/usr/share/licenses/pickone/LICENSE' && test -s '$rpm_root/usr/share/man/man1/pickone.1.gz' &&
    test -s '$rpm_root/usr/share/zsh/site-functions/_pickone' &&
    grep -q 'Rich Felker' '$rpm_root/usr/share/licenses/pickone/COPYRIGHT.musl'"
check "rpm: owns its folders" bash -c "rpm --root '$rpm_root' -qf /usr/share/doc/pickone /usr/share/licenses/pickone"
rpm -qlp "$rpm_file" 2>/dev/null >"$scratch/rpm-paths"
check "rpm: erased, no path of its own left" bash -c "rpm --root '$rpm_root' -e pickone &&
    status=0 && while read -r path; do
        if [[ -e '$rpm_root'\$path ]]; then echo \"left: \$path\"; status=1; fi
    done <'$scratch/rpm-paths' && exit \$status"

finish || exit 1
"$here/rebuild-check.sh" "$dist"
