#!/usr/bin/env bash
# Why: a user must be able to verify what they took with our key alone.
# Checks a signed release (scripts/package with PICKONE_SIGNING_KEY) with
# its public key, pickone.asc, alone: gpg verifies SHA256SUMS.asc, made at
# the commit's time, and refuses a tampered SHA256SUMS; rpm, this system's
# and the oldest ones in reach (Debian 11's, and Ubuntu 20.04's, of RHEL 8's
# series, each in a minimal system made once in CHROOTS), verifies every
# RPM, wherever in the release, and refuses a tampered one.
#
#   signed.sh DIST CHROOTS
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
chroots=${2:?usage: signed.sh DIST CHROOTS}
scratch=$(mktemp -d /tmp/pickone-signed.XXXXXX)
trap 'gpgconf --homedir "$scratch/gnupg" --kill all 2>/dev/null; rm -rf "$scratch"' EXIT

# An unsigned release (scripts/package without PICKONE_SIGNING_KEY) has no
# signature to verify: it carries none, and its checksums hold.
if ! release_signed "$dist"; then
    check "an unsigned release carries no key and no signature" bash -c "cd '$dist' &&
        [[ -z \$(find . -name '*.asc' -o -name '*.gpg' -o -name InRelease | head -n 1) ]]"
    check "SHA256SUMS: every file it lists" bash -c "cd '$dist' && sha256sum -c --strict --quiet SHA256SUMS"
    skip "the signatures, by gpg and by rpm old and new" "the release is unsigned"
    finish
    exit
fi

# A GnuPG home that knows pickone.asc and nothing else.
mkdir -m 700 "$scratch/gnupg"
check "pickone.asc: one public key" bash -c "gpg --homedir '$scratch/gnupg' --batch --quiet --import '$dist/pickone.asc' &&
    [[ \$(gpg --homedir '$scratch/gnupg' --batch --with-colons --list-keys | grep -c '^pub:') == 1 ]]"

# shellcheck source=scripts/signing.sh
source "$here/../signing.sh"
check "pickone.asc: no secret key" signing_public_only "$dist/pickone.asc"

