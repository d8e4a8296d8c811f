#!/usr/bin/env bash
# Why: a Windows user unzips and runs pickone.exe with nothing else
# installed. Checks each Windows zip: pickone.exe, its texts CR LF,
# mingw-w64's notice, and its imports: Windows' own DLLs and msvcrt's 64-bit
# clock alone.
#
#   check.sh DIST
# shellcheck source=scripts/check/prologue.sh
source "$(dirname "$0")/../../scripts/check/prologue.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
command -v unzip >/dev/null || { echo "check.sh: unzip is needed (scripts/test-all installs it)" >&2; exit 1; }

# pe_format EXE "FORMAT MACHINE": its PE header says so.
pe_format() {
    local said
    said=$(pe_header "$1") && [[ $said == "$2" ]] || { echo "$1: ${said:-no header}"; return 1; }
}
for machine in "${windows_machines[@]}"; do
    dir=pickone-$version-windows-$machine
    check "Windows $machine zip: pickone.exe, CR LF texts, mingw-w64's notice" bash -c "cd '$scratch' &&
        unzip -q '$dist/$dir.zip' && [[ -s $dir/pickone.exe && -s $dir/LICENSE.txt ]] &&
        grep -q 'mingw-w64' $dir/MINGW-W64.txt && ! grep -qv \$'\r\$' $dir/README.txt $dir/LICENSE.txt $dir/MINGW-W64.txt"
    check "Windows $machine zip: pickone.exe imports KERNEL32 and msvcrt alone, and their 64-bit clock" windows_imports "$machine" "$scratch/$dir/pickone.exe"
    check "Windows $machine zip: pickone.exe is ${windows_pe[$machine]% *}, for COFF machine ${windows_pe[$machine]#* }" \
        pe_format "$scratch/$dir/pickone.exe" "${windows_pe[$machine]}"
done

finish
