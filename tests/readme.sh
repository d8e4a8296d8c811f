#!/usr/bin/env bash
# Why: the README's commands are a new user's first try, on a system that
# has nothing yet; a package it forgets to name fails there alone.
# Runs the README's commands as written, as root, each in a fresh copy of a
# minimal Debian system of SUITE (debootstrap --variant=minbase, made once
# in CHROOTS), with nothing installed but what the README says: first the
# command it gives for a system without sudo, then
#   the first command, under "Try it", which must print red, green or blue,
#   and Building's install after it, after which pickone runs from
#   /usr/local/bin and its man page is in place;
#   the fast loop, under "Building", in a copy of its own.
# Each copy's output is kept beside it, CHROOTS/SUITE-readme-NAME.log.
#
#   readme.sh SUITE CHROOTS
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
suite=${1:?usage: readme.sh SUITE CHROOTS}
chroots=$(realpath -m "${2:?usage: readme.sh SUITE CHROOTS}")
readme=$tests_dir/../README.md
# shellcheck source=lib/harness.sh
source "$tests_dir/../lib/harness.sh"
base=$chroots/$suite-minimal
"$tests_dir/../lib/debian-root.sh" "$suite" "$base" || exit 1

# block SECTION N: the Nth code block (indented four blanks) under the
# README's heading SECTION.
block() {
    awk -v section="## $1" -v wanted="$2" '
        /^## / { under = ($0 == section); next }
        !under { next }
        /^    / { if (!inside) { inside = 1; count++ } if (count == wanted) { sub(/^    /, ""); print } next }
        { inside = 0 }' "$readme"
}
# The README's command for a system without sudo, in its "Try it".
without_sudo=$(sed -n '/^## Try it/,/^## /p' "$readme" | tr '\n' ' ' | grep -oE '`[^`]*apt-get install[^`]*sudo`' |
    head -n 1 | tr -d '`')
first=$(block 'Try it' 1) install=$(block Building 1) fast_loop=$(block Building 2)
for part in without_sudo first install fast_loop; do
    [[ -n ${!part} ]] || fail "the README's $part command" "not found in $readme"
done
((failed == 0)) || { finish; exit; }

# in_copy NAME COMMAND: COMMAND in a fresh copy of the minimal system, in
# the tree's copy there, its output in the copy's log.
in_copy() {
    local root=$chroots/$suite-readme-$1
    rm -rf "$root" && cp -a "$base" "$root" || return 1
    "$tests_dir/../lib/in-root.sh" "$root" -- bash -c "$2" </dev/null >"$root.log" 2>&1
    local status=$?
    rm -rf "$root"
    return "$status"
}
picked='tail -n 1 | grep -qxE "red|green|blue"'
installed='/usr/local/bin/pickone only | grep -qx only && test -s /usr/local/share/man/man1/pickone.1'
# At once: the two wait mostly on the archive.
in_copy first "set -e; $without_sudo; ($first) | $picked; $install; $installed" &
first_job=$!
in_copy fast-loop "set -e; $without_sudo; $fast_loop" &
fast_job=$!
wait "$first_job"
first_status=$?
wait "$fast_job"
fast_status=$?
shown() { # STATUS NAME
    (($1 == 0)) && return 0
    tail -n 20 "$chroots/$suite-readme-$2.log"
    return 1
}
check "Debian $suite: the first command, then Building's install: $first; $install" shown "$first_status" first
check "Debian $suite: the fast loop: $fast_loop" shown "$fast_status" fast-loop
finish
