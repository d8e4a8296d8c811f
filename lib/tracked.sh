# shellcheck shell=bash
# Why: a copy of the tree for another system must hold what a clone holds,
# not a build's output or a log being written into the tree meanwhile.
# Sourced.
#
#   tracked_tar DIR   a tar, on standard output, of DIR's tracked files as
#                     its work tree has them (a file deleted there is left
#                     out); of all DIR but build/ and dist/ where DIR is not
#                     a checkout's top (a source tarball, unpacked)
tracked_tar() {
    local top
    top=$(git -c safe.directory="$1" -C "$1" rev-parse --show-toplevel 2>/dev/null) || top=
    if [[ -n $top && $(realpath "$top") == "$(realpath "$1")" ]]; then
        git -c safe.directory="$1" -C "$1" ls-files -z |
            tar -C "$1" --null --files-from=- --ignore-failed-read -cf - 2> >(grep -v 'Cannot stat' >&2)
    else
        tar -C "$1" --exclude=./build --exclude=./dist -cf - .
    fi
}
