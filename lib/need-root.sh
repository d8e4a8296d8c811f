# shellcheck shell=bash
# Why: test-all and package install what they lack and enter minimal
# Debian systems, which only root can.
#
#   need_root WHY "$@"  runs the script again as root through sudo when it
#                       is not root, saying why; the settings it reads go
#                       along
need_root() {
    local why=$1
    shift
    [[ $(id -u) != 0 ]] || return 0
    command -v sudo >/dev/null || { echo "${0##*/}: needs root ($why), and sudo is not here" >&2; exit 1; }
    echo "${0##*/}: needs root ($why): running it again through sudo"
    local settings=CI,FUZZ_SECONDS,PICKONE_WINDOWS,PICKONE_DEBIAN_MIRROR,PICKONE_UBUNTU_MIRROR
    settings+=,PICKONE_MAINTAINER_ADDRESS,PICKONE_URL,PICKONE_SIGNING_KEY,PICKONE_STAGE,PICKONE_CACHE
    exec sudo --preserve-env="$settings" "$0" "$@"
}
