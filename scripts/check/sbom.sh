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
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
manifest=$(manifest_of "$dist")
# The executable an artifact carries, on stdout, as its manifest row says;
# nothing for a source.
executable_of() { # ARTIFACT
    local artifact name inside
    while IFS=$'\t' read -r artifact name inside _; do
        [[ $artifact == "$1" && $name != - ]] || continue
        carried "$dist/$artifact" "$inside"
    done <"$manifest"
}
# The components an artifact's executable must name, by the name it was
# staged as, a line each: the component, its version (* for any) and an
# extended regular expression its purl must match (- for none), which
# names the machine: musl as the system it was built in has it, the
# MinGW-w64 runtime as this one has it.
components_of() { # ARTIFACT
    local artifact name _
    while IFS=$'\t' read -r artifact name _; do
        [[ $artifact == "$1" ]] || continue
        components_for "$name"
    done <"$manifest"
}
components_for() { # STAGED-NAME
    local deb="pkg:deb/debian" distro
    case $1 in
    linux-*)
        local machine=${1#linux-} root arch
        # The system it was built in, as the stage keeps it.
        root=$(<"$(stage_of "$dist")/$1/system")
        arch=$(deb_arch "$machine")
        distro="distro=debian-$(. "${root:-}/etc/os-release" && echo "$VERSION_ID")"
        echo "libgcc * ^$deb/libgcc-[0-9]+-dev(-$arch-cross@[^?]+[?]arch=all|@[^?]+[?]arch=$arch)&$distro\$"
        echo "musl $(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${Version}' "musl-dev:$arch")" \
            "^$deb/musl-dev@[^?]+[?]arch=$arch&$distro\$"
        ;;
    windows-*)
        local mingw=${windows_debian[${1#windows-}]}
        distro="distro=debian-$(. /etc/os-release && echo "$VERSION_ID")"
        echo "libgcc * ^$deb/gcc-mingw-w64-$mingw-(posix|win32)@[^?]+[?]arch=$(dpkg --print-architecture)&$distro\$"
        echo "mingw-w64-runtime $(dpkg-query -W -f '${Version}' "mingw-w64-$mingw-dev")" \
            "^$deb/mingw-w64-$mingw-dev@[^?]+[?]arch=all&$distro\$"
        ;;
    *) [[ -z ${dos_executable[$1]:-} ]] || echo "pickone-dos-layer $version -" ;;
    esac
}
# components_agree WANTED GOT PURLS: the bill's components, GOT
# (COMPONENT=VERSION...) and PURLS (COMPONENT=PURL...), are WANTED's lines,
# in order, each at its version and with its purl.
components_agree() {
    local -a got purls
    read -r -a got <<<"$2"
    read -r -a purls <<<"$3"
    local i=0 component wanted_version pattern
    while read -r component wanted_version pattern; do
        [[ -n $component ]] || continue
        local name=${got[i]%%=*} at=${got[i]#*=} purl=${purls[i]#*=}
        [[ $name == "$component" && ${purls[i]%%=*} == "$component" && -n $at && $at != "${got[i]}" ]] ||
            { echo "component $((i + 1)): ${got[i]:-none}, not $component"; return 1; }
        [[ $wanted_version == '*' || $at == "$wanted_version" ]] || { echo "$component $at, not $wanted_version"; return 1; }
        if [[ $pattern == - ]]; then
            [[ $purl == - ]] || { echo "$component: a purl, $purl"; return 1; }
        else
            [[ $purl =~ $pattern ]] || { echo "$component: $purl, not for $pattern"; return 1; }
        fi
        i=$((i + 1))
    done <<<"$1"
    ((i == ${#got[@]})) || { echo "more components: ${got[*]}"; return 1; }
}

mapfile -t artifacts < <(awk '{ print $2 }' "$dist/SHA256SUMS" | grep -vE '\.cdx\.json$|^pickone\.asc$')
check "SHA256SUMS lists artifacts, each with a bill of materials" bash -c "
    (( ${#artifacts[@]} > 0 )) && cd '$dist' && for artifact in ${artifacts[*]}; do
        grep -qx \"[0-9a-f]\\{64\\}  \$artifact.cdx.json\" SHA256SUMS || { echo \"\$artifact: none\"; exit 1; }; done"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
check "every bill of materials is valid CycloneDX 1.6" bash -c "cd '$dist' &&
    '$here/cyclonedx' \$(printf '%s.cdx.json ' ${artifacts[*]}) >'$summary'"

linux_bills=()  # the summary lines of a Linux tarball's bill, for the refusal below
while IFS=$'\t' read -r bom name digest pickone_version licence executable components purls; do
    artifact=${bom%.cdx.json}
    expected_executable=-
    if [[ -n $(executable_of "$artifact" | head -c 1) ]]; then
        expected_executable=$(executable_of "$artifact" | sha256sum | cut -d' ' -f1)
    fi
    check "$bom: names its artifact, its sha256, pickone $version (MIT) and the executable's sha256" bash -c "
        [[ '$name' == '$artifact' && '$digest' == \$(sha256sum <'$dist/$artifact' | cut -d' ' -f1) ]] &&
        [[ '$pickone_version' == '$version' && '$licence' == MIT && '$executable' == '$expected_executable' ]]"
    wanted=$(components_of "$artifact")
    check "$bom: the components linked in ($(awk '{ printf "%s%s", sep, $1; sep = " " }' <<<"$wanted")), each for its machine" \
        components_agree "$wanted" "$components" "$purls"
    machine=${artifact#pickone-"$version"-}
    [[ $artifact != *-linux.tar.gz ]] || linux_bills+=("${machine%-linux.tar.gz}"$'\t'"$components"$'\t'"$purls")
done <"$summary"

# The comparison refuses each Linux tarball's components as another
# machine's bill: one built from another machine's link map, whose
# versions may all be the same.
refuses_another_machines() {
    local bill other refused=0
    for bill in "${linux_bills[@]}"; do
        IFS=$'\t' read -r machine components purls <<<"$bill"
        for other in "${machines[@]}"; do
            [[ $other != "$machine" ]] || continue
            ! components_agree "$(components_for "linux-$other")" "$components" "$purls" >/dev/null ||
                { echo "$machine's components pass as $other's"; return 1; }
            refused=$((refused + 1))
        done
    done
    ((refused > 0)) || { echo "no Linux bills to compare"; return 1; }
}
check "each Linux bill's components, taken for another machine's: refused" refuses_another_machines

finish
