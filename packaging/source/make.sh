# shellcheck shell=bash disable=SC2154 # its variables are scripts/package's
# The source tarball, pickone-<version>.tar.gz: the commit's tracked files
# and the commit's time (SOURCE_DATE_EPOCH), from which scripts/package and
# the README's commands work without git. Sourced by scripts/package; its
# check is check.sh.
source_name=pickone-$version
step "$source_name.tar.gz"
source_tree=$work/$source_name
mkdir -p "$source_tree"
if $in_git; then
    # The modes the tarball gives them, the RPM recipe's included, which the
    # source RPM records.
    git -c tar.umask=0022 archive --format=tar HEAD | tar -xf - -C "$source_tree"
else
    # An unpacked tarball: its own files, less what a build left beside them.
    tar --exclude=./build --exclude=./dist -cf - . | tar -xf - -C "$source_tree"
fi
echo "$SOURCE_DATE_EPOCH" >"$source_tree/SOURCE_DATE_EPOCH"
settle "$source_tree"
tar_gz "$dist/$source_name.tar.gz" "$source_name"
carries "$source_name.tar.gz"
