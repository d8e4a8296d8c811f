#!/usr/bin/env bash
# Why: a check that stops before it has checked passes what must not ship.
# Runs one check of a release, CHECK (a path below the tree) with ARGS,
# its output shown, and holds it to its count line: it must exit 0, end
# with "N passed, M failed, K skipped" (lib/harness.sh; a check that runs a
# second one ends with that one's), fail no case in any of its count lines,
# and pass at least as many cases as the artifacts its format made (the
# manifest's fourth column; packaging/FORMAT/check.sh is FORMAT's), one for
# a check of the whole release.
#
#   held.sh DIST CHECK [ARG...]
#
# PICKONE_CHECKS is the tree whose checks run, this one by default:
# refusals.sh gives it checks that each break one rule.
set -uo pipefail
usage="usage: held.sh DIST CHECK [ARG...]"
dist=$(realpath "${1:?$usage}")
check=${2:?$usage}
shift 2
checks=$(realpath "${PICKONE_CHECKS:-$(dirname "$0")/../..}")
# shellcheck source=scripts/manifest.sh
source "$(dirname "$0")/../manifest.sh"
manifest=$(manifest_of "$dist")
[[ -s $manifest ]] || { echo "held.sh: no manifest at $manifest" >&2; exit 1; }
least=1
if [[ $check =~ ^packaging/([^/]+)/check\.sh$ ]]; then
    made=$(awk -F '\t' -v format="${BASH_REMATCH[1]}" '$4 == format' "$manifest" | wc -l)
    ((made == 0)) || least=$made
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$checks/$check" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
((status == 0)) || { echo "held.sh: $check failed, status $status" >&2; exit 1; }
[[ $(tail -n 1 "$log") =~ ^[0-9]+\ passed,\ [0-9]+\ failed,\ [0-9]+\ skipped$ ]] ||
    { echo "held.sh: $check ended without its count line: it stopped before it had checked" >&2; exit 1; }
passed=0 failed=0
while read -r line; do
    passed=$((passed + ${line%% *})) line=${line#* passed, } failed=$((failed + ${line%% *}))
done < <(grep -E '^[0-9]+ passed, [0-9]+ failed, [0-9]+ skipped$' "$log")
((failed == 0)) || { echo "held.sh: $check failed $failed case(s), and exited 0" >&2; exit 1; }
((passed >= least)) || { echo "held.sh: $check passed $passed case(s), fewer than the $least it checks" >&2; exit 1; }
