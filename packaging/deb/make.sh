#!/usr/bin/env bash
# Why: Debian, Ubuntu and Raspberry Pi OS install .debs.
# For each Debian architecture of each machine, pickone_<version>_<arch>.deb:
# the machine's staged tree (its executable, static against musl, the man
# page, the completions), the copyright file (copyright, then the notice
# of the musl linked in), a changelog and the control file (control.in),
# lintian's overrides (lintian-overrides). Run by scripts/package; its
# checks are check.sh and install-check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"

# The copyright file: pickone's, then musl's own paragraphs, their paths
# put below musl/, as the executable holds musl too.
deb_copyright() { # MACHINE
    cat "$root/packaging/deb/copyright"
    echo
    awk 'BEGIN { RS = ""; ORS = "\n\n" } NR > 1 && !/^Files: debian\// { print }' \
        "$stage/linux-$1/COPYRIGHT.musl" |
        sed -e 's|^Files: |Files: musl/|' -e 's|^       \([^ ]\)|       musl/\1|' | sed '$d'
}

deb() { # MACHINE ARCH
    local machine=$1 arch=$2 tree=$work/deb-$2/pickone
    local file=pickone_${version}_$arch.deb
    echo "$file"
    mkdir -p "$tree"
    cp -a "$stage/linux-$machine/root/." "$tree/"
    # Debian's zsh reads vendor-completions, not site-functions.
    mkdir -p "$tree/usr/share/zsh/vendor-completions"
    mv "$tree/usr/share/zsh/site-functions/_pickone" "$tree/usr/share/zsh/vendor-completions/"
    rmdir "$tree/usr/share/zsh/site-functions"
    gzip -9n "$tree/usr/share/man/man1/pickone.1"
    local doc=$tree/usr/share/doc/pickone
    rm "$doc/LICENSE"  # Debian's copyright file carries it
    deb_copyright "$machine" >"$doc/copyright"
    {
        printf 'pickone (%s-1) unstable; urgency=medium\n\n' "$version"
        printf '  * Release %s: a static executable against musl.\n\n' "$version"
        printf ' -- the pickone authors <%s>  %s\n' "$maintainer_address" "$(date -u -d "@$SOURCE_DATE_EPOCH" -R)"
    } | gzip -9n >"$doc/changelog.Debian.gz"
    mkdir -p "$tree/usr/share/lintian/overrides"
    cp "$root/packaging/deb/lintian-overrides" "$tree/usr/share/lintian/overrides/pickone"
    mkdir -p "$tree/DEBIAN"
    # No Depends: the executable is static, so the package installs on every
    # release, old or new.
    fill deb/control.in "ARCH=$arch" "INSTALLED_SIZE=$(du -sk --exclude=DEBIAN "$tree" | cut -f1)" \
        "DESCRIPTION=$(sed 's/^/ /' <<<"$description")" >"$tree/DEBIAN/control"
    (cd "$tree" && find usr -type f | sort | xargs md5sum >DEBIAN/md5sums)
    stamp_commit_time "$tree"
    dpkg-deb --root-owner-group -Zxz -z9 --build "$tree" "$dist/$file" >/dev/null || cannot_build "$file"
    manifest_row "$file" "linux-$machine" usr/bin/pickone
}
for machine in "${machines[@]}"; do
    for arch in ${debian[$machine]}; do
        deb "$machine" "$arch"
    done
done
