# shellcheck shell=bash disable=SC2154 # its variables are scripts/package's
# pickone-<version>-windows-x86_64.zip and -windows-i686.zip: the staged
# pickone.exe for 64-bit and 32-bit Windows, with a README
# (README.windows.in), the licence and mingw-w64's notice, their texts with
# CR LF line ends. Sourced by scripts/package; its check is check.sh.
declare -A windows_text=(
    [x86_64]="64-bit Windows (x86-64), Windows 7 and later"
    [i686]="32-bit and 64-bit Windows (x86), Windows 7 and later, and Windows on ARM, which emulates x86")
for machine in "${windows_machines[@]}"; do
    name=pickone-$version-windows-$machine
    step "$name.zip"
    mkdir -p "$work/$name"
    cp "$(staged "windows-$machine")" "$work/$name/"
    fill windows/README.windows.in "TITLE=$(title "pickone $version for Windows")" \
        "RUNS_ON=$(echo "This archive runs on ${windows_text[$machine]}." | fold -s -w 76 | sed 's/ $//')" |
        crlf >"$work/$name/README.txt"
    crlf LICENSE >"$work/$name/LICENSE.txt"
    crlf "/usr/share/doc/mingw-w64-${machine//_/-}-dev/copyright" >"$work/$name/MINGW-W64.txt"
    settle "$work/$name"
    zip_dir "$dist/$name.zip" "$name"
    carries "$name.zip" "windows-$machine" "$name/pickone.exe"
done
