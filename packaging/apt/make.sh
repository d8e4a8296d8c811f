#!/usr/bin/env bash
# Why: Debian users update pickone with the rest of their system.
# apt/: an apt repository of the .debs, one suite (stable) and one
# component (main): the .debs in its pool, an index for each Debian
# architecture, and the Release that lists them, at the commit's time,
# signed (InRelease, Release.gpg); and pickone.sources (pickone.sources.in).
# An unsigned release has none: apt takes no unsigned repository as the
# file it ships names it. Run by scripts/package; its check is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
[[ -n $signing_key ]] || { echo "apt: an unsigned release has no apt repository"; exit 0; }
# shellcheck source=scripts/signing.sh
source "$root/scripts/signing.sh"
repository=$dist/apt pool=pool/main/p/pickone
mkdir -p "$repository/$pool"
while IFS=$'\t' read -r deb shipped inside; do
    cp "$dist/$deb" "$repository/$pool/"
    manifest_row "apt/$pool/$deb" "$shipped" "$inside"
done < <(made_by deb)
for arch in "${debian_architectures[@]}"; do
    index=$repository/dists/stable/main/binary-$arch
    mkdir -p "$index"
    (cd "$repository" && apt-ftparchive --arch "$arch" packages "$pool") >"$index/Packages"
    gzip -9nk "$index/Packages"
done
(cd "$repository" && apt-ftparchive -o APT::FTPArchive::Release::Origin=pickone \
    -o APT::FTPArchive::Release::Label=pickone -o APT::FTPArchive::Release::Suite=stable \
    -o APT::FTPArchive::Release::Codename=stable -o APT::FTPArchive::Release::Components=main \
    -o "APT::FTPArchive::Release::Architectures=${debian_architectures[*]}" \
    -o "APT::FTPArchive::Release::Description=pickone, for every machine it is released for" \
    -o "APT::FTPArchive::Release::Date=$(date -u -d "@$SOURCE_DATE_EPOCH" -R)" release dists/stable) >"$work/Release"
mv "$work/Release" "$repository/dists/stable/Release"
signing_begin "$signing_key" &&
    signing_gpg --clearsign -o "$repository/dists/stable/InRelease" "$repository/dists/stable/Release" &&
    signing_gpg --armor --detach-sign -o "$repository/dists/stable/Release.gpg" "$repository/dists/stable/Release" ||
    cannot_build "the apt repository's signatures"
signing_end
fill apt/pickone.sources.in >"$repository/pickone.sources"
stamp_commit_time "$repository"
