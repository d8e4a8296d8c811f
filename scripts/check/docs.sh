#!/usr/bin/env bash
# Why: a document that names a file that is not there sends its reader
# nowhere, and a layout that leaves files out goes stale unseen.
# Checks the documents of a source tree: every path the README, docs/ and
# the man page name exists (a word that starts with one of the tree's
# folders, a glob or a <placeholder> in it matching at least one file, and
# every relative link); and the layout in docs/building.md names every
# folder of the tree, every file of lib/, scripts/, scripts/check/ and
# tests/, and no file name that is not in the tree. Given a release, DIST,
# every path below dist/ that they name, and every release file name they
# show (pickone_1.0.0_amd64.deb), is in it. And each sentence that names a
# machine names one of the tables' rows (stated-machines), the shipped
# READMEs' too.
#
#   docs.sh [TREE [DIST]]   TREE: the source tree, this one by default
set -u
tree=$(realpath "${1:-$(dirname "$0")/../..}")
dist=
[[ -z ${2:-} ]] || dist=$(realpath "$2")
# shellcheck source=lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=scripts/manifest.sh
source "$(dirname "$0")/../manifest.sh"
signed=true
[[ -z $dist ]] || release_signed "$dist" || signed=false
cd "$tree" || exit 1
documents=(README.md docs/*.md man/pickone.1)
mapfile -t folders < <(find . -mindepth 1 -maxdepth 1 -type d ! -name .git ! -name build ! -name dist -printf '%f\n' | sort)
folder_pattern=$(IFS='|'; echo "${folders[*]//./\\.}")
[[ -z $dist ]] || folder_pattern+='|dist'

# A path, as a document writes it, exists: globs and <placeholders> match.
exists() {
    local path=${1%/} matches
    case $path in dist) path=$dist ;; dist/*) path=$dist/${path#dist/} ;; esac
    path=$(sed -E 's/<[^>]*>/*/g' <<<"$path")
    # shellcheck disable=SC2086 # the path's own glob is meant
    matches=$(compgen -G "$path" | head -n 1)
    [[ -n $matches ]]
}

for document in "${documents[@]}"; do
    # Words that start with a folder of the tree, wherever they stand;
    # cut at what cannot be in a path.
    while read -r path; do
        if [[ $path == dist/* ]] && ! $signed && ! exists "$path"; then
            skip "$document names $path" "the release is unsigned, and the documents tell of a signed one"
        else
            check "$document names $path, which exists" exists "$path"
        fi
    done < <(grep -oE "(^|[^A-Za-z0-9_./-])($folder_pattern)/[A-Za-z0-9_.*<>/-]*" "$document" |
        sed -E 's/^[^A-Za-z0-9_.]//; s/[.]+$//' | sort -u)
    # Given the release, each of its file names the document shows.
    [[ -z $dist ]] || while read -r name; do
        check "$document names the release's $name, which it holds" test -n "$(find "$dist" -name "$name" -print -quit)"
    done < <(grep -oE '(^|[^A-Za-z0-9])pickone[-_][0-9]+\.[0-9]+\.[0-9]+[A-Za-z0-9_.-]*' "$document" |
        sed -E 's/^[^p]//; s/[.]+$//' | sort -u)
    # Relative links, from the document's folder.
    [[ $document == *.md ]] || continue
    while read -r link; do
        check "$document links to $link, which exists" exists "$(dirname "$document")/$link"
    done < <(grep -oE '\]\([^)#]+' "$document" | sed 's/^](//' | grep -vE '^[a-z]+:' | sort -u)
done

# What they say of machines, the shipped texts too, holds for the tables'
# rows (stated-machines).
for document in "${documents[@]}" packaging/*/README.*.in; do
    check "$document names only machines the tables have" "$(dirname "$0")/stated-machines" "$tree" "$document"
done

# The layout: from its heading to the end of docs/building.md.
layout=$(sed -n '/^## Layout of the source/,$p' docs/building.md)
named() { # NAME [PATH]: as `NAME`, `NAME/`, or its path from the top
    local name
    for name in "$@"; do
        grep -qF "\`$name\`" <<<"$layout" || grep -qF "\`$name/\`" <<<"$layout" || continue
        return 0
    done
    return 1
}
# A folder may also be named by a path below it.
named_folder() { named "$1" || grep -qF "\`$1/" <<<"$layout"; }
for folder in "${folders[@]}"; do
    check "the layout names the folder $folder/" named_folder "$folder"
done
for folder in lib scripts scripts/check tests; do
    for file in "$folder"/*; do
        check "the layout names $file" named "${file##*/}" "$file"
    done
done
# Every file name the layout gives is a file of the tree.
while read -r name; do
    check "the layout's $name is in the tree" test -n "$(find . -path ./build -prune -o -path ./.git -prune -o -name "$name" -print -quit)"
done < <(grep -oE '`[A-Za-z0-9_.-]+\.[A-Za-z0-9]+`' <<<"$layout" | tr -d '`' | sort -u)
finish
