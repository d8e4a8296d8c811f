#!/usr/bin/env bash
# Checks what scripts/package wrote: every artifact and its checksum;
# lintian and rpmlint; each Linux executable static against musl, small,
# and running under its machine's qemu; the packages' and archives' files
# where they belong; the RPM installed into a scratch rpm database and
# erased without a trace; the Windows and DOS zips as their systems read
# them.
#
#   packages.sh DIST
set -u
here=$(realpath "$(dirname "$0")")
dist=$(realpath "${1:?usage: packages.sh DIST}")
# shellcheck source=scripts/release.sh
source "$here/../release.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/../../tests/lib.sh"

artifacts=("pickone-$version.tar.gz" "pickone-$version-1.src.rpm" "pickone-$version-dos.zip" PKGBUILD)
for machine in "${windows_machines[@]}"; do
    artifacts+=("pickone-$version-windows-$machine.zip")
done
for machine in "${machines[@]}"; do
    artifacts+=("pickone-$version-$machine-linux.tar.gz" "pickone-$version-1.${rpm_arch[$machine]}.rpm")
    for arch in ${debian[$machine]}; do
        artifacts+=("pickone_${version}_$arch.deb")
    done
done
# Each artifact has its bill of materials; the repositories are folders.
expected=(SHA256SUMS apt rpm)
for artifact in "${artifacts[@]}"; do
    expected+=("$artifact" "$artifact.cdx.json")
done
# A signed release: the signature of SHA256SUMS, and the public key.
signed=false
signing_key_id=
if [[ -e $dist/pickone.asc ]]; then
    signed=true
    expected+=(SHA256SUMS.asc pickone.asc)
    signing_key_id=$(gpg --batch --with-colons --import-options show-only --import "$dist/pickone.asc" 2>/dev/null |
        awk -F: '$1 == "pub" { print tolower(substr($5, 9)); exit }')
fi
check "every artifact, and each in SHA256SUMS" bash -c "cd '$dist' && sha256sum -c --strict --quiet SHA256SUMS &&
    diff <(printf '%s\n' ${expected[*]} | sort) <(ls | sort) &&
    diff <(printf '%s\n' ${expected[*]} | grep -vxE 'SHA256SUMS(\.asc)?|apt|rpm' | sort) <(awk '{ print \$2 }' SHA256SUMS)"

# A checker that is missing prints nothing, which would read as clean.
for tool in lintian rpmlint rpm rpm2cpio cpio dpkg-deb unzip; do
    command -v "$tool" >/dev/null || { echo "packages.sh: $tool is needed (scripts/test-all installs it)" >&2; exit 1; }
done

