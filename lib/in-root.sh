#!/usr/bin/env bash
# Why: some tests must run in another Debian system than this one: the
# other release's compilers, or a qemu-user that the frozen clock reaches.
# Runs COMMAND in the minimal system ROOT (lib/debian-root.sh made it), in
# /tmp/pickone there, a copy of this source tree (not build/, dist/ or
# .git) and of each PATH given, relative to the tree. The system's own
# /dev, /proc and /sys are mounted in a mount namespace of the run's own:
# tests open ptys and /dev/full, and read /proc; the root is a mount of its
# own too, so that a test can make a mount namespace inside. The run's own
# /dev/shm (lib/own-shm.sh), if it has one, comes along with /dev. Run as
# root.
#
#   in-root.sh ROOT [--copy PATH]... -- COMMAND...
set -euo pipefail
usage="usage: in-root.sh ROOT [--copy PATH]... -- COMMAND..."
root=$(realpath "${1:?$usage}")
shift
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
copies=()
while [[ ${1:-} == --copy ]]; do
    copies+=("${2:?$usage}")
    shift 2
done
[[ ${1:-} == -- ]] || { echo "$usage" >&2; exit 2; }
shift
(($#)) || { echo "$usage" >&2; exit 2; }

rm -rf "$root/tmp/pickone"
mkdir -p "$root/tmp/pickone"
tar -C "$source_dir" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$root/tmp/pickone" -xf -
((${#copies[@]} == 0)) || tar -C "$source_dir" -cf - "${copies[@]}" | tar -C "$root/tmp/pickone" -xf -
unshare --mount sh -c '
    root=$1 own_shm=$2
    shift 2
    mount --bind "$root" "$root" && mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
    mount --rbind /sys "$root/sys" &&
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        PICKONE_OWN_SHM="$own_shm" sh -c "cd /tmp/pickone && exec \"\$@\"" sh "$@"' sh "$root" "${PICKONE_OWN_SHM:-}" "$@"
