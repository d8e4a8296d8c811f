#!/usr/bin/env bash
# Why: an archive a user unpacks anywhere must run there. Checks each
# machine's pickone-<version>-<machine>-linux.tar.gz: its executable static
# against musl, small, and running under its machine's qemu; its files; its
# README naming its machine and how to install.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for machine in "${machines[@]}"; do
    name=pickone-$version-$machine-linux
    tar -xzf "$dist/$name.tar.gz" -C "$scratch"
    check "$machine archive: static against musl, at most 100 KB, runs" executable_ok "$machine" "$scratch/$name/pickone"
    for file in pickone.1 completions/pickone.bash completions/_pickone completions/pickone.fish README LICENSE \
        COPYRIGHT.musl; do
        check "$machine archive holds $file" test -s "$scratch/$name/$file"
    done
    check "$machine archive: its README names its machine and how to install" bash -c "
        grep -q '^This archive runs on ' '$scratch/$name/README' && grep -q 'install -Dm755 pickone' '$scratch/$name/README'"
done

finish
