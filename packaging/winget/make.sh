#!/usr/bin/env bash
# Why: winget users install from its repository's manifests.
# The Windows Package Manager's manifests of the Windows zips, its
# multi-file form, version 1.10.0: pickone.pickone.yaml (the version),
# pickone.pickone.installer.yaml (for each machine of
# packaging/windows-machines, its zip's URL below PICKONE_URL and sha256,
# a portable zip installer whose nested pickone.exe is the command
# pickone) and pickone.pickone.locale.en-US.yaml (the default locale). A
# publisher submits them to winget-pkgs (docs/installing.md). Run by
# scripts/package; its check is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
identifier=pickone.pickone
installers=()
while IFS=$'\t' read -r zip shipped inside; do
    machine=${shipped#windows-}
    installers+=("${windows_winget[$machine]}" "$home_url/$zip" "$(sha256sum "$dist/$zip" | cut -d' ' -f1)"
        "${inside//\//\\}")
done < <(made_by windows)
printf '%s\n' "$identifier.yaml" "$identifier.installer.yaml" "$identifier.locale.en-US.yaml"
python3 - "$dist" "$identifier" "$version" "${summary^}" "$home_url" "$description" "${installers[@]}" <<'PYTHON' ||
import sys
dist, identifier, version, summary, url, description, *rows = sys.argv[1:]
def quoted(text):
    return "'" + text.replace("'", "''") + "'"
head = f"PackageIdentifier: {identifier}\nPackageVersion: {quoted(version)}\n"
tail = "ManifestVersion: 1.10.0\n"
schema = "# yaml-language-server: $schema=https://aka.ms/winget-manifest.{}.1.10.0.schema.json\n"
with open(f"{dist}/{identifier}.yaml", "w", encoding="utf-8") as out:
    out.write(schema.format("version") + head + "DefaultLocale: en-US\nManifestType: version\n" + tail)
with open(f"{dist}/{identifier}.installer.yaml", "w", encoding="utf-8") as out:
    out.write(schema.format("installer") + head + "InstallerType: zip\nNestedInstallerType: portable\n"
              + "Installers:\n")
    for i in range(0, len(rows), 4):
        architecture, installer_url, sha256, nested = rows[i:i + 4]
        out.write(f"- Architecture: {architecture}\n  InstallerUrl: {installer_url}\n"
                  f"  InstallerSha256: {sha256.upper()}\n  NestedInstallerFiles:\n"
                  f"  - RelativeFilePath: {quoted(nested)}\n    PortableCommandAlias: pickone\n")
    out.write("ManifestType: installer\n" + tail)
with open(f"{dist}/{identifier}.locale.en-US.yaml", "w", encoding="utf-8") as out:
    out.write(schema.format("defaultLocale") + head + "PackageLocale: en-US\nPublisher: the pickone authors\n"
              + f"PackageName: pickone\nPackageUrl: {url}\nLicense: MIT\nShortDescription: {quoted(summary)}\n"
              + f"Description: {quoted(' '.join(description.split()))}\nMoniker: pickone\n"
              + "ManifestType: defaultLocale\n" + tail)
PYTHON
    cannot_build "the winget manifests"
manifest_row "$identifier.yaml"
manifest_row "$identifier.installer.yaml"
manifest_row "$identifier.locale.en-US.yaml"
