# shellcheck shell=bash disable=SC2154 # its variables are scripts/package's
# rpm/: a dnf repository of the binary RPMs, as signed, and their metadata,
# its revision and times the commit's, repomd.xml signed (repomd.xml.asc)
# in a signed release; and pickone.repo (pickone.repo.in). Sourced by
# scripts/package; its check is check.sh.
step "rpm/: the dnf repository"
mkdir -p "$dist/rpm"
awk -F '\t' '$1 ~ /\.rpm$/ && $1 !~ /\.src\.rpm$/ { print $1 }' "$manifest" |
    while read -r file; do cp "$dist/$file" "$dist/rpm/"; done
settle "$dist/rpm"
createrepo_c --quiet --no-database --revision "$SOURCE_DATE_EPOCH" --set-timestamp-to-revision \
    --general-compress-type=gz "$dist/rpm" >/dev/null || failed "the dnf repository"
if $signed; then
    signing_gpg --armor --detach-sign -o "$dist/rpm/repodata/repomd.xml.asc" "$dist/rpm/repodata/repomd.xml" ||
        failed "the dnf repository's signature"
fi
fill dnf/pickone.repo.in >"$dist/rpm/pickone.repo"
settle "$dist/rpm"
