#!/usr/bin/env bash
# Why: Fedora and RHEL users install through the repository, and a mirror
# must not be able to change what they get. The signed dnf repository
# (dist/dnf, as the manifest names it), added as a user adds it: its pickone.repo (gpgcheck=1,
# repo_gpgcheck=1, metadata_expire in hours) as it ships, the release's
# URL (PICKONE_URL) alone replaced by the release's folder, at file: URLs,
# into an empty system (dnf --installroot); dnf imports the
# key, installs pickone, both forms run, and it erases it. It refuses a
# tampered RPM: as it is served, with metadata remade for it, and with that
# metadata's signature not asked for (repo_gpgcheck=0), which leaves the
# RPM's own signature to refuse it.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
scratch=$(mktemp -d /tmp/pickone-dnf.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
command -v dnf >/dev/null || { echo "check.sh: dnf is needed (scripts/test-all installs it)" >&2; exit 1; }
arch=${rpm_arch[$host_machine]}

# The release as a web server serves it, at file: URLs: pickone.repo as
# it ships, its URL's prefix, PICKONE_URL, alone replaced, so that a
# baseurl or gpgkey naming what the release lacks is found. served: the
# repository's folder below that URL, as baseurl names it.
# An unsigned release has no repository (make.sh): that is all to check.
if ! release_signed "$dist"; then
    check "an unsigned release: no dnf repository" test ! -e "$dist/dnf"
    finish
    exit
fi
url=$(release_url "$dist")
repository=$(folder_of "$dist" "$(basename "$here")")
repo_file=$dist/$repository/pickone.repo
served=$(sed -n "s|^baseurl=$url/\([^/]*\)/*\$|\1|p" "$repo_file")
repository_named() {
    [[ -n $served && -s $dist/$served/repodata/repomd.xml ]] ||
        { echo "$(grep '^baseurl=' "$repo_file"): not the release's dnf repository"; return 1; }
}
# Nothing else can be served without it.
check "pickone.repo: its baseurl is the release's dnf repository, below $url" repository_named || { finish; exit 1; }
check "pickone.repo: its gpgkey is the release's key" grep -qx "gpgkey=$url/pickone.asc" "$repo_file"
# site NAME: scratch/NAME, the release served again, with a repository of
# its own to change.
site() {
    mkdir "$scratch/$1"
    ln -s "$dist"/* "$scratch/$1/"
    rm -f "$scratch/$1/$served"
    cp -a "$dist/$served" "$scratch/$1/$served"
}
# system NAME SITE [SETTING...]: an empty system, scratch/NAME-root, whose
# one repository is pickone.repo with SITE for the release's URL, SETTINGs
# added.
system() {
    local name=$1-root site=$2
    shift 2
    mkdir -p "$scratch/$name/etc/yum.repos.d"
    sed "s|$url/|file://$site/|g" "$repo_file" >"$scratch/$name/etc/yum.repos.d/pickone.repo"
    printf '%s\n' "$@" >>"$scratch/$name/etc/yum.repos.d/pickone.repo"
}
in_system() { # NAME DNF-ARGS...
    local name=$1-root
    shift
    dnf -y --installroot="$scratch/$name" --setopt=reposdir="$scratch/$name/etc/yum.repos.d" --releasever=1 \
        --noplugins --setopt=install_weak_deps=False --forcearch="$arch" "$@"
}
# tampered NAME: a site whose RPM for this machine has one byte of its
# payload, its last, changed.
tampered() {
    site "$1"
    tamper "$scratch/$1/$served/pickone-$version-1.$arch.rpm"
}
printf '3\r\nred\r\ngreen\r\nblue\r\n' >"$scratch/colours"

# What pickone.repo asks of dnf, each once: both signatures checked, and a
# new release seen within hours, not dnf's default of 48.
repo_settings() {
    local settings
    settings=$(grep -E '^(gpgcheck|repo_gpgcheck|metadata_expire)=' "$1" |
        sed -E 's/^metadata_expire=[1-9][0-9]?h$/metadata_expire=hours/' | sort | tr '\n' ' ')
    [[ $settings == 'gpgcheck=1 metadata_expire=hours repo_gpgcheck=1 ' ]] || { echo "$settings"; return 1; }
}
check "pickone.repo: gpgcheck=1, repo_gpgcheck=1, metadata_expire in hours" repo_settings "$repo_file"

system good "$dist"
installed() {
    in_system good install pickone >"$scratch/install.log" 2>&1 && grep -q 'Importing GPG key' "$scratch/install.log" &&
        [[ $(rpm --root "$scratch/good-root" -q --qf '%{VERSION}-%{RELEASE}' pickone) == "$version-1" ]] ||
        { cat "$scratch/install.log"; return 1; }
}
removed() {
    local files file
    files=$(rpm --root "$scratch/good-root" -ql pickone) && in_system good remove pickone >/dev/null 2>&1 || return 1
    for file in $files; do
        [[ ! -e $scratch/good-root$file ]] || { echo "left: $file"; return 1; }
    done
}
check "dnf install pickone: the key imported, the repository and the RPM verified" installed
check "the argument form" bash -c "[[ \$('$scratch/good-root/usr/bin/pickone' only) == only ]]"
check "the file form" bash -c "[[ \$('$scratch/good-root/usr/bin/pickone' -f '$scratch/colours') =~ ^(red|green|blue)\$ ]]"
check "dnf remove pickone: no file of its own left" removed

# refused NAME WHAT: dnf in system NAME does not install pickone, and says
# WHAT (a regular expression).
refused() {
    ! in_system "$1" install pickone >"$scratch/$1.log" 2>&1 && grep -qiE "$2" "$scratch/$1.log" &&
        [[ ! -e $scratch/$1-root/usr/bin/pickone ]] || { cat "$scratch/$1.log"; return 1; }
}

tampered served
system as-served "$scratch/served"
check "a tampered RPM, as the repository serves it: refused" refused as-served 'checksum|digest|mismatch'

# A mirror that remade the metadata for its RPM; the signature of that
# metadata, which it cannot make, is the old one.
tampered remade
createrepo_c --quiet --no-database --general-compress-type=gz "$scratch/remade/$served" >/dev/null
system remade-metadata "$scratch/remade"
check "a tampered RPM, its metadata remade: refused, repomd.xml's signature is bad" refused remade-metadata \
    'signature|GPG|gpg'
system remade-unchecked "$scratch/remade" repo_gpgcheck=0
check "a tampered RPM, its metadata remade, repo_gpgcheck=0: refused by the RPM's own signature" refused \
    remade-unchecked 'signature|GPG|gpg|digest'

# A mirror that serves the RPM with its signature removed, every digest
# valid, and metadata made for it: gpgcheck=1 alone refuses it.
site unsigned
rpmsign --delsign "$scratch/unsigned/$served/pickone-$version-1.$arch.rpm" >/dev/null
createrepo_c --quiet --no-database --general-compress-type=gz "$scratch/unsigned/$served" >/dev/null
system unsigned-unchecked "$scratch/unsigned" repo_gpgcheck=0
check "an unsigned RPM, its digests valid, its metadata remade, repo_gpgcheck=0: refused" bash -c "
    rpm -K --nosignature '$scratch/unsigned/$served/pickone-$version-1.$arch.rpm' >/dev/null &&
    ! rpm -qp --qf '%{SIGPGP:pgpsig}%{RSAHEADER:pgpsig}' '$scratch/unsigned/$served/pickone-$version-1.$arch.rpm' | grep -q 'Key ID'" &&
    check "  and dnf refuses it" refused unsigned-unchecked 'not signed|signature|GPG|gpg'

finish