# The commit's time, or the key's when it is newer.
commit_time=$(tar -xzOf "$dist/pickone-$version.tar.gz" "pickone-$version/SOURCE_DATE_EPOCH")
key_time=$(gpg --homedir "$scratch/gnupg" --batch --with-colons --list-keys | awk -F: '$1 == "pub" { print $6; exit }')
signature_time=$((commit_time > key_time ? commit_time : key_time))
check "gpg --verify SHA256SUMS.asc: a good signature, made at $(date -u -d "@$signature_time" '+%F %T UTC')" bash -c "
    verify() { gpg --homedir '$scratch/gnupg' --batch --status-fd 1 --verify \"\$@\" 2>/dev/null; }
    verify '$dist/SHA256SUMS.asc' '$dist/SHA256SUMS' | awk '\$2 == \"VALIDSIG\" { print \$5 }' | grep -qx '$signature_time'"
check "SHA256SUMS: every file it lists" bash -c "cd '$dist' && sha256sum -c --strict --quiet SHA256SUMS"
# The first checksum changed, each of its digits shifted: what a mirror
# that replaced that file would have to do.
sed '1y/0123456789abcdef/123456789abcdef0/' "$dist/SHA256SUMS" >"$scratch/SHA256SUMS"
check "a tampered SHA256SUMS: gpg --verify refuses it" bash -c "! cmp -s '$dist/SHA256SUMS' '$scratch/SHA256SUMS' &&
    ! gpg --homedir '$scratch/gnupg' --batch --verify '$dist/SHA256SUMS.asc' '$scratch/SHA256SUMS' 2>'$scratch/bad.log' &&
    grep -q 'BAD signature' '$scratch/bad.log'"

# rpm_checks NAME DIST SCRATCH RUNNER...: rpm, run by RUNNER (env, or
# chroot into an old system), with DIST and SCRATCH as it sees them:
# it imports the key into a database of its own, verifies each RPM of
# DIST, and refuses the tampered one.
rpm_checks() {
    local name=$1 dist_seen=$2 scratch_seen=$3
    shift 3
    check "$name: imports pickone.asc" "$@" sh -c 'rpm --dbpath "$2/rpmdb" --initdb &&
        rpm --dbpath "$2/rpmdb" --import "$1/pickone.asc"' sh "$dist_seen" "$scratch_seen"
    # All of them: a copy that lost some would pass the rest.
    check "$name: every RPM, the repository's copies too, all $rpm_count, signed, its signature and digests verified" \
        "$@" sh -c '
        found=0
        for rpm in $(find "$1" -name "*.rpm" | sort); do
            rpm --dbpath "$2/rpmdb" -Kv "$rpm" >"$2/k.log" 2>&1 &&
            grep -q "Header V4 RSA/SHA256 Signature, key ID .*: OK" "$2/k.log" &&
            ! grep -qE "NOKEY|BAD|NOT OK" "$2/k.log" || { cat "$2/k.log"; exit 1; }
            found=$((found + 1))
        done
        [ "$found" -eq "$3" ] || { echo "$found RPMs in $1, not the release'"'"'s $3"; exit 1; }' sh \
        "$dist_seen" "$scratch_seen" "$rpm_count"
    check "$name: refuses a tampered RPM" "$@" sh -c '! rpm --dbpath "$2/rpmdb" -K "$2/tampered.rpm"' sh \
        "$dist_seen" "$scratch_seen"
}
rpms=("$dist"/*."${rpm_arch[$host_machine]}".rpm)
rpm_count=$(find "$dist" -name '*.rpm' | wc -l)
# One byte of its payload, its last, changed.
cp "${rpms[0]}" "$scratch/tampered.rpm"
tamper "$scratch/tampered.rpm"
check "the tampered RPM differs from the RPM" bash -c "! cmp -s '$scratch/tampered.rpm' '${rpms[0]}'"
mkdir "$scratch/rpm"
cp "$scratch/tampered.rpm" "$scratch/rpm/"
rpm_checks "rpm $(rpm --version | awk '{ print $3 }')" "$dist" "$scratch/rpm" env

# The oldest rpm of each family in reach, in a minimal system of its own:
# Debian 11's (4.16), and Ubuntu 20.04's (4.14, the series of RHEL 8's),
# whose archive is checked with the Ubuntu keyring that Debian 13 ships,
# fetched by Debian 13's apt in a system of its own, which the checks beside
# this one do not enter.
ubuntu_keyring() {
    local keyring=$chroots/ubuntu-archive-keyring.gpg trixie=$chroots/trixie-keyring
    [[ ! -s $keyring ]] || return 0
    "$here/../../lib/debian-root.sh" trixie "$trixie" >&2 &&
        chroot "$trixie" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C sh -c '
            rm -f /tmp/ubuntu-keyring_*.deb && apt-get update -q >/dev/null && cd /tmp &&
            apt-get download -q ubuntu-keyring >/dev/null 2>&1' &&
        dpkg-deb --fsys-tarfile "$trixie"/tmp/ubuntu-keyring_*.deb |
        tar -xO ./usr/share/keyrings/ubuntu-archive-keyring.gpg >"$keyring.new" && mv "$keyring.new" "$keyring"
    local status=$?
    rm -f "$trixie"/tmp/ubuntu-keyring_*.deb "$keyring.new"
    return "$status"
}
# Both systems at once: on a fresh machine each is a debootstrap, which
# mostly waits on its archive. make_old OLD: its system; its output and then
# its status in $scratch/OLD.made.
make_old() {
    local archive=()
    if [[ $1 == focal ]]; then
        ubuntu_keyring || { echo "the Ubuntu keyring, from Debian 13, could not be fetched"; return 1; }
        archive=(--ubuntu "$chroots/ubuntu-archive-keyring.gpg")
    fi
    "$here/../../lib/debian-root.sh" "${archive[@]}" "$1" "$chroots/$1-rpm" rpm
}
for old in bullseye focal; do
    { make_old "$old"; echo "status $?"; } >"$scratch/$old.made" 2>&1 &
done
wait
for old in bullseye focal; do
    root=$chroots/$old-rpm name="Debian $old"
    [[ $old != focal ]] || name="Ubuntu $old"
    made=$(grep -v '^status ' "$scratch/$old.made")
    grep -qx 'status 0' "$scratch/$old.made" || { fail "$name: its system" "$made"; continue; }
    [[ -z $made ]] || echo "$made"
    rm -rf "$root/dist" "$root/scratch"
    mkdir -p "$root/dist" "$root/scratch"
    # Below the system's own folder, named before the cd: CHROOTS may be
    # relative.
    copies=$(realpath "$root")/dist
    (cd "$dist" && find . -name '*.rpm' | cpio -pdm --quiet "$copies") && cp "$dist/pickone.asc" "$root/dist/"
    cp "$scratch/tampered.rpm" "$root/scratch/"
    rpm_checks "$name's rpm $(chroot "$root" rpm --version | awk '{ print $3 }')" /dist /scratch \
        chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C
    rm -rf "$root/dist" "$root/scratch"
done

finish
