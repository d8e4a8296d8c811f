#!/usr/bin/env bash
# Why: a Scoop user installs what the manifest points at, and Scoop refuses
# a zip whose hash is not the manifest's. Checks pickone.json: valid
# against Scoop's published schema (schema.json, README); for each Windows
# zip the release made, its architecture's URL that zip's below the
# release's URL, its hash the zip's sha256, its extract_dir the zip's
# folder holding the bin, pickone.exe; and refuses a manifest with one hash
# changed.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
url=$(release_url "$dist")
manifest=$dist/pickone.json

check "pickone.json: valid against Scoop's schema" "$here/../../scripts/check/json-schema" "$here/schema.json" "$manifest"
# agrees MANIFEST: each Windows zip of the release, under its machine's
# architecture, at its URL, with its sha256, pickone.exe in its folder.
agrees() {
    local zip shipped machine status=0 said wanted
    while IFS=$'\t' read -r zip shipped _ format; do
        [[ $format == windows ]] || continue
        machine=${shipped#windows-}
        said=$(python3 -c 'import json, sys
manifest = json.load(open(sys.argv[1]))
entry = manifest["architecture"].get(sys.argv[2], {})
print(entry.get("url", "-"), entry.get("hash", "-"), entry.get("extract_dir", "-"), manifest["bin"])' \
            "$1" "${windows_scoop[$machine]}")
        wanted="$url/$zip $(sha256sum "$dist/$zip" | cut -d' ' -f1) ${zip%.zip} pickone.exe"
        [[ $said == "$wanted" ]] || { echo "${windows_scoop[$machine]}: $said, not $wanted"; status=1; }
        unzip -l "$dist/$zip" "${zip%.zip}/pickone.exe" >/dev/null || { echo "$zip: no ${zip%.zip}/pickone.exe"; status=1; }
    done <"$(manifest_of "$dist")"
    return "$status"
}
check "pickone.json: each Windows zip's URL, sha256 and folder, the command pickone.exe" agrees "$manifest"
python3 -c 'import json, sys
manifest = json.load(open(sys.argv[1]))
entry = next(iter(manifest["architecture"].values()))
entry["hash"] = ("0" if entry["hash"][0] != "0" else "1") + entry["hash"][1:]
print(json.dumps(manifest, indent=4))' "$manifest" >"$scratch/pickone.json"
refuses_changed() { ! cmp -s "$manifest" "$scratch/pickone.json" && ! agrees "$scratch/pickone.json" >/dev/null; }
check "a pickone.json with one hash changed: refused" refuses_changed
finish
