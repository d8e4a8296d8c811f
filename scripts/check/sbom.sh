#!/usr/bin/env bash
# Why: a user must be able to tell what is inside each artifact. Checks the
# bills of materials scripts/package wrote: one for each artifact
# of SHA256SUMS, valid CycloneDX 1.6 (scripts/check/cyclonedx), naming the
# artifact by its name and sha256, pickone by its version and licence, the
# sha256 of the executable the artifact carries, and the components linked
# into it: musl, at the version of the musl-dev it was linked with, in each
# Linux package; the MinGW-w64 runtime in each Windows zip; the DOS layer
# in the DOS zip; none in the sources.
#
#   sbom.sh DIST
set -u
here=$(realpath "$(dirname "$0")")
dist=$(realpath "${1:?usage: sbom.sh DIST}")
# shellcheck source=lib/machines.sh
source "$here/../../lib/machines.sh"
# shellcheck source=lib/harness.sh
source "$here/../../lib/harness.sh"

# shellcheck source=scripts/manifest.sh
source "$here/../manifest.sh"
manifest=$(manifest_of "$dist")
# The executable an artifact carries, on stdout, as its manifest row says;
# nothing for a source.
executable_of() { # ARTIFACT
    local artifact name inside
    while IFS=$'\t' read -r artifact name inside; do
        [[ $artifact == "$1" && $name != - ]] || continue
        carried "$dist/$artifact" "$inside"
    done <"$manifest"
}
# The components an artifact's executable must name, COMPONENT=VERSION each
# (VERSION * for any), by the name it was staged as: musl as the system
# it was built in has it, the MinGW-w64 runtime as this one has it.
components_of() { # ARTIFACT
    local artifact name _
    while IFS=$'\t' read -r artifact name _; do
        [[ $artifact == "$1" ]] || continue
        case $name in
        linux-*)
            echo "libgcc=* musl=$(dpkg-query --admindir="$(build_root "${name#linux-}")/var/lib/dpkg" \
                -W -f '${Version}' "musl-dev:$(deb_arch "${name#linux-}")")"
            ;;
        windows-*)
            local mingw=${name#windows-}
            echo "libgcc=* mingw-w64-runtime=$(dpkg-query -W -f '${Version}' "mingw-w64-${mingw//_/-}-dev")"
            ;;
        dos) echo "pickone-dos-layer=$version" ;;
        esac
    done <"$manifest"
}

mapfile -t artifacts < <(awk '{ print $2 }' "$dist/SHA256SUMS" | grep -vE '\.cdx\.json$|^pickone\.asc$')
check "SHA256SUMS lists artifacts, each with a bill of materials" bash -c "
    (( ${#artifacts[@]} > 0 )) && cd '$dist' && for artifact in ${artifacts[*]}; do
        grep -qx \"[0-9a-f]\\{64\\}  \$artifact.cdx.json\" SHA256SUMS || { echo \"\$artifact: none\"; exit 1; }; done"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
check "every bill of materials is valid CycloneDX 1.6" bash -c "cd '$dist' &&
    '$here/cyclonedx' \$(printf '%s.cdx.json ' ${artifacts[*]}) >'$summary'"

while IFS=$'\t' read -r bom name digest pickone_version licence executable components; do
    artifact=${bom%.cdx.json}
    expected_executable=-
    if [[ -n $(executable_of "$artifact" | head -c 1) ]]; then
        expected_executable=$(executable_of "$artifact" | sha256sum | cut -d' ' -f1)
    fi
    check "$bom: names its artifact, its sha256, pickone $version (MIT) and the executable's sha256" bash -c "
        [[ '$name' == '$artifact' && '$digest' == \$(sha256sum <'$dist/$artifact' | cut -d' ' -f1) ]] &&
        [[ '$pickone_version' == '$version' && '$licence' == MIT && '$executable' == '$expected_executable' ]]"
    wanted=$(components_of "$artifact")
    check "$bom: the components linked in (${wanted:-none})" bash -c "
        got=($components) wanted=($wanted)
        [[ \${#got[@]} == \${#wanted[@]} ]] || { echo \"got: \${got[*]}\"; exit 1; }
        for i in \"\${!got[@]}\"; do
            [[ \${got[i]} == \${wanted[i]} && \${got[i]} != *= ]] || { echo \"got: \${got[*]}\"; exit 1; }
        done"
done <"$summary"

finish
