#!/usr/bin/env bash
# Why: an executable must run on the oldest processor its row claims.
# The end-to-end tests of a Linux executable for MACHINE under its
# qemu-user, on each processor model its row of packaging/machines names,
# the oldest first. Fails when any model fails.
#
#   under-qemu.sh MACHINE PICKONE
set -u
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
machine=${1:?usage: under-qemu.sh MACHINE PICKONE}
pickone=${2:?usage: under-qemu.sh MACHINE PICKONE}
# shellcheck source=lib/machines.sh
source "$tests_dir/../lib/machines.sh"
[[ -n ${qemu[$machine]:-} ]] || { echo "under-qemu.sh: no machine $machine in packaging/machines" >&2; exit 2; }
read -r -a models <<<"${cpus[$machine]}"
status=0
for model in "${models[@]}"; do
    echo "-cpu $model:"
    for script in cli bad-inputs; do
        PICKONE_WRAPPER="${qemu[$machine]} -cpu $model" "$tests_dir/$script.sh" "$pickone" || status=1
    done
done
exit "$status"
