#!/usr/bin/env bash
# Why: winget installs what the manifests point at, and refuses a zip
# whose hash is not theirs. Checks the multi-file manifests: each valid
# against the Windows Package Manager's published 1.10.0 schema of its kind
# (README), the three of one package and version, this release's; for each
# Windows zip the release made, an installer of its machine's architecture,
# its URL that zip's below the release's URL, its sha256 the zip's, its
# nested pickone.exe in the zip and built for that architecture; and
# refuses an installer manifest with one hash changed, and one whose
# architectures a table with the machines' winget names swapped made.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
url=$(release_url "$dist")
identifier=pickone.pickone
declare -A kind_of=([$identifier.yaml]=version [$identifier.installer.yaml]=installer
    [$identifier.locale.en-US.yaml]=defaultLocale)

for file in "${!kind_of[@]}"; do
    check "$file: valid against winget's ${kind_of[$file]} schema, 1.10.0" "$here/../../scripts/check/json-schema" \
        "$here/manifest.${kind_of[$file]}.1.10.0.json" "$dist/$file"
done
one_package() {
    local file said
    for file in "${!kind_of[@]}"; do
        said=$(python3 -c 'import sys, yaml
m = yaml.safe_load(open(sys.argv[1]))
print(m["PackageIdentifier"], m["PackageVersion"], m["ManifestType"], m["ManifestVersion"])' "$dist/$file")
        [[ $said == "$identifier $version ${kind_of[$file]} 1.10.0" ]] || { echo "$file: $said"; return 1; }
    done
}
check "the manifests: one package, $identifier $version, each of its kind" one_package
# agrees INSTALLER-MANIFEST: each Windows zip of the release, an installer
# of its machine's architecture, at its URL, with its sha256, its nested
# pickone.exe in the zip, built for that architecture.
agrees() {
    local zip shipped inside machine status=0 said wanted
    while IFS=$'\t' read -r zip shipped inside format; do
        [[ $format == windows ]] || continue
        machine=${shipped#windows-}
        said=$(python3 -c 'import sys, yaml
m = yaml.safe_load(open(sys.argv[1]))
found = [i for i in m["Installers"] if i["Architecture"] == sys.argv[2]]
for i in found:
    nested = i.get("NestedInstallerFiles", m.get("NestedInstallerFiles"))
    print(i["InstallerUrl"], i["InstallerSha256"], m.get("InstallerType"), m.get("NestedInstallerType"),
          nested[0]["RelativeFilePath"], nested[0]["PortableCommandAlias"])' "$1" "${windows_winget[$machine]}")
        local sha256
        sha256=$(sha256sum "$dist/$zip" | cut -d' ' -f1)
        wanted="$url/$zip ${sha256^^} zip portable ${inside//\//\\} pickone"
        [[ $said == "$wanted" ]] || { echo "${windows_winget[$machine]}: ${said:-no installer}, not $wanted"; status=1; }
        unzip -p "$dist/$zip" "$inside" >"$scratch/nested.exe" || { echo "$zip: no $inside"; status=1; continue; }
        winget_runs "${windows_winget[$machine]}" "$scratch/nested.exe" || { echo "  ($zip's $inside)"; status=1; }
    done <"$(manifest_of "$dist")"
    return "$status"
}
check "$identifier.installer.yaml: each Windows zip's URL and sha256, pickone.exe nested" agrees \
    "$dist/$identifier.installer.yaml"
sed '0,/InstallerSha256: [0-9A-F]/s/InstallerSha256: \([0-9A-F]\)/InstallerSha256: X\1/; s/InstallerSha256: X[0-9A-E]/InstallerSha256: F/; s/InstallerSha256: XF/InstallerSha256: 0/' \
    "$dist/$identifier.installer.yaml" >"$scratch/installer.yaml"
refuses_changed() {
    ! cmp -s "$dist/$identifier.installer.yaml" "$scratch/installer.yaml" && ! agrees "$scratch/installer.yaml" >/dev/null
}
check "an installer manifest with one hash changed: refused" refuses_changed
# Each machine given the next one's winget name (the last the first's, or
# a lone machine arm64's), as the maker and agrees would both read it.
mapfile -t names < <(for machine in "${windows_machines[@]}"; do echo "${windows_winget[$machine]}"; done)
((${#names[@]} > 1)) || names+=(arm64)
swaps=()
for i in "${!windows_machines[@]}"; do
    windows_winget[${windows_machines[i]}]=${names[(i + 1) % ${#names[@]}]}
    swaps+=("${names[i]}" "${names[(i + 1) % ${#names[@]}]}")
done
python3 -c 'import sys, yaml
m = yaml.safe_load(open(sys.argv[1]))
swap = dict(zip(sys.argv[2::2], sys.argv[3::2]))
for i in m["Installers"]:
    i["Architecture"] = swap[i["Architecture"]]
print(yaml.safe_dump(m, sort_keys=False))' "$dist/$identifier.installer.yaml" "${swaps[@]}" >"$scratch/swapped.yaml"
refuses_swapped() { ! cmp -s "$dist/$identifier.installer.yaml" "$scratch/swapped.yaml" && ! agrees "$scratch/swapped.yaml" >/dev/null; }
check "an installer manifest of a table with the machines' winget names swapped: refused" refuses_swapped
finish