# lintian's own exit status passes warnings; no line at all is clean.
for deb in "$dist"/*.deb; do
    check "lintian --pedantic $(basename "$deb"): no error, no warning" bash -c "lintian --pedantic '$deb' 2>&1 |
        grep -v 'running with root privileges' | grep -E '^[EW]:' && exit 1 || exit 0"
done
# rpmlint with the RPM systems' settings. The errors allowed are what
# Fedora's guidelines do without (Group, Packager), and in an unsigned
# release the signature. The source package carries its
# recipe as pickone.rpmbuild, the name it has in the tree, which rpmbuild
# --rebuild finds by its flag: rpmlint's error that it finds no recipe file
# under the usual name is allowed there.
for rpm in "$dist"/*.rpm; do
    rc=(-r "$here/../../packaging/pickone.rpmlintrc") allowed='no-packager-tag|no-group-tag'
    # A signed RPM: rpmlint knows no key of ours (signed.sh verifies it).
    if $signed; then allowed+="|unknown-key $signing_key_id"; else allowed+='|no-signature'; fi
    [[ $rpm == *.src.rpm ]] && rc=() allowed+='|no-[a-z]*-file'
    check "rpmlint $(basename "$rpm"): no error but the allowed ones" bash -c "rpmlint -c '$here/../../packaging/rpmlint.toml' \
        ${rc[*]} '$rpm' 2>&1 | grep -E '^pickone[^ ]*: (E: |W: no-url-tag)' |
        grep -vE ': E: ($allowed)\$' && exit 1 || exit 0"
done

# Each machine's executable, from its archive, its .debs and its RPM, on its
# oldest processor.
executable_ok() { # MACHINE BINARY
    static_musl "$2" || return 1
    local size
    size=$(stat -c %s "$2")
    ((size <= 100 * 1024)) || { echo "$size bytes"; return 1; }
    [[ $("${qemu[$1]}" -cpu "$(oldest_cpu "$1")" "$2" only) == only ]] || { echo "did not print its operand"; return 1; }
}
for machine in "${machines[@]}"; do
    rpm=${rpm_arch[$machine]}
    name=pickone-$version-$machine-linux
    tar -xzf "$dist/$name.tar.gz" -C "$scratch"
    check "$machine archive: static against musl, at most 100 KB, runs" executable_ok "$machine" "$scratch/$name/pickone"
    for file in pickone.1 completions/pickone.bash completions/_pickone completions/pickone.fish README LICENSE \
        COPYRIGHT.musl; do
        check "$machine archive holds $file" test -s "$scratch/$name/$file"
    done
    check "$machine archive: its README names its machine and how to install" bash -c "
        grep -q '^This archive runs on ' '$scratch/$name/README' && grep -q 'install -Dm755 pickone' '$scratch/$name/README'"
    for deb in ${debian[$machine]}; do
        mkdir -p "$scratch/deb-$deb"
        dpkg-deb -x "$dist/pickone_${version}_$deb.deb" "$scratch/deb-$deb"
        check "$deb .deb: static against musl, at most 100 KB, runs" executable_ok "$machine" \
            "$scratch/deb-$deb/usr/bin/pickone"
        check "$deb .deb: no dependency, on the C library or else" bash -c "
            [[ -z \$(dpkg-deb -f '$dist/pickone_${version}_$deb.deb' Depends Pre-Depends) ]]"
    done
    mkdir -p "$scratch/rpm-$rpm"
    (cd "$scratch/rpm-$rpm" && rpm2cpio "$dist/pickone-$version-1.$rpm.rpm" | cpio -idm --quiet)
    check "$rpm .rpm: static against musl, at most 100 KB, runs" executable_ok "$machine" \
        "$scratch/rpm-$rpm/usr/bin/pickone"
    check "$rpm .rpm: no dependency but rpm's own" bash -c "
        ! rpm -qpR '$dist/pickone-$version-1.$rpm.rpm' 2>/dev/null | grep -v '^rpmlib('"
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

for machine in "${windows_machines[@]}"; do
    dir=pickone-$version-windows-$machine
    check "Windows $machine zip: pickone.exe, CR LF texts, mingw-w64's notice" bash -c "cd '$scratch' &&
        unzip -q '$dist/$dir.zip' && [[ -s $dir/pickone.exe && -s $dir/LICENSE.txt ]] &&
        grep -q 'mingw-w64' $dir/MINGW-W64.txt && ! grep -qv \$'\r\$' $dir/README.txt $dir/LICENSE.txt $dir/MINGW-W64.txt"
    check "Windows $machine zip: pickone.exe imports KERNEL32 and msvcrt alone, and their 64-bit clock" windows_imports "$scratch/$dir/pickone.exe"
done

# DOS: FreeDOS's layout, names upper-case 8.3, texts CR LF in 80 columns.
dos=$scratch/dos
mkdir -p "$dos"
(cd "$dos" && unzip -q "$dist/pickone-$version-dos.zip")
check "DOS zip: FreeDOS's layout" bash -c "cd '$dos' && diff <(find . -type f | sort) - <<'LAYOUT'
./APPINFO/PICKONE.LSM
./BIN/PICKONE.COM
./DOC/PICKONE/LICENSE.TXT
./DOC/PICKONE/README.TXT
./SOURCE/PICKONE/SOURCES.ZIP
LAYOUT"
check "DOS zip: SOURCES.ZIP holds the source tarball's files" bash -c "
    diff <(unzip -Z1 '$dos/SOURCE/PICKONE/SOURCES.ZIP' | sort) <(tar -tzf '$dist/pickone-$version.tar.gz' | grep -v '/\$' | sort)"
check "DOS zip: every name upper-case 8.3" bash -c "cd '$dos' && ! find . -mindepth 1 | sed 's|.*/||' |
    grep -vE '^[A-Z0-9_-]{1,8}(\\.[A-Z0-9_-]{1,3})?\$'"
check "DOS zip: texts CR LF, at most 80 columns" bash -c "cd '$dos' && for text in APPINFO/PICKONE.LSM DOC/PICKONE/*.TXT; do
    ! grep -qv \$'\r\$' \$text && ! tr -d '\r' <\$text | grep -q '.\\{81\\}' || { echo \$text; exit 1; }; done"
check "DOS zip: an LSM record with its fields" bash -c "tr -d '\r' <'$dos/APPINFO/PICKONE.LSM' >'$scratch/lsm' &&
    [[ \$(head -n 1 '$scratch/lsm') == Begin3 && \$(tail -n 1 '$scratch/lsm') == End ]] &&
    for field in Title Version Entered-date Description Summary Keywords Author Maintained-by Primary-site \
        Platforms Copying-policy; do grep -q \"^\$field: \" '$scratch/lsm' || { echo \"no \$field\"; exit 1; }; done &&
    grep -q '^Version: *$version\$' '$scratch/lsm'"

finish
