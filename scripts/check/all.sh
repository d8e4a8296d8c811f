#!/usr/bin/env bash
# Why: a check that stops before it has checked, or a run that goes on
# after a check failed, passes what must not ship.
# Runs every check of a release: release.sh, signed.sh, sbom.sh, docs.sh
# (the release's files the documents name), each format's
# packaging/FORMAT/check.sh, and the source tarball's rebuild.
# They run at once, each to a log of its own, and are read in that order,
# each as it ends: it must exit 0 and end with its count line, "N passed,
# M failed, K skipped" (lib/harness.sh; a check that runs a second one ends
# with that one's), fail no case in any of its lines, and pass at least as
# many cases as the artifacts its format made (the manifest's fourth
# column), one for a check of the whole release. The first that does not
# ends the run, named, and it fails: the checks after it are stopped, and
# none of them is shown or counted.
#
#   all.sh DIST TESTED CHROOTS
#
# PICKONE_CHECKS is the tree whose checks run, this one by default:
# refusals.sh gives it checks that each break one rule.
set -uo pipefail
usage="usage: all.sh DIST TESTED CHROOTS"
dist=$(realpath "${1:?$usage}")
tested=$(realpath "${2:?$usage}")
chroots=${3:?$usage}
checks=$(realpath "${PICKONE_CHECKS:-$(dirname "$0")/../..}")
# shellcheck source=scripts/manifest.sh
source "$(dirname "$0")/../manifest.sh"
manifest=$(manifest_of "$dist")
[[ -s $manifest ]] || { echo "all.sh: no manifest at $manifest" >&2; exit 1; }
logs=$(mktemp -d)
pids=() names=() leasts=()
# Checks still running when the run ends end with it.
stop_checks() {
    local pid
    for pid in "${pids[@]}"; do [[ -z $pid ]] || kill -TERM -- "-$pid" 2>/dev/null; done
    rm -rf "$logs"
}
trap stop_checks EXIT

# start_check CHECK LEAST ARGS...: CHECK (a path below the tree) begun with
# ARGS, in a process group of its own, its output to its log; it must keep
# every rule above with at least LEAST cases passed.
start_check() {
    local check=$1 least=$2
    shift 2
    local log=$logs/${#pids[@]}
    set -m
    (
        "$checks/$check" "$@"
        status=$?
        echo "$SECONDS $status" >"$log.ended"
        exit "$status"
    ) </dev/null >"$log" 2>&1 &
    pids+=($!) names+=("$check") leasts+=("$least")
    set +m
}

# read_check N: the Nth check begun, waited for and its log shown; fails,
# saying why, unless it kept every rule.
read_check() {
    local check=${names[$1]} least=${leasts[$1]} log=$logs/$1 status=0 passed=0 failed=0 line ended=$SECONDS
    printf '\n-- %s\n' "$check"
    # Ended once waited for, but its status is the one it wrote: its process
    # id may have gone to another process since (as in scripts/steps.sh).
    wait "${pids[$1]}" || status=$?
    pids[$1]=''
    [[ ! -s $log.ended ]] || read -r ended status <"$log.ended"
    cat "$log"
    echo "-- $check: ended after $((ended - started)) s"
    ((status == 0)) || { echo "all.sh: $check failed, status $status" >&2; return 1; }
    [[ $(tail -n 1 "$log") =~ ^[0-9]+\ passed,\ [0-9]+\ failed,\ [0-9]+\ skipped$ ]] ||
        { echo "all.sh: $check ended without its count line: it stopped before it had checked" >&2; return 1; }
    while read -r line; do
        passed=$((passed + ${line%% *})) line=${line#* passed, } failed=$((failed + ${line%% *}))
    done < <(grep -E '^[0-9]+ passed, [0-9]+ failed, [0-9]+ skipped$' "$log")
    ((failed == 0)) || { echo "all.sh: $check failed $failed case(s), and exited 0" >&2; return 1; }
    ((passed >= least)) ||
        { echo "all.sh: $check passed $passed case(s), fewer than the $least it checks" >&2; return 1; }
}

# A format that made artifacts has a check.
while read -r format; do
    [[ -x $checks/packaging/$format/check.sh ]] ||
        { echo "all.sh: the format $format made artifacts, and has no check.sh" >&2; exit 1; }
done < <(cut -f 4 "$manifest" | sort -u)

started=$SECONDS
# The rebuild from the tarball, the longest, on one core, begins first; it
# is read last.
made=$(awk -F '\t' '$4 == "source"' "$manifest" | wc -l)
start_check packaging/source/check.sh $((made > 0 ? made : 1)) "$dist"
start_check scripts/check/release.sh 1 "$dist" "$tested"
start_check scripts/check/signed.sh 1 "$dist" "$chroots"
start_check scripts/check/sbom.sh 1 "$dist"
start_check scripts/check/docs.sh 1 "$checks" "$dist"
for check in "$checks"/packaging/*/check.sh; do
    format=$(basename "$(dirname "$check")")
    [[ $format != source ]] || continue
    made=$(awk -F '\t' -v format="$format" '$4 == format' "$manifest" | wc -l)
    start_check "packaging/$format/check.sh" $((made > 0 ? made : 1)) "$dist" "$chroots"
done
for i in "${!names[@]}"; do
    ((i == 0)) || read_check "$i" || exit 1
done
read_check 0 || exit 1
echo
echo "all.sh: ${#names[@]} checks, each to its count line, none failed"
