# shellcheck shell=bash disable=SC2034 # its variables are for the checks that source it
# Why: every format's check reads the release alike.
# Sourced first by each packaging/FORMAT/check.sh, with its arguments:
# sets here, the check's folder, and dist, its first argument, the
# release; and sources the machines, the harness, the manifest's readers
# and the checks of an executable.
set -u
here=$(realpath "$(dirname "$0")")
dist=$(realpath "${1:?usage: check.sh DIST [CHROOTS]}")
# shellcheck source=lib/machines.sh
source "$here/../../lib/machines.sh"
# shellcheck source=lib/harness.sh
source "$here/../../lib/harness.sh"
# shellcheck source=scripts/manifest.sh
source "$here/../../scripts/manifest.sh"
# shellcheck source=scripts/check/binaries.sh
source "$here/../../scripts/check/binaries.sh"
