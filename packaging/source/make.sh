#!/usr/bin/env bash
# Why: every other artifact, and anyone's own build, starts from the commit's source.
# The source tarball, pickone-<version>.tar.gz: the commit's tracked files
# and the commit's time (SOURCE_DATE_EPOCH), from which scripts/package and
# the README's commands work without git. Run by scripts/package; its
# check is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
name=pickone-$version
tree=$work/$name
mkdir -p "$tree"
if $in_git; then
    # The modes the tarball gives them, the RPM recipe's included, which the
    # source RPM records.
    git -c tar.umask=0022 archive --format=tar HEAD | tar -xf - -C "$tree"
else
    # An unpacked tarball: its own files, less what a build left beside them.
    tar --exclude=./build --exclude=./dist -cf - . | tar -xf - -C "$tree"
fi
echo "$SOURCE_DATE_EPOCH" >"$tree/SOURCE_DATE_EPOCH"
stamp_commit_time "$tree"
tar_gz "$dist/$name.tar.gz" "$name"
manifest_row "$name.tar.gz"
