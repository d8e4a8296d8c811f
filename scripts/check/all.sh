#!/usr/bin/env bash
# Why: a check that stops before it has checked, or a run that goes on
# after a check failed, passes what must not ship.
# Runs every check of a release, one after another: release.sh, signed.sh
# and sbom.sh here, then each format's packaging/FORMAT/check.sh, the
# source tarball's rebuild last. Each must exit 0 and end with its count
# line, "N passed, M failed, K skipped" (lib/harness.sh; a check that runs
# a second one ends with that one's), no case failed in any of its lines,
# and at least as many cases passed as the artifacts its format made (the
# manifest's fourth column), one for a check of the whole release. The
# first that does not stops the run, named, and it fails.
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
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# run_check CHECK LEAST ARGS...: CHECK (a path below the tree) run with
# ARGS, its output shown as it comes; fails, saying why, unless it keeps
# every rule above with at least LEAST cases passed.
run_check() {
    local check=$1 least=$2 status passed=0 failed=0 line
    shift 2
    printf '\n-- %s\n' "$check"
    "$checks/$check" "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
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

run_check scripts/check/release.sh 1 "$dist" "$tested" || exit 1
run_check scripts/check/signed.sh 1 "$dist" "$chroots" || exit 1
run_check scripts/check/sbom.sh 1 "$dist" || exit 1
ran=3
for check in "$checks"/packaging/*/check.sh; do
    format=$(basename "$(dirname "$check")")
    [[ $format != source ]] || continue
    made=$(awk -F '\t' -v format="$format" '$4 == format' "$manifest" | wc -l)
    run_check "packaging/$format/check.sh" $((made > 0 ? made : 1)) "$dist" "$chroots" || exit 1
    ran=$((ran + 1))
done
made=$(awk -F '\t' '$4 == "source"' "$manifest" | wc -l)
run_check packaging/source/check.sh $((made > 0 ? made : 1)) "$dist" || exit 1
echo
echo "all.sh: $((ran + 1)) checks, each to its count line, none failed"
