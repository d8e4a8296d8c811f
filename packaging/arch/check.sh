#!/usr/bin/env bash
# Why: Arch users build pickone from the PKGBUILD themselves. The Arch Linux
# package as Arch builds and installs it: dist/PKGBUILD's architectures,
# Arch's names for the table's machines (arches.sh); dist/PKGBUILD built
# from the source tarball by makepkg as an unprivileged user (with its
# tests), installed into a scratch root with pacman -r, run there, and
# removed with nothing of its own left; in a plain chroot or container too,
# with no mounts to see. Run as root.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
for tool in makepkg pacman bsdtar fakeroot; do
    command -v "$tool" >/dev/null || { echo "check.sh: $tool is needed (scripts/test-all installs it)" >&2; exit 1; }
done
# makepkg's tests run as $builder under the frozen clock, in this run's
# own /dev/shm: there no clock file a process of root's left can stop them.
# shellcheck source=lib/own-shm.sh
source "$(dirname "$0")/../../lib/own-shm.sh"
own_shm "$BASH" "$0" "$@" || true
builder=nobody
scratch=$(mktemp -d /tmp/pickone-arch.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir "$scratch/build"
cp "$dist/PKGBUILD" "$dist/pickone-$version.tar.gz" "$scratch/build/"
chown -R "$builder" "$scratch/build"

check "the PKGBUILD's architectures: packaging/machines', by Arch's names" "$(dirname "$0")/arches.sh" "$dist/PKGBUILD"
# Debian's makepkg: the build's dependencies are Debian's packages, not
# pacman's, so --nodeps; its tests run (check()).
check "makepkg, as $builder" setpriv --reuid="$builder" --regid=nogroup --clear-groups env -i PICKONE_OWN_SHM="${PICKONE_OWN_SHM:-}" \
    PATH=/usr/bin:/bin HOME="$scratch/build" SOURCE_DATE_EPOCH="$(date +%s)" \
    bash -c "cd '$scratch/build' && makepkg --nodeps --noconfirm 2>&1 | tail -n 30; exit \${PIPESTATUS[0]}"
package=$(find "$scratch/build" -name "pickone-$version-1-*.pkg.tar.*" | head -n 1)
check "makepkg: the sums in the PKGBUILD are the tarball's" bash -c "
    grep -q \"\$(sha256sum '$dist/pickone-$version.tar.gz' | cut -d' ' -f1)\" '$dist/PKGBUILD'"

root=$scratch/root
mkdir -p "$root/var/lib/pacman"
# pacman's own settings, without CheckSpace: that check reads the machine's
# mounts, which a plain chroot or container has none of, and a folder needs
# no free-space check.
printf '[options]\nArchitecture = auto\nSigLevel = Never\n' >"$scratch/pacman.conf"
pacman=(pacman --config "$scratch/pacman.conf" -r "$root")
check "pacman -U into a scratch root" bash -c "$(printf '%q ' "${pacman[@]}") -U --noconfirm --nodeps --nodeps '$package' 2>&1"
check "the argument form, installed" bash -c "[[ \$('$root/usr/bin/pickone' only) == only ]]"
check "the man page, the completions and the licence, installed" bash -c "cd '$root/usr/share' &&
    test -s man/man1/pickone.1.gz -o -s man/man1/pickone.1 && test -s bash-completion/completions/pickone &&
    test -s zsh/site-functions/_pickone && test -s fish/vendor_completions.d/pickone.fish &&
    test -s licenses/pickone/LICENSE"
"${pacman[@]}" -Qlq pickone >"$scratch/files" 2>/dev/null
check "pacman -R, nothing of its own left" bash -c "$(printf '%q ' "${pacman[@]}") -R --noconfirm pickone 2>&1 &&
    status=0 && while read -r path; do
        [[ -e '$root'\$path && ! -d '$root'\$path ]] && { echo \"left: \$path\"; status=1; }
    done <'$scratch/files'; exit \$status"
finish
