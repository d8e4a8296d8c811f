# shellcheck shell=bash
# Why: libfaketime keeps each process's shared clock in /dev/shm, named
# after its process id, and a process that dies leaves its files there: in
# a /dev/shm shared with other jobs, another's file for the id a test gets
# stops the test ("shm_open failed: File exists", or "Permission denied"
# when root's). A run under the frozen clock gets a /dev/shm of its own: a
# tmpfs in a mount namespace, which no other process sees and which goes
# with the run. Sourced.
#
#   own_shm COMMAND...   returns at once when this process already has a
#                        /dev/shm of its run's own; otherwise runs COMMAND
#                        (the caller itself, again) in one, and does not
#                        return: as root, in a mount namespace (and a PID
#                        namespace, where one can be made); without
#                        root, in a user namespace mapped back to this
#                        user, where the system allows one. Where neither
#                        can be made, it says so and returns 1: the run
#                        shares /dev/shm.
#
# PICKONE_OWN_SHM names the run's /dev/shm, which holds a file of that
# name: a process that inherits both, as every child of the run does, is
# in it, and one that inherits the name alone (a chroot's) is not.
own_shm() {
    [[ -z ${PICKONE_OWN_SHM:-} || ! -e /dev/shm/.pickone-$PICKONE_OWN_SHM ]] || return 0
    local token mount_shm
    token=$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')
    # shellcheck disable=SC2016 # for the sh in the namespace
    mount_shm='mount -t tmpfs -o mode=1777,nosuid,nodev pickone-shm /dev/shm && : >"/dev/shm/.pickone-$PICKONE_OWN_SHM"'
    # As root, a PID namespace too where one can be made: when the run ends,
    # every process it started ends with it, a server that left its process
    # group among them.
    local pids=(--pid --fork --mount-proc --kill-child)
    [[ $(id -u) == 0 ]] && unshare --mount --propagation private "${pids[@]}" true 2>/dev/null || pids=()
    if [[ $(id -u) == 0 ]] && unshare --mount --propagation private ${pids[@]+"${pids[@]}"} true 2>/dev/null; then
        PICKONE_OWN_SHM=$token exec unshare --mount --propagation private ${pids[@]+"${pids[@]}"} \
            sh -c "$mount_shm"' && exec "$@"' sh "$@"
    fi
    # The outer namespace's root mounts the tmpfs; the inner one maps this
    # user back, so that files keep their owners and the run its rights.
    if unshare --user --map-root-user --mount true 2>/dev/null &&
        unshare --user --map-root-user unshare --user --map-user=0 true 2>/dev/null; then
        PICKONE_OWN_SHM=$token exec unshare --user --map-root-user --mount --propagation private \
            sh -c "$mount_shm"' && uid=$1 gid=$2 && shift 2 && exec unshare --map-user="$uid" --map-group="$gid" -- "$@"' \
            sh "$(id -u)" "$(id -g)" "$@"
    fi
    echo "${0##*/}: no mount or user namespace here: /dev/shm is shared, and another process's clock files there can meet this run's" >&2
    return 1
}
