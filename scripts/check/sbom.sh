#!/usr/bin/env bash
# Checks the bills of materials scripts/package wrote: one for each artifact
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
# shellcheck source=scripts/release.sh
source "$here/../release.sh"
# shellcheck source=tests/lib.sh
source "$here/../../tests/lib.sh"

# The machine of a Linux artifact, by its name.
machine_of() { # ARTIFACT
    local machine arch
    for machine in "${machines[@]}"; do
        case $1 in
        "pickone-$version-$machine-linux.tar.gz" | "pickone-$version-1.${rpm_arch[$machine]}.rpm")
            echo "$machine"
            return
            ;;
        esac
        for arch in ${debian[$machine]}; do
            [[ $1 != "pickone_${version}_$arch.deb" ]] || { echo "$machine"; return; }
        done
    done
}

# The executable an artifact carries, on stdout; nothing for a source.
executable_of() { # ARTIFACT
    case $1 in
    *-linux.tar.gz) tar -xzOf "$dist/$1" "${1%.tar.gz}/pickone" ;;
    *.deb) dpkg-deb --fsys-tarfile "$dist/$1" | tar -xO ./usr/bin/pickone ;;
    *.src.rpm) ;;
    *.rpm) rpm2cpio "$dist/$1" | cpio -i --quiet --to-stdout ./usr/bin/pickone ;;
    *-windows-*.zip) unzip -p "$dist/$1" "${1%.zip}/pickone.exe" ;;
    *-dos.zip) unzip -p "$dist/$1" BIN/PICKONE.COM ;;
    esac
}

# The components an artifact's executable must name, COMPONENT=VERSION each
# (VERSION * for any).
components_of() { # ARTIFACT
    local machine
    machine=$(machine_of "$1")
    if [[ -n $machine ]]; then
        echo "libgcc=* musl=$(dpkg-query --admindir="$(build_root "$machine")/var/lib/dpkg" -W -f '${Version}' \
            "musl-dev:$(deb_arch "$machine")")"
        return
    fi
    case $1 in
    *-windows-*.zip)
        local mingw=${1%.zip}
        mingw=${mingw##*-}
        echo "libgcc=* mingw-w64-runtime=$(dpkg-query -W -f '${Version}' "mingw-w64-${mingw//_/-}-dev")"
        ;;
    *-dos.zip) echo "pickone-dos-layer=$version" ;;
    esac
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
