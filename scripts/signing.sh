# shellcheck shell=bash
# Why: the release is signed with one key, and never the user's keyring.
# Sourced by scripts/package and the checks: the release's OpenPGP signing,
# with one key, in a GnuPG home of its own, never the user's.
#
#   signing_begin KEYFILE   imports the armored secret key, with no
#                           passphrase; fails, saying why, when the file
#                           holds not one key or a key that some supported
#                           system cannot verify
#   signing_gpg ARGS...     gpg, signing with it at the signature time
#   signing_rpms RPM...     rpmsign --addsign, with it at that time
#   signing_end             removes the GnuPG home
#   signing_public_only FILE
#                           whether FILE, an OpenPGP key file, holds public
#                           keys alone: a secret key published beside the
#                           release would let anyone sign as it
#
# The signature time is the commit's (SOURCE_DATE_EPOCH), so that the same
# key signs the same files with the same bytes; or the key's own creation
# time when the key is newer than the commit, as no verifier takes a
# signature older than its key.
signing_home='' signing_fingerprint='' signing_time=''

signing_begin() { # KEYFILE
    [[ -f $1 && -r $1 ]] || { echo "signing: $1: no such file" >&2; return 1; }
    signing_home=$(mktemp -d /tmp/pickone-gnupg.XXXXXX)
    gpg --homedir "$signing_home" --batch --quiet --import "$1" 2>"$signing_home/import.log" ||
        { cat "$signing_home/import.log" >&2; echo "signing: $1: not an OpenPGP key that gpg imports" >&2; return 1; }
    local keys
    keys=$(gpg --homedir "$signing_home" --batch --with-colons --list-secret-keys)
    [[ $(grep -c '^sec:' <<<"$keys") == 1 ]] || { echo "signing: $1 must hold one secret key" >&2; return 1; }
    signing_fingerprint=$(awk -F: '$1 == "fpr" { print $10; exit }' <<<"$keys")
    # RSA of 2048 bits or more: RHEL 8's rpm verifies no newer key type, and
    # Debian 13's apt (sqv) refuses a shorter RSA key.
    local weak
    weak=$(awk -F: '($1 == "sec" || $1 == "ssb") && $12 ~ /s/ && !($4 == 1 && $3 >= 2048) { print $5 }' <<<"$keys")
    [[ -z $weak ]] ||
        { echo "signing: $1: its signing key $weak is not RSA of 2048 bits or more: RHEL 8's rpm verifies RSA alone," \
            "and Debian 13's apt no RSA key under 2048 bits" >&2; return 1; }
    local created
    created=$(awk -F: '$1 == "sec" { print $6; exit }' <<<"$keys")
    signing_time=$((SOURCE_DATE_EPOCH > created ? SOURCE_DATE_EPOCH : created))
    # A key with a passphrase, or expired at that time, fails here, before
    # anything is built.
    : >"$signing_home/probe"
    signing_gpg --detach-sign -o "$signing_home/probe.sig" "$signing_home/probe" ||
        { echo "signing: $1: cannot sign with it, with no passphrase, at $(date -u -d "@$signing_time")" >&2; return 1; }
}

# gpg's own warning that the time is set is said once per call, and says
# nothing here: the other lines on its standard error are shown.
signing_quiet() {
    local status=0
    "$@" 2>"$signing_home/stderr" || status=$?
    grep -v -e 'running with faked system time' -e 'Could not set GPG_TTY' "$signing_home/stderr" >&2
    return "$status"
}

signing_gpg() {
    signing_quiet gpg --homedir "$signing_home" --batch --quiet --pinentry-mode loopback --passphrase= \
        --faked-system-time "$signing_time!" --digest-algo SHA256 --local-user "$signing_fingerprint" "$@"
}

signing_rpms() { # RPM...
    signing_quiet rpmsign --define "__gpg $(command -v gpg)" --define "_gpg_path $signing_home" \
        --define "_gpg_name $signing_fingerprint" --define "_gpg_digest_algo sha256" \
        --define "_gpg_sign_cmd_extra_args --batch --pinentry-mode loopback --passphrase= --faked-system-time $signing_time!" \
        --addsign "$@" >/dev/null
}

signing_end() {
    [[ -n $signing_home ]] || return 0
    gpgconf --homedir "$signing_home" --kill all 2>/dev/null
    rm -rf "$signing_home"
    signing_home=''
}

signing_public_only() { # FILE
    local home packets status=0
    home=$(mktemp -d /tmp/pickone-gnupg.XXXXXX)
    packets=$(gpg --homedir "$home" --batch --list-packets "$1" 2>/dev/null) || status=1
    gpgconf --homedir "$home" --kill all 2>/dev/null
    rm -rf "$home"
    ((status == 0)) || { echo "signing: $1: not an OpenPGP file" >&2; return 1; }
    ! grep -q '^:secret \(sub \)\?key packet:' <<<"$packets" || { echo "signing: $1: holds a secret key" >&2; return 1; }
    grep -q '^:public key packet:' <<<"$packets" || { echo "signing: $1: no public key" >&2; return 1; }
}
