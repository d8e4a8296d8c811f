#!/usr/bin/env bash
# Why: some tests must run in another Debian system than this one: the
# other release's compilers, or a qemu-user that the frozen clock reaches.
# Runs COMMAND in the minimal system ROOT (lib/debian-root.sh made it), in
# a folder of its own below /tmp there, removed after it, holding what a
# clone of this source tree holds (lib/tracked.sh) and a copy of each PATH
# given, relative to the tree: runs at once in one system do not meet. The system's own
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

work=$(mktemp -d "$root/tmp/pickone.XXXXXX") && chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
# shellcheck source=lib/tracked.sh
source "$source_dir/lib/tracked.sh"
tracked_tar "$source_dir" | tar -C "$work" -xf -
((${#copies[@]} == 0)) || tar -C "$source_dir" -cf - "${copies[@]}" | tar -C "$work" -xf -
status=0
unshare --mount sh -c '
    root=$1 own_shm=$2 work=$3
    shift 3
    mount --bind "$root" "$root" && mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
    mount --rbind /sys "$root/sys" &&
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        PICKONE_OWN_SHM="$own_shm" sh -c "cd \"\$0\" && exec \"\$@\"" "$work" "$@"' sh "$root" "${PICKONE_OWN_SHM:-}" \
    "/tmp/${work##*/}" "$@" || status=$?
exit "$status"
