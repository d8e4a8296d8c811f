# shellcheck shell=bash disable=SC2154 # its variables are lib/machines.sh's
# Why: an executable that passes its tests can still not ship: it may load
# a library, or hold an instruction its oldest processor lacks.
# Sourced by the scripts that stage and check the shipped executables: what
# makes one fit to ship. Needs lib/machines.sh sourced first.
#
#   windows_imports MACHINE EXE
#                             the DLLs it imports and the clock functions it
#                             calls; fails when a DLL is not Windows' own
#                             KERNEL32 or msvcrt (an api-ms-win-* set would tie
#                             it to newer Windows), or when the clock is not
#                             msvcrt's 64-bit pair (its time and localtime are
#                             32-bit on 32-bit Windows, and fail from 2038)
#   pe_header EXE             its format and machine, "PE32 014c" or
#                             "PE32+ 8664": the optional header's magic
#                             (0x10b PE32, 0x20b PE32+), the COFF header's
#                             machine in hex
#   winget_runs ARCHITECTURE EXE
#                             winget's ARCHITECTURE (x86, x64, arm, arm64)
#                             is the one that runs EXE, by its COFF machine
#   static_musl BINARY        no program interpreter, no library to load,
#                             and nothing of glibc inside
#   fits_oldest_cpu MACHINE BINARY
#                             none of the instructions its oldest processor
#                             lacks, in the executable not yet stripped
# Each says what is wrong when it fails.
windows_imports() {
    local dump imports clock
    dump=$(LC_ALL=C "${windows_mingw[$1]}-objdump" -p "$2")
    imports=$(sed -n 's/^\tDLL Name: //p' <<<"$dump" | sort -f | tr '\n' ' ')
    # An import's line: its address, the hint (binutils 2.40) or a bound
    # time and the hint (2.44), its name.
    clock=$(awk '$1 ~ /^[0-9a-f]+$/ && $NF ~ /^_?(time|localtime)(32|64)?(_s)?$/ { print $NF }' <<<"$dump" |
        sort | tr '\n' ' ')
    echo "$imports; the clock: $clock"
    [[ ${imports,,} == "kernel32.dll msvcrt.dll " && $clock == "_localtime64 _time64 " ]]
}

pe_header() {
    local pe magic coff
    pe=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
    [[ -n $pe && $(od -An -c -j "$pe" -N 4 "$1" 2>/dev/null | tr -d ' ') == 'PE\0\0' ]] || { echo "$1: no PE header"; return 1; }
    coff=$(od -An -tx2 -j $((pe + 4)) -N 2 "$1" | tr -d ' ') magic=$(od -An -tx2 -j $((pe + 24)) -N 2 "$1" | tr -d ' ')
    case $magic in 010b) echo "PE32 $coff" ;; 020b) echo "PE32+ $coff" ;; *) echo "magic $magic $coff" ;; esac
}

# winget's own names, not the table's, which the maker reads too.
declare -A winget_coff=([x86]=014c [x64]=8664 [arm]=01c4 [arm64]=aa64)
winget_runs() {
    local said
    said=$(pe_header "$2") && [[ ${said#* } == "${winget_coff[$1]:-none}" ]] ||
        { echo "$2: $said, which winget's $1 does not run"; return 1; }
}

static_musl() {
    ! LC_ALL=C readelf -lW "$1" | grep -q INTERP || { echo "$1: has a program interpreter"; return 1; }
    ! LC_ALL=C readelf -dW "$1" 2>/dev/null | grep -q NEEDED || { echo "$1: needs a library"; return 1; }
    ! grep -q GLIBC "$1" || { echo "$1: holds glibc"; return 1; }
}

# The functions' names tell musl's that it calls only on a processor that
# has them, chosen at run time: ARM's __a_cas_v7 and the like.
fits_oldest_cpu() {
    [[ ${forbidden[$1]} != - ]] || return 0
    local code found
    code=$(LC_ALL=C "${gnu_triple[$1]}-objdump" -d "$2") || { echo "$2: not disassembled"; return 1; }
    found=$(awk -v bad="${forbidden[$1]}" '
        /^[0-9a-f]+ <.*>:$/ { function_name = $2; gated = function_name ~ /^<__a_[a-z_]+_v[67]>:$/ }
        !gated && $0 ~ bad { print function_name, $0 }' <<<"$code" | head -n 5)
    [[ -z $found ]] || { printf '%s: instructions that %s lacks:\n%s\n' "$2" "$(oldest_cpu "$1")" "$found"; return 1; }
}

# executable_ok MACHINE BINARY: a shipped Linux executable as a package
# carries it: static against musl, at most 100 KB, and printing its operand
# under the machine's qemu on its oldest processor.
executable_ok() {
    static_musl "$2" || return 1
    local size
    size=$(stat -c %s "$2")
    ((size <= 100 * 1024)) || { echo "$size bytes"; return 1; }
    [[ $("${qemu[$1]}" -cpu "$(oldest_cpu "$1")" "$2" only) == only ]] || { echo "did not print its operand"; return 1; }
}
