# shellcheck shell=bash
# Why: the release's bytes must not depend on when or where they are made:
# every time in them is the commit's. Sourced by scripts/stage and
# scripts/package, with the tree's root as $1.
#
#   in_git                whether the tree is a git checkout
#   SOURCE_DATE_EPOCH     exported: the commit's time, as the caller gave it,
#                         else from git in a checkout, else from the file
#                         the source tarball carries; the script fails
#                         without one
#   stamp_commit_time PATH...  every file below PATH at that time
commit_root=$1
# Root reads the checkout's history even when another user owns it.
export GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0=$commit_root
in_git=false
git -C "$commit_root" rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=true
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if $in_git; then
        SOURCE_DATE_EPOCH=$(git -C "$commit_root" log -1 --format=%ct)
    elif [[ -s $commit_root/SOURCE_DATE_EPOCH ]]; then
        SOURCE_DATE_EPOCH=$(<"$commit_root/SOURCE_DATE_EPOCH")
    else
        echo "${0##*/}: neither a git checkout nor a source tarball with SOURCE_DATE_EPOCH" >&2
        exit 1
    fi
fi
export SOURCE_DATE_EPOCH

stamp_commit_time() { find "$@" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +; }
