# shellcheck shell=bash disable=SC2034 # its variables are for the checks that source it
# Why: every check of a release reads it alike.
# Sourced first by each check of a release (packaging/FORMAT/check.sh and
# those of scripts/check/), two folders below the tree, with its
# arguments: sets here, the check's folder, and dist, its first argument,
# the release; and sources the machines, the harness, the manifest's
# readers and the checks of an executable.
set -u
here=$(realpath "$(dirname "$0")")
dist=$(realpath "${1:?usage: ${0##*/} DIST ...}")
# shellcheck source=lib/machines.sh
source "$here/../../lib/machines.sh"
# shellcheck source=lib/harness.sh
source "$here/../../lib/harness.sh"
# shellcheck source=scripts/manifest.sh
source "$here/../../scripts/manifest.sh"
# shellcheck source=scripts/check/binaries.sh
source "$here/../../scripts/check/binaries.sh"
