# shellcheck shell=bash disable=SC2034 # its variables are for the makers that source it
# Why: each format's maker runs on its own, and must read the release alike.
# Sourced by every packaging/FORMAT/make.sh, which scripts/package runs as
# "make.sh WORK": WORK (build/package) holds the settings package wrote and
# the manifest the makers before wrote. It sets format, root, dist, stage,
# version, home_url, maintainer_address, signing_key (empty: unsigned),
# summary and description, and exports SOURCE_DATE_EPOCH; and gives
#   manifest_row ARTIFACT [SHIPPED INSIDE]  the manifest's row of ARTIFACT
#                      (below dist), carrying SHIPPED's executable at INSIDE
#   made_by FORMAT     FORMAT's rows: artifact, shipped, inside
#   staged NAME        a shipped executable's path in the stage
#   fill TEMPLATE NAME=VALUE...  packaging/TEMPLATE, each @NAME@ replaced
#                      (@VERSION@, @MAINTAINER@, @URL@, @SUMMARY@ and
#                      @DESCRIPTION@ always); an unknown name fails
#   tar_gz ARCHIVE DIR, zip_dir ARCHIVE DIR  reproducible archives of DIR
#   crlf FILE..., title TEXT, cannot_build WHAT (it fails, naming WHAT)
set -euo pipefail
format=$(basename "$(cd "$(dirname "$0")" && pwd)")
work=$(realpath "${1:?usage: make.sh WORK}")
readonly manifest=$work/manifest
# shellcheck source=lib/machines.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/machines.sh"
root=$project_root
dist='' stage='' home_url='' maintainer_address='' signing_key='' SOURCE_DATE_EPOCH=''
while read -r setting value; do
    case $setting in
    dist) dist=$value ;;
    stage) stage=$value ;;
    url) home_url=$value ;;
    maintainer) maintainer_address=$value ;;
    signing_key) signing_key=$value ;;
    epoch) SOURCE_DATE_EPOCH=$value ;;
    esac
done <"$work/settings"
[[ -n $dist && -n $stage && -n $home_url && -n $SOURCE_DATE_EPOCH ]] ||
    { echo "$format/make.sh: $work/settings lacks a setting" >&2; exit 1; }
# The commit's time, as given (in_git, stamp_commit_time).
# shellcheck source=scripts/commit-time.sh
source "$root/scripts/commit-time.sh" "$root"
export TZ=UTC0 LC_ALL=C
umask 022
cd "$root"
summary=$(head -n 1 packaging/description)
description=$(tail -n +3 packaging/description)

cannot_build() {
    echo "$format/make.sh: $1 could not be built" >&2
    exit 1
}

manifest_row() {
    printf '%s\t%s\t%s\t%s\n' "$1" "${2:--}" "${3:--}" "$format" >>"$manifest"
}

made_by() {
    awk -F '\t' -v OFS='\t' -v format="$1" '$4 == format { print $1, $2, $3 }' "$manifest"
}

staged() { echo "$stage/$(staged_executable "$1")"; }

tar_gz() {
    (cd "$work" && tar --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rwX,go=rX --format=gnu \
        --mtime="@$SOURCE_DATE_EPOCH" -cf - "$2") | gzip -9n >"$1"
}

zip_dir() {
    (cd "$work" && find "$2" -type f | sort | zip -X -9 -q "$1" -@)
}

crlf() { sed 's/$/\r/' "$@"; }

# A README's title: the text, underlined with = to its length.
title() { printf '%s\n%s' "$1" "$(printf '%*s' "${#1}" '' | tr ' ' '=')"; }

fill() {
    local template=$root/packaging/$1
    shift
    env "fill_VERSION=$version" "fill_MAINTAINER=$maintainer_address" "fill_URL=$home_url" \
        "fill_SUMMARY=$summary" "fill_DESCRIPTION=$description" "${@/#/fill_}" \
        perl -pe 's/\@([A-Z0-9_]+)\@/exists $ENV{"fill_$1"} ? $ENV{"fill_$1"} : die "no \@$1\@\n"/ge' "$template"
}
