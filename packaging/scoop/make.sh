#!/usr/bin/env bash
# Why: Scoop users install from a bucket's manifest.
# pickone.json, Scoop's manifest of the Windows zips: for each machine of
# packaging/windows-machines, its zip's URL below PICKONE_URL and its
# sha256, under Scoop's name for the architecture, and pickone.exe as the
# command. A publisher adds it to a bucket (docs/installing.md). Run by
# scripts/package; its check is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
echo pickone.json
architectures=()
while IFS=$'\t' read -r zip shipped inside; do
    machine=${shipped#windows-}
    architectures+=("${windows_scoop[$machine]}" "$home_url/$zip" "$(sha256sum "$dist/$zip" | cut -d' ' -f1)"
        "${inside%/*}")
done < <(made_by windows)
python3 - "$version" "${summary^}" "$home_url" "${architectures[@]}" >"$dist/pickone.json" <<'PYTHON' ||
import json, sys
version, description, homepage, *rows = sys.argv[1:]
architecture = {rows[i]: {"url": rows[i + 1], "hash": rows[i + 2], "extract_dir": rows[i + 3]}
                for i in range(0, len(rows), 4)}
print(json.dumps({"version": version, "description": description, "homepage": homepage, "license": "MIT",
                  "architecture": architecture, "bin": "pickone.exe"}, indent=4))
PYTHON
    cannot_build pickone.json
manifest_row pickone.json
