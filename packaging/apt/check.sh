#!/usr/bin/env bash
# Why: most Debian users will install through the repository, and a mirror
# must not be able to change what they get. The signed apt repository
# (dist/apt, as the manifest names it), added as a user adds it, in
# minimal systems of Debian releases old and new: the key in
# /etc/apt/keyrings, the source in
# /etc/apt/sources.list.d (a one-line .list on the old release, the
# repository's own deb822 pickone.sources on the new, as it ships, the
# release's URL, PICKONE_URL, alone replaced), then apt-get
# update, install pickone, both forms run, and purge. A tampered InRelease,
# and a tampered .deb in the pool, are refused. The repository is read from
# a file: URI, as apt reads it from a web server, signatures and hashes
# checked alike.
#
#   check.sh DIST CHROOTS [SUITE...]
#
# The systems are the suites' minimal ones, as ../deb/install-check.sh has
# them, made once in CHROOTS/SUITE-apt: this check's own, which the .deb's
# check and signed.sh, running at once, do not enter.
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
chroots=${2:?usage: check.sh DIST CHROOTS [SUITE...]}
shift 2
suites=("$@")
((${#suites[@]})) || suites=(trixie bullseye)

# The release as a web server serves it, at file: URIs below /srv/pickone
# in each system: pickone.sources as it ships, its URL's prefix,
# PICKONE_URL, alone replaced, so that URIs naming what the release lacks
# are found. served: the repository's folder below that URL, as URIs
# names it.
# An unsigned release has no repository (make.sh): that is all to check.
if ! release_signed "$dist"; then
    check "an unsigned release: no apt repository" test ! -e "$dist/apt"
    finish
    exit
fi
url=$(release_url "$dist")
repository=$(folder_of "$dist" "$(basename "$here")")
sources_file=$dist/$repository/pickone.sources
served=$(sed -n "s|^URIs: $url/\\([^/]*\\)/*\$|\\1|p" "$sources_file")
repository_named() {
    [[ -n $served && -s $dist/$served/dists/stable/InRelease ]] ||
        { echo "$(grep '^URIs:' "$sources_file"): not the release's apt repository"; return 1; }
}
# Nothing else can be served without it.
check "pickone.sources: its URIs are the release's apt repository, below $url" repository_named || { finish; exit 1; }

# Only pickone's source is read, so that no Debian mirror is asked; the
# lists of the release's own stay.
only_pickone=(-o Dir::Etc::SourceList=/dev/null -o APT::Get::List-Cleanup=false -q)

for suite in "${suites[@]}"; do
    root=$chroots/$suite-apt
    made=$("$here/../../lib/debian-root.sh" "$suite" "$root") || { fail "$suite: debootstrap" "$made"; continue; }
    [[ -z $made ]] || echo "$made"
    in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C TZ=UTC "$@"; }
    # A run that died halfway may have left its traces.
    clean() {
        in_root dpkg --purge pickone >/dev/null 2>&1
        rm -rf "$root/srv/pickone" "$root/etc/apt/keyrings/pickone.asc" "$root"/etc/apt/sources.list.d/pickone.*
        rm -f "$root"/var/lib/apt/lists/*pickone*
    }
    clean
    mkdir -p "$root/srv/pickone" "$root/etc/apt/keyrings"
    install -m 644 "$dist/pickone.asc" "$root/etc/apt/keyrings/pickone.asc"
    # site NAME: the release's repository served again, from
    # /srv/pickone/NAME; its folder there on stdout.
    site() {
        mkdir -p "$root/srv/pickone/$1"
        cp -a "$dist/$served" "$root/srv/pickone/$1/$served"
        echo "$root/srv/pickone/$1/$served"
    }
    # source_list NAME: the source of the site /srv/pickone/NAME.
    source_list() {
        rm -f "$root"/etc/apt/sources.list.d/pickone.*
        if [[ $suite == bullseye ]]; then
            echo "deb [signed-by=/etc/apt/keyrings/pickone.asc] file:/srv/pickone/$1/$served stable main" \
                >"$root/etc/apt/sources.list.d/pickone.list"
        else
            sed "s|$url/|file:/srv/pickone/$1/|g" "$sources_file" >"$root/etc/apt/sources.list.d/pickone.sources"
        fi
    }
    site good >/dev/null
    source_list good
    printf '3\r\nred\r\ngreen\r\nblue\r\n' >"$root/tmp/colours"
    check "$suite: apt-get update, with the signed repository" bash -c "
        chroot '$root' apt-get update ${only_pickone[*]} 2>&1 | tee /dev/stderr | grep -qE '^(W|E|Err):' && exit 1
        exit \${PIPESTATUS[0]}"
    check "$suite: apt-get install pickone, $version-1, from it" bash -c "
        chroot '$root' apt-get install -y ${only_pickone[*]} pickone &&
        [[ \$(chroot '$root' dpkg-query -W -f '\${Version}' pickone) == '$version-1' ]]"
    check "$suite: the argument form" bash -c "[[ \$(chroot '$root' /usr/bin/pickone only) == only ]]"
    check "$suite: the file form" bash -c "[[ \$(chroot '$root' /usr/bin/pickone -f /tmp/colours) =~ ^(red|green|blue)\$ ]]"
    check "$suite: apt-get purge pickone" bash -c "chroot '$root' apt-get purge -y -q pickone &&
        [[ ! -e '$root/usr/bin/pickone' ]]"

    # Every architecture the repository serves: apt resolves pickone for
    # it, as a system of that architecture would, and downloads the very
    # .deb the release made for it.
    every_architecture=()
    for arch in "${debian_architectures[@]}"; do every_architecture+=(-o "APT::Architectures::=$arch"); done
    check "$suite: apt-get update, for all ${#debian_architectures[@]} architectures" bash -c "
        chroot '$root' apt-get update ${only_pickone[*]} ${every_architecture[*]} 2>&1 | tee /dev/stderr |
            grep -qE '^(W|E|Err):' && exit 1
        exit \${PIPESTATUS[0]}"
    for arch in "${debian_architectures[@]}"; do
        check "$suite: apt-get download pickone:$arch, the release's .deb for $arch" bash -c "
            rm -rf '$root/tmp/download' && mkdir -m 777 '$root/tmp/download' &&
            chroot '$root' sh -c 'cd /tmp/download && apt-get download -q ${only_pickone[*]} ${every_architecture[*]} pickone:$arch' &&
            got=('$root'/tmp/download/*.deb) && [[ \${#got[@]} == 1 ]] && cmp \"\${got[0]}\" '$dist/pickone_${version}_$arch.deb' &&
            [[ \$(dpkg-deb -f \"\${got[0]}\" Architecture) == '$arch' ]]"
    done
    rm -rf "$root/tmp/download"

    # A client that takes Release and its detached Release.gpg, as some
    # mirrors and proxies serve them, with no InRelease: the detached
    # signature is made by the same key.
    detached=$(site detached)
    rm "$detached/dists/stable/InRelease"
    source_list detached
    rm -f "$root"/var/lib/apt/lists/*pickone*
    check "$suite: no InRelease: apt-get update verifies Release.gpg, and installs" bash -c "
        chroot '$root' apt-get update ${only_pickone[*]} >'$root/tmp/update.log' 2>&1 &&
        ! grep -qE '^(W|E|Err):' '$root/tmp/update.log' &&
        chroot '$root' apt-get install -y ${only_pickone[*]} pickone >/dev/null &&
        chroot '$root' apt-get purge -y -q pickone >/dev/null || { cat '$root/tmp/update.log'; exit 1; }"
    rm -f "$root"/var/lib/apt/lists/*pickone*

    # A mirror that changed what the signed Release says: a checksum of an
    # index, as it would to serve other packages.
    signature=$(site signature)
    perl -0pi -e 's/^(SHA256:\n )([0-9a-f])/$1 . ($2 eq "f" ? "0" : "f")/me' "$signature/dists/stable/InRelease"
    rm "$signature/dists/stable/Release.gpg"
    source_list signature
    check "$suite: a tampered InRelease: apt-get update refuses it" bash -c "
        ! cmp -s '$dist/$served/dists/stable/InRelease' '$signature/dists/stable/InRelease' &&
        ! chroot '$root' apt-get update ${only_pickone[*]} >'$root/tmp/update.log' 2>&1 &&
        grep -qE 'BADSIG|signatures were invalid|is not signed' '$root/tmp/update.log' &&
        ! chroot '$root' apt-get install -y ${only_pickone[*]} pickone >/dev/null 2>&1 || { cat '$root/tmp/update.log'; exit 1; }"
    rm -f "$root"/var/lib/apt/lists/*pickone*

    # A mirror that replaced a .deb, and left the signed indexes as they are.
    deb=$(site package)/pool/main/p/pickone/pickone_${version}_$(dpkg --print-architecture).deb
    tamper "$deb"
    source_list package
    check "$suite: a tampered .deb in the pool: apt-get install refuses it" bash -c "
        ! cmp -s '$dist/$served/pool/main/p/pickone/${deb##*/}' '$deb' &&
        chroot '$root' apt-get update ${only_pickone[*]} >/dev/null 2>&1 &&
        ! chroot '$root' apt-get install -y ${only_pickone[*]} pickone >'$root/tmp/install.log' 2>&1 &&
        grep -qE 'Hash Sum mismatch|unexpected size' '$root/tmp/install.log' && [[ ! -e '$root/usr/bin/pickone' ]] ||
        { cat '$root/tmp/install.log'; exit 1; }"
    clean
    rm -f "$root/tmp/colours" "$root/tmp/update.log" "$root/tmp/install.log"
done

finish
