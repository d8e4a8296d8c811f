#!/usr/bin/env bash
# Why: a build that passes on one Debian release can fail on the other.
# The plain build, with the compilers of another Debian release, and its
# unit and end-to-end tests there, in a minimal system of that release kept
# in CHROOTS: so that a run on Debian 12 proves Debian 13 too, and one on
# Debian 13 proves Debian 12. Run as root.
#
#   other-release.sh SUITE CHROOTS
set -euo pipefail
suite=${1:?usage: other-release.sh SUITE CHROOTS}
root=$(realpath -m "${2:?usage: other-release.sh SUITE CHROOTS}")/$suite-plain
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/machines.sh
source "$source_dir/lib/machines.sh"
# shellcheck source=lib/needs.sh
source "$source_dir/lib/needs.sh"
# The build's and the tests' packages, as packaging/needs names them.
read -r -a packages <<<"$(needs_groups other-release | cut -d' ' -f2- | tr '\n' ' ')"
"$source_dir/lib/debian-root.sh" "$suite" "$root" "${packages[@]}"

"$source_dir/lib/in-root.sh" "$root" -- sh -c '
    g++ --version | head -n 1 &&
    cmake --preset gcc >/dev/null && cmake --build --preset gcc -j "$(nproc)" >/dev/null &&
    ctest --preset gcc -j "$(nproc)"'
