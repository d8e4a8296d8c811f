# shellcheck shell=bash
# Why: a long run must say where it is, how long each part took, and what
# it skipped.
# Sourced by the long scripts, test-all and package: each step's name as it
# starts and its time as it ends, and at the end one line: the steps passed,
# failed and skipped, each skip's reason, and the whole time.
#
#   need_root WHY "$@"  run the script again as root through sudo when it is
#                       not root, saying why; the settings it reads go along
#   steps_begin         the run starts; its summary ends it
#   step NAME           a step starts, and the one before it has passed
#   skip_step NAME WHY  a step that does not run here
#   steps_cleanup       a function the script may define, run at the end
steps_script=${0##*/}

need_root() {
    local why=$1
    shift
    [[ $(id -u) != 0 ]] || return 0
    command -v sudo >/dev/null || { echo "$steps_script: needs root ($why), and sudo is not here" >&2; exit 1; }
    echo "$steps_script: needs root ($why): running it again through sudo"
    local settings=CI,FUZZ_SECONDS,PICKONE_WINDOWS,PICKONE_DEBIAN_MIRROR,PICKONE_UBUNTU_MIRROR
    settings+=,PICKONE_MAINTAINER_ADDRESS,PICKONE_URL,PICKONE_SIGNING_KEY,PICKONE_STAGE,PICKONE_CACHE
    exec sudo --preserve-env="$settings" "$0" "$@"
}

duration() { # SECONDS
    if (($1 >= 60)); then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi
}

steps_begin() {
    steps_started=$SECONDS steps_passed=0 steps_skipped=() step_name='' step_started=$SECONDS
    trap steps_end EXIT
}

end_step() {
    [[ -n $step_name ]] || return 0
    echo "-- $step_name: passed in $(duration $((SECONDS - step_started)))"
    steps_passed=$((steps_passed + 1)) step_name=''
}

step() {
    end_step
    step_name=$* step_started=$SECONDS
    printf '\n== %s\n' "$*"
}

skip_step() { # NAME WHY
    end_step
    printf '\n== %s: skipped, %s\n' "$1" "$2"
    steps_skipped+=("$1: $2")
}

steps_end() {
    local status=$? failed=''
    ! declare -F steps_cleanup >/dev/null || steps_cleanup
    if ((status == 0)); then
        end_step
    else
        failed=${step_name:-its start}
        echo "-- $failed: FAILED after $(duration $((SECONDS - step_started)))"
    fi
    local line="$steps_script: $steps_passed steps passed, 0 failed, "
    [[ -z $failed ]] || line="$steps_script: $steps_passed steps passed, 1 failed ($failed), "
    line+="${#steps_skipped[@]} skipped"
    if ((${#steps_skipped[@]})); then
        local joined
        printf -v joined '%s; ' "${steps_skipped[@]}"
        line+=" (${joined%; })"
    fi
    echo
    echo "$line; $(duration $((SECONDS - steps_started))) in all"
    exit "$status"
}
