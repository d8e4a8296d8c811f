# shellcheck shell=bash
# Why: a cache entry must never change under a run, and a copy of each one
# in every checkout costs gigabytes.
# Sourced.
#
#   layer_over ENTRY DIR   DIR shows ENTRY: where a mount goes with the run,
#                          in a mount namespace of its own (lib/own-shm.sh's,
#                          or the Windows tests', tests/wine-env.sh's),
#                          ENTRY read-only under a layer of DIR's own,
#                          DIR.layer, that takes what is written there
#                          (overlayfs); elsewhere, or where no overlay can
#                          be mounted, a copy, whole or not at all. Prints
#                          which, "layered" or "copied"; cp's errors go to
#                          standard error
#   layer_remove DIR       DIR gone, with its layer
layer_remove() {
    ! mountpoint -q "$1" || umount "$1"
    rm -rf "$1" "$1.copy" "$1.layer"
}

layer_over() {
    layer_remove "$2"
    mkdir -p "$(dirname "$2")" || return 1
    if { [[ -n ${PICKONE_OWN_SHM:-} && -e /dev/shm/.pickone-$PICKONE_OWN_SHM ]] ||
        [[ $(findmnt -n -o SOURCE /run/user 2>/dev/null) == pickone-run-user ]]; } &&
        mkdir -p "$2" "$2.layer/upper" "$2.layer/work" &&
        mount -t overlay pickone-layer -o "lowerdir=$1,upperdir=$2.layer/upper,workdir=$2.layer/work" "$2" 2>/dev/null
    then
        echo layered
        return 0
    fi
    rm -rf "$2" "$2.layer"
    cp -a --reflink=auto "$1" "$2.copy" && mv "$2.copy" "$2" && echo copied && return 0
    rm -rf "$2.copy"
    return 1
}
