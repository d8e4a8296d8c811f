#!/usr/bin/env bash
# Why: Fedora and RHEL users update pickone with the rest of their system.
# dnf/: a dnf repository of the binary RPMs, as signed, and their metadata,
# its revision and times the commit's, repomd.xml signed (repomd.xml.asc);
# and pickone.repo (pickone.repo.in). An unsigned release has none: the
# file it ships has dnf check every signature. Run by scripts/package; its
# check is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
[[ -n $signing_key ]] || { echo "dnf: an unsigned release has no dnf repository"; exit 0; }
# shellcheck source=scripts/signing.sh
source "$root/scripts/signing.sh"
repository=$dist/dnf
mkdir -p "$repository"
while IFS=$'\t' read -r rpm shipped inside; do
    [[ $shipped != - ]] || continue  # the source RPM
    cp "$dist/$rpm" "$repository/"
    manifest_row "dnf/$rpm" "$shipped" "$inside"
done < <(made_by rpm)
stamp_commit_time "$repository"
createrepo_c --quiet --no-database --revision "$SOURCE_DATE_EPOCH" --set-timestamp-to-revision \
    --general-compress-type=gz "$repository" >/dev/null || cannot_build "the dnf repository"
signing_begin "$signing_key" &&
    signing_gpg --armor --detach-sign -o "$repository/repodata/repomd.xml.asc" "$repository/repodata/repomd.xml" ||
    cannot_build "the dnf repository's signature"
signing_end
fill dnf/pickone.repo.in >"$repository/pickone.repo"
stamp_commit_time "$repository"
