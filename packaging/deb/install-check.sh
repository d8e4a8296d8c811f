#!/usr/bin/env bash
# Why: a .deb must install and purge cleanly on old and new releases. The
# amd64 .deb installed as a user would, with apt-get, into minimal
# systems of Debian releases old and new; both forms run there; then it is
# purged, and not one of its files may be left behind.
#
#   install-check.sh DEB CHROOTS [SUITE...]
#
# Each release's system is made once (lib/debian-root.sh) and kept in
# CHROOTS/SUITE-deb for the next run: this check's own, which the apt
# check, running at once, does not enter. The default suites are the
# current release and the oldest one Debian's archive still serves.
set -u
deb=$(realpath "${1:?usage: install-check.sh DEB CHROOTS [SUITE...]}")
chroots=${2:?usage: install-check.sh DEB CHROOTS [SUITE...]}
shift 2
suites=("$@")
((${#suites[@]})) || suites=(trixie bullseye)
mkdir -p "$chroots"
# shellcheck source=lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"

for suite in "${suites[@]}"; do
    root=$chroots/$suite-deb
    made=$("$(dirname "$0")/../../lib/debian-root.sh" "$suite" "$root") ||
        { fail "$suite: debootstrap" "$made"; continue; }
    [[ -z $made ]] || echo "$made"
    in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C TZ=UTC "$@"; }
    # A run that died halfway may have left it installed.
    in_root dpkg --purge pickone >/dev/null 2>&1
    cp "$deb" "$root/tmp/pickone.deb"
    printf '3\r\nred\r\ngreen\r\nblue\r\n' >"$root/tmp/colours"
    check "$suite: apt-get install ./pickone.deb" in_root apt-get install -y -q /tmp/pickone.deb
    check "$suite: the argument form" bash -c "[[ \$(chroot '$root' /usr/bin/pickone only) == only ]]"
    check "$suite: the file form" bash -c "[[ \$(chroot '$root' /usr/bin/pickone -f /tmp/colours) =~ ^(red|green|blue)\$ ]]"
    check "$suite: the man page is where man looks" test -s "$root/usr/share/man/man1/pickone.1.gz"
    in_root dpkg-query -L pickone >"$root.files" 2>/dev/null
    check "$suite: apt-get purge" in_root apt-get purge -y -q pickone
    # Every file the package listed is gone, and so is every folder that
    # nothing else fills.
    check "$suite: nothing left behind" bash -c "
        status=0
        while read -r path; do
            [[ -n \$path && ( -e '$root'\$path || -L '$root'\$path ) ]] || continue
            [[ -d '$root'\$path && ! -L '$root'\$path && -n \$(ls -A '$root'\$path) ]] && continue
            echo \"left: \$path\"
            status=1
        done <'$root.files'
        exit \$status"
    rm -f "$root/tmp/pickone.deb" "$root/tmp/colours"
done

finish
