#!/usr/bin/env bash
# Why: Windows users unzip pickone.exe and put it on the PATH.
# For each machine of packaging/windows-machines,
# pickone-<version>-windows-<machine>.zip: the staged pickone.exe, with a
# README (README.windows.in), the licence and mingw-w64's notice, their
# texts with CR LF line ends. Run by scripts/package; its check is
# check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
for machine in "${windows_machines[@]}"; do
    name=pickone-$version-windows-$machine
    echo "$name.zip"
    mkdir -p "$work/$name"
    cp "$(staged "windows-$machine")" "$work/$name/"
    fill windows/README.windows.in "TITLE=$(title "pickone $version for Windows")" \
        "RUNS_ON=$(echo "This archive runs on ${windows_text[$machine]}." | fold -s -w 76 | sed 's/ $//')" |
        crlf >"$work/$name/README.txt"
    crlf LICENSE >"$work/$name/LICENSE.txt"
    crlf "/usr/share/doc/mingw-w64-${windows_debian[$machine]}-dev/copyright" >"$work/$name/MINGW-W64.txt"
    stamp_commit_time "$work/$name"
    zip_dir "$dist/$name.zip" "$name"
    manifest_row "$name.zip" "windows-$machine" "$name/pickone.exe"
done
