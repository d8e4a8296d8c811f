# shellcheck shell=bash disable=SC2154 # its variables are scripts/package's
# apt/: an apt repository of the .debs, one suite (stable) and one
# component (main): the .debs in its pool, an index for each Debian
# architecture, and the Release that lists them, at the commit's time,
# signed (InRelease, Release.gpg) in a signed release; and pickone.sources
# (pickone.sources.in). Sourced by scripts/package; its check is check.sh.
step "apt/: the apt repository"
apt_pool=pool/main/p/pickone
mkdir -p "$dist/apt/$apt_pool"
cp "$dist"/*.deb "$dist/apt/$apt_pool/"
for arch in "${debian_architectures[@]}"; do
    index=$dist/apt/dists/stable/main/binary-$arch
    mkdir -p "$index"
    (cd "$dist/apt" && apt-ftparchive --arch "$arch" packages "$apt_pool") >"$index/Packages"
    gzip -9nk "$index/Packages"
done
(cd "$dist/apt" && apt-ftparchive -o APT::FTPArchive::Release::Origin=pickone \
    -o APT::FTPArchive::Release::Label=pickone -o APT::FTPArchive::Release::Suite=stable \
    -o APT::FTPArchive::Release::Codename=stable -o APT::FTPArchive::Release::Components=main \
    -o "APT::FTPArchive::Release::Architectures=${debian_architectures[*]}" \
    -o "APT::FTPArchive::Release::Description=pickone, for every machine it is released for" \
    -o "APT::FTPArchive::Release::Date=$(date -u -d "@$SOURCE_DATE_EPOCH" -R)" release dists/stable) >"$work/Release"
mv "$work/Release" "$dist/apt/dists/stable/Release"
if $signed; then
    signing_gpg --clearsign -o "$dist/apt/dists/stable/InRelease" "$dist/apt/dists/stable/Release" &&
        signing_gpg --armor --detach-sign -o "$dist/apt/dists/stable/Release.gpg" "$dist/apt/dists/stable/Release" ||
        failed "the apt repository's signatures"
fi
fill apt/pickone.sources.in >"$dist/apt/pickone.sources"
settle "$dist/apt"
