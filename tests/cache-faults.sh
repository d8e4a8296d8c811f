#!/usr/bin/env bash
# Why: the test run's caches are only ever copies of what it would make; a
# damaged, poisoned or stale entry, or a disk that cannot take what is
# written, must never pass for one. Each case in a scratch cache of its
# own, as a shared CI machine meets it:
# - a Debian system (lib/debian-root.sh) with a library deleted, emptied
#   with its mark kept, with a package installed into it, or of an older
#   recipe, is made again; so is a checkout's system that was damaged;
#   nothing a run writes in its system reaches the cache; one with
#   packages, made in a run, is kept for the next;
# - a cache disk too small, or read-only, ends it at once, naming the
#   folder, and marks nothing made;
# - a wine prefix (tests/wine-server.sh) with an empty or missing registry
#   is made again, and never nested in the old one;
# - clang-tidy's record (scripts/check/tidy) of a file is not taken when a
#   .clang-tidy it reads has changed.
# Slow (a debootstrap, two wine prefixes), so not a step of every run:
# run it as root when the caches' code changes.
#
#   sudo tests/cache-faults.sh
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$(dirname "$tests_dir")
# shellcheck source=lib/harness.sh
source "$tree/lib/harness.sh"
[[ $(id -u) == 0 ]] || { echo "cache-faults.sh: run it as root: it makes Debian systems and mounts" >&2; exit 1; }
scratch=$(mktemp -d /tmp/pickone-cache-faults.XXXXXX)
cleanup() {
    local mounted
    for mounted in "$scratch"/small "$scratch"/read-only "$scratch"/root; do
        ! mountpoint -q "$mounted" || umount "$mounted"
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
export PICKONE_CACHE=$scratch/cache
root=$scratch/root
# In a mount namespace of its own, marked as a run's (lib/own-shm.sh), where
# the systems are layers over the cache's.
in_ns() {
    PICKONE_OWN_SHM=cache-faults unshare --mount --propagation private sh -c \
        'mount -t tmpfs pickone-shm /dev/shm && : >/dev/shm/.pickone-cache-faults && exec "$@"' sh "$@"
}
debian_root() { in_ns "$tree/lib/debian-root.sh" bookworm "$root" "$@"; }
entry() { find "$PICKONE_CACHE/debian" -mindepth 1 -maxdepth 1 -type d -name 'bookworm-*' | head -n 1; }
# said CASE PATTERN COMMAND...: COMMAND's output matches PATTERN (grep -E)
said() {
    local name=$1 pattern=$2 output
    shift 2
    output=$("$@" 2>&1)
    grep -qE "$pattern" <<<"$output" || { fail "$name" "$output"; return 1; }
    passed=$((passed + 1))
}

said "a Debian system is made" 'bookworm: made in' debian_root
e=$(entry)
said "a second use takes it from the cache, under a layer of its own" 'bookworm: from .*, under a layer of its own' \
    debian_root
said "outside a run's namespace, a copy" 'bookworm: from .*, copied' \
    "$tree/lib/debian-root.sh" bookworm "$scratch/copied"

rm -f "$e"/usr/lib/*/libz.so.1*
said "a library deleted from the cache's system: made again" 'is not as it was made: made again' debian_root
find "$e" -mindepth 1 -maxdepth 1 ! -name .made -exec rm -rf {} +
said "the cache's system emptied, its mark kept: made again" 'is not as it was made: made again' debian_root
chroot "$e" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh -c 'apt-get update -q && apt-get install -y -q --no-install-recommends hello' >"$scratch/poison.log" 2>&1 ||
    fail "hello could not be installed into the cache's system" "$(tail -n 5 "$scratch/poison.log")"
said "a package installed into the cache's system: made again" 'is not as it was made: made again' debian_root
check "... and the system made again lacks it" test ! -e "$(entry)/usr/bin/hello"

# A checkout's system: what a run writes there stays in its layer.
in_ns sh -c "'$tree/lib/debian-root.sh' bookworm '$root' >/dev/null && rm -f '$root'/usr/lib/*/libz.so.1* &&
    : >'$root/written-by-a-run'" || fail "a run's writes in its system"
check "what a run writes in its system never reaches the cache" \
    test ! -e "$(entry)/written-by-a-run" -a -n "$(find "$(entry)"/usr/lib -name 'libz.so.1*' -print -quit)"

# A system with packages, made in a run, is kept whole in the cache: the
# next run takes it from there.
said "a system with packages is made" 'bookworm with hello: made in' debian_root hello
said "... and the next run takes it from the cache" 'bookworm with hello: from ' debian_root hello

# Another recipe is another key: a system the old one made is not taken.
cp "$tree/lib/debian-root.sh" "$tree/lib/layer.sh" "$scratch/"
echo '# another recipe' >>"$scratch/debian-root.sh"
said "a changed recipe makes its system anew" 'bookworm: made in' in_ns "$scratch/debian-root.sh" bookworm "$root"

# Disks that cannot take what is written: named, at once, nothing made.
mkdir "$scratch/small"
mount -t tmpfs -o size=60M pickone-small "$scratch/small"
said "a cache disk too small: its folder named, with the space left" \
    "failed; [0-9.]+[KM]? left in $scratch/small/debian" \
    in_ns env PICKONE_CACHE="$scratch/small" "$tree/lib/debian-root.sh" trixie "$scratch/trixie"
check "... and nothing of it is marked made" test -z "$(find "$scratch/small" -name .made -print -quit)"
mkdir "$scratch/read-only"
mount --bind "$PICKONE_CACHE" "$scratch/read-only" && mount -o remount,bind,ro "$scratch/read-only"
said "a read-only cache: its folder named" "$scratch/read-only/debian.*(Read-only|read-only)" \
    in_ns env PICKONE_CACHE="$scratch/read-only" "$tree/lib/debian-root.sh" trixie "$scratch/trixie"
said "a read-only cache: clang-tidy's record names it, with no traceback" \
    "^tidy: its cache, $scratch/read-only/clang-tidy, cannot be written: Read-only file system$" \
    env PICKONE_CACHE="$scratch/read-only" "$tree/scripts/check/tidy" "$scratch" "$tree/src/pick.cpp"
umount "$scratch/read-only" "$scratch/small"

# Wine's prefixes, when wine is here.
wine=$(PATH=$PATH:/usr/lib/wine command -v wine64 || true)
if [[ -n $wine ]]; then
    wine_start() {
        WINEDEBUG=-all "$tests_dir/wine-env.sh" bash -c "'$tests_dir/wine-server.sh' start '$scratch/prefix' '$wine' &&
            '$tests_dir/wine-server.sh' stop '$scratch/prefix' '$wine'"
    }
    said "a wine prefix is made and kept" 'wine is down' wine_start
    w=$(find "$PICKONE_CACHE/wine" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    : >"$w/system.reg"
    said "a kept prefix with an empty registry: made again" 'is not as it was made: made again' wine_start
    rm -f "$w/system.reg"
    said "a kept prefix without its registry: made again" 'is not as it was made: made again' wine_start
    check "... and not nested in the old one" test ! -e "$w/${w##*/}.new" -a -s "$w/system.reg"
else
    skip "wine's prefixes" "wine64 is not installed"
fi

# clang-tidy's record: a file passed is not checked again until a
# .clang-tidy it reads changes, its folder's among them.
if command -v clang-tidy >/dev/null && command -v cmake >/dev/null; then
    copy=$scratch/tree
    mkdir "$copy"
    # shellcheck source=lib/tracked.sh
    source "$tree/lib/tracked.sh"
    tracked_tar "$tree" | tar -C "$copy" -xf -
    cmake -S "$copy" -B "$copy/build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null 2>&1 ||
        fail "clang-tidy's record: the copy's build does not configure"
    tidy() { (cd "$copy" && scripts/check/tidy build tests/pick_test.cpp); }
    said "clang-tidy's record: a file checked once" '1 checked' tidy
    said "... is not checked again" '0 checked, 1 passed before' tidy
    echo '# a change' >>"$copy/tests/.clang-tidy"
    said "... until the .clang-tidy of its own folder changes" '1 checked' tidy
else
    skip "clang-tidy's record" "clang-tidy or cmake is not installed"
fi

finish
