#!/usr/bin/env bash
# Why: what ships must be what was tested. Checks a release against its
# manifest: every artifact there, each with its bill of materials, and
# nothing else, each in SHA256SUMS; and the executable inside every
# artifact, the copies in the repositories included, listed in TESTED (the
# build/tested.sha256 that scripts/test-all writes) under the name it was
# staged and tested as, with its sha256; TESTED written by the tests of
# the stage the packages were made from; and every address under the
# release's URL that its files name, a file or folder of it. It also
# refuses a TESTED list that lacks one of them, one of another stage, and
# an address the release lacks, to show that it can.
#
#   release.sh DIST TESTED
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
tested=$(realpath "${2:?usage: release.sh DIST TESTED}")
manifest=$(manifest_of "$dist")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[[ -s $manifest ]] || { echo "release.sh: no manifest at $manifest" >&2; exit 1; }

# Each artifact at the top has its bill of materials, and is in SHA256SUMS;
# a row of a file in a folder (a repository's) names that folder; a signed
# release has the signature of SHA256SUMS, and the public key.
files=(SHA256SUMS) folders=()
[[ ! -e $dist/pickone.asc ]] || files+=(SHA256SUMS.asc pickone.asc)
while IFS=$'\t' read -r artifact _; do
    if [[ $artifact == */* ]]; then folders+=("${artifact%%/*}"); else files+=("$artifact" "$artifact.cdx.json"); fi
done <"$manifest"
summed() {
    cd "$dist" && sha256sum -c --strict --quiet SHA256SUMS &&
        diff <(printf '%s\n' "${files[@]}" "${folders[@]}" | sort -u) <(ls | sort) &&
        diff <(printf '%s\n' "${files[@]}" | grep -vxE 'SHA256SUMS(\.asc)?' | sort) <(awk '{ print $2 }' SHA256SUMS)
}
check "every artifact of the manifest, and each at the top in SHA256SUMS" summed

# The executable an artifact's name says it carries, by the machine table:
# its machine, Debian or RPM architecture, or Windows or DOS; - for none.
named_executable() { # ARTIFACT
    local machine
    for machine in "${windows_machines[@]}"; do
        [[ $1 != "pickone-$version-windows-$machine.zip" ]] || { echo "windows-$machine" && return; }
    done
    for machine in "${dos_machines[@]}"; do
        [[ $1 != "pickone-$version-$machine.zip" ]] || { echo "$machine" && return; }
    done
    for machine in "${machines[@]}"; do
        case $1 in
        "pickone-$version-$machine-linux.tar.gz" | "pickone-$version-1.${rpm_arch[$machine]}.rpm") echo "linux-$machine" && return ;;
        esac
        local arch
        for arch in ${debian[$machine]}; do
            [[ $1 != "pickone_${version}_$arch.deb" ]] || { echo "linux-$machine" && return; }
        done
    done
    echo -
}
# named_agree MANIFEST: each row's executable is the one its artifact's name says.
named_agree() {
    local artifact name status=0
    while IFS=$'\t' read -r artifact name _; do
        [[ $(named_executable "${artifact##*/}") == "$name" ]] ||
            { echo "$artifact carries $name, not $(named_executable "${artifact##*/}")"; status=1; }
    done <"$1"
    return "$status"
}
check "every artifact carries the executable its name says" named_agree "$manifest"
# It refuses a manifest whose archive for the last machine carries the
# first one's executable.
first=${machines[0]} last=${machines[-1]}
awk -F'\t' -v OFS='\t' -v archive="pickone-$version-$last-linux.tar.gz" -v swapped="linux-$first" \
    '$1 == archive { $2 = swapped } { print }' "$manifest" >"$scratch/swapped"
refuses_swapped() { ! cmp -s "$manifest" "$scratch/swapped" && ! named_agree "$scratch/swapped" >/dev/null; }
check "a manifest whose $last archive carries $first's executable: refused" refuses_swapped

# The executables the artifacts carry, the repositories' copies among them,
# a line each: its sha256, the name it was staged as, the artifact's path
# in DIST.
while IFS=$'\t' read -r artifact name inside _; do
    [[ $name != - ]] || continue
    digest=$(carried "$dist/$artifact" "$inside" | sha256sum | cut -d' ' -f1)
    printf '%s %s %s\n' "$digest" "$name" "$artifact"
done <"$manifest" >"$scratch/carried"

# listed TESTED: every executable carried is TESTED's for its name.
listed() {
    local digest name copy status=0
    while read -r digest name copy; do
        awk -v digest="$digest" -v name="$name" '$1 == digest && $2 == name { found = 1 } END { exit !found }' "$1" ||
            { echo "$copy: its $name executable, $digest, is not the one tested"; status=1; }
    done <"$scratch/carried"
    return "$status"
}
check "every artifact's executable is one tested, $(wc -l <"$scratch/carried") of them" listed "$tested"
# A run that could not test one (no wine, say) says so in TESTED.
while read -r _ name what; do
    [[ $what != "not tested here" ]] || skip "$name" "tested.sha256 says it was not tested here"
done < <(grep -v '^#' "$tested")
# The list is the one written by the tests of the very stage the packages
# were made from: a stage made again, and a list rewritten to its sha256,
# is not a stage tested.
bound() { # TESTED
    local run packaged
    run=$(sed -n 's/^# stage //p' "$1") packaged=$(stage_run_of "$dist")
    [[ -n $run ]] || { echo "$1 names no stage's run: scripts/test-all did not write it"; return 1; }
    [[ $run == "$packaged" ]] ||
        { echo "$1 was written by the tests of the stage of $run; the packages are of the stage of $packaged, not tested"; return 1; }
}
check "the tested list is the one the tests of the packaged stage wrote" bound "$tested"
sed '1s/^# stage .*/# stage 2000-01-01T00:00:00Z 0123456789abcdef/' "$tested" >"$scratch/other-run"
grep -v '^# stage ' "$tested" >"$scratch/no-run"
refuses_unbound() { ! bound "$scratch/other-run" >/dev/null && ! bound "$scratch/no-run" >/dev/null; }
check "a tested list of another stage's run, or of none, each sha256 the same: refused" refuses_unbound
# The check refuses a list whose first executable's sha256 is another.
sed '/^#/b; y/0123456789abcdef/123456789abcdef0/; :rest; n; b rest' "$tested" >"$scratch/doctored"
refuses_doctored() { ! listed "$scratch/doctored" >/dev/null; }
check "a tested list with one executable's sha256 changed: refused" refuses_doctored

# Every address under the release's URL that a file of it names is a file
# or folder of the release: a repository's file that names another folder
# sends its users to nothing. The key is there only in a signed release.
url=$(release_url "$dist")
addressed() { # DIST
    local address path status=0
    while read -r address; do
        path=${address#"$url"} path=${path#/}
        [[ -z $path || -e $1/$path ]] && continue
        [[ $path == pickone.asc && ! -e $dist/pickone.asc ]] && continue
        echo "$address: the release has no $path"
        status=1
    done < <(grep -rIoh -- "${url}[^][:space:]\"'<>(),;]*" "$1" | sed 's/[.:]*$//' | sort -u)
    return "$status"
}
check "every address under $url that the release names is in it" addressed "$dist"
[[ -e $dist/pickone.asc ]] || skip "the key's address" "an unsigned release has no pickone.asc"
# A copy of the release whose first address below its URL names a folder
# it lacks is refused.
cp -a "$dist" "$scratch/misaddressed"
named=$(grep -rlI -- "$url/" "$scratch/misaddressed" | sort | head -n 1)
[[ -n $named ]] && sed -i "s|$url/[^/[:space:]]*|$url/elsewhere|" "$named"
refuses_misaddressed() {
    local said
    ! said=$(addressed "$scratch/misaddressed") && grep -qx "$url/elsewhere: the release has no elsewhere" <<<"$said"
}
check "a release whose ${named#"$scratch/misaddressed/"} names a folder it lacks: refused" refuses_misaddressed

finish
