#!/usr/bin/env bash
# Why: FreeDOS's package tools, and DOS itself, read only what keeps their
# rules. Checks the DOS zip: FreeDOS's layout, every name upper-case 8.3,
# texts CR LF in 80 columns, an LSM record with its fields, entered on the
# commit's day (and one entered a day later refused), and the source
# tarball's files in SOURCES.ZIP.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
command -v unzip >/dev/null || { echo "check.sh: unzip is needed (scripts/test-all installs it)" >&2; exit 1; }

# The commit's day, as the source tarball holds its time: the LSM's date
# is that, never the day the release was made.
commit_day=$(date -u -d "@$(tar -xzOf "$dist/pickone-$version.tar.gz" "pickone-$version/SOURCE_DATE_EPOCH")" +%Y-%m-%d)
lsm_dated() { # LSM DAY
    local said
    said=$(sed -n 's/^Entered-date: *//p' "$1")
    [[ $said == "$2" ]] || { echo "Entered-date: $said, not $2"; return 1; }
}
refuses() { ! "$@"; }

for machine in "${dos_machines[@]}"; do
    dos=$scratch/$machine
    mkdir -p "$dos"
    (cd "$dos" && unzip -q "$dist/pickone-$version-$machine.zip")
    check "$machine zip: FreeDOS's layout" bash -c "cd '$dos' && diff <(find . -type f | sort) - <<LAYOUT
./APPINFO/PICKONE.LSM
./BIN/${dos_executable[$machine]}
./DOC/PICKONE/LICENSE.TXT
./DOC/PICKONE/README.TXT
./SOURCE/PICKONE/SOURCES.ZIP
LAYOUT"
    check "$machine zip: SOURCES.ZIP holds the source tarball's files" bash -c "
        diff <(unzip -Z1 '$dos/SOURCE/PICKONE/SOURCES.ZIP' | sort) <(tar -tzf '$dist/pickone-$version.tar.gz' | grep -v '/\$' | sort)"
    check "$machine zip: every name upper-case 8.3" bash -c "cd '$dos' && ! find . -mindepth 1 | sed 's|.*/||' |
        grep -vE '^[A-Z0-9_-]{1,8}(\\.[A-Z0-9_-]{1,3})?\$'"
    check "$machine zip: texts CR LF, at most 80 columns" bash -c "cd '$dos' && for text in APPINFO/PICKONE.LSM DOC/PICKONE/*.TXT; do
        ! grep -qv \$'\r\$' \$text && ! tr -d '\r' <\$text | grep -q '.\\{81\\}' || { echo \$text; exit 1; }; done"
    check "$machine zip: an LSM record with its fields" bash -c "tr -d '\r' <'$dos/APPINFO/PICKONE.LSM' >'$scratch/lsm' &&
        [[ \$(head -n 1 '$scratch/lsm') == Begin3 && \$(tail -n 1 '$scratch/lsm') == End ]] &&
        for field in Title Version Entered-date Description Summary Keywords Author Maintained-by Primary-site \
            Platforms Copying-policy; do grep -q \"^\$field: \" '$scratch/lsm' || { echo \"no \$field\"; exit 1; }; done &&
        grep -q '^Version: *$version\$' '$scratch/lsm'"
    check "$machine zip: the LSM entered on the commit's day, $commit_day" lsm_dated "$scratch/lsm" "$commit_day"
    sed "s/^Entered-date: .*/Entered-date:   $(date -u -d "$commit_day + 1 day" +%Y-%m-%d)/" "$scratch/lsm" >"$scratch/lsm-later"
    check "$machine zip: an LSM entered the day after the commit: refused" refuses lsm_dated "$scratch/lsm-later" "$commit_day"
done

finish
