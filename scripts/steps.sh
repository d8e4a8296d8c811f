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
#   beside NAME COMMAND...
#                       a step that runs while the script goes on: one that
#                       mostly waits, or shares nothing with those after it.
#                       COMMAND (a function, often) runs in a subshell of
#                       its own, under the script's settings, its output in
#                       a log of its own in build/steps-SCRIPT
#   after NAME          waits for the step begun beside as NAME, which the
#                       steps after it need; when it failed, the script
#                       ends as steps_join ends it
#   steps_join          waits for every step begun beside; shows each one's
#                       output whole, in the order they began, and its end
#                       line; when any failed, the script ends there, and
#                       the summary names each
#   steps_cleanup       a function the script may define, run at the end
steps_script=${0##*/} steps_clock_ticks=$(getconf CLK_TCK)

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
    steps_failed=() beside_names=() beside_pids=() beside_started=() beside_counted=() beside_shown=()
    steps_logs=build/steps-$steps_script steps_signal=''
    rm -rf "$steps_logs"
    trap steps_end EXIT
    # An interrupt fails the step it stops, and the run then dies of it.
    trap 'steps_signal=HUP; exit 129' HUP
    trap 'steps_signal=INT; exit 130' INT
    trap 'steps_signal=TERM; exit 143' TERM
}

# cpu_seconds PID: the processor time, in seconds, of the children of the
# shell PID (the script's, or a step's beside it) that have ended: a step
# that takes far longer than its share of the processors waits, and could
# wait beside another.
cpu_seconds() {
    local stat
    read -r -a stat <"/proc/$1/stat"
    echo $(((stat[15] + stat[16]) / steps_clock_ticks))
}

# count_beside_cpu: into beside_cpu, the processor time of the steps beside
# that have ended since it last counted: the script's own count takes them
# in as they end, whichever step is running then.
count_beside_cpu() {
    local i cpu
    beside_cpu=0
    for i in "${!beside_pids[@]}"; do
        [[ -z ${beside_counted[i]:-} && -s $steps_logs/$((i + 1)).log.ended ]] || continue
        read -r _ cpu _ <"$steps_logs/$((i + 1)).log.ended"
        beside_cpu=$((beside_cpu + cpu)) beside_counted[i]=1
    done
}

end_step() {
    [[ -n $step_name ]] || return 0
    local cpu=$(($(cpu_seconds $$) - step_cpu))
    count_beside_cpu
    cpu=$((cpu - beside_cpu))
    echo "-- $step_name: passed in $(duration $((SECONDS - step_started))) (cpu $((cpu > 0 ? cpu : 0)) s)"
    steps_passed=$((steps_passed + 1)) step_name=''
}

# beside_failures: each step begun beside that has failed and is not yet
# shown, shown and counted: at the next step, which it ends the run at,
# rather than at the join, and at the run's end, whatever ended it.
beside_failures() {
    local i status ended cpu
    for i in "${!beside_pids[@]}"; do
        [[ -z ${beside_shown[i]:-} && -s $steps_logs/$((i + 1)).log.ended ]] || continue
        read -r ended cpu status <"$steps_logs/$((i + 1)).log.ended"
        ((status != 0)) || continue
        printf '\n== %s\n' "${beside_names[i]}"
        cat "$steps_logs/$((i + 1)).log"
        echo "-- ${beside_names[i]}: FAILED after $(duration $((ended - beside_started[i]))), status $status"
        steps_failed+=("${beside_names[i]}") beside_shown[i]=1
    done
}

step() {
    end_step
    beside_failures
    ((${#steps_failed[@]} == 0)) || exit 1
    step_name=$* step_started=$SECONDS step_cpu=$(cpu_seconds $$)
    printf '\n== %s\n' "$*"
}

beside() { # NAME COMMAND...
    end_step
    local name=$1 log=$steps_logs/$((${#beside_names[@]} + 1)).log
    shift
    mkdir -p "$steps_logs"
    printf '\n== %s: beside the steps after it, its output in %s\n' "$name" "$log"
    beside_names+=("$name") beside_started+=("$SECONDS")
    # A process group of its own, which the run ends with it when it stops
    # early; its end time, processor time and status beside its log.
    set -m
    (
        step_shell=$BASHPID
        step_status=0
        # Killed, the step has failed: its exit trap would see the status
        # of the last command that ended, 0 as often as not.
        trap 'exit 129' HUP
        trap 'exit 130' INT
        trap 'exit 143' TERM
        trap 'step_status=$?; echo "$SECONDS $(cpu_seconds "$step_shell") $step_status" >"$log.ended"' EXIT
        "$@"
    ) </dev/null >"$log" 2>&1 &
    beside_pids+=($!)
    set +m
}

# wait_beside I: waits for the step begun beside at index I, and sets the
# caller's ended, cpu and status to its end time, processor time and
# status. Ended once waited for, but its status is the one it wrote: a
# step long ended may have had its process id taken by another process of
# the script's, which wait would answer for instead.
wait_beside() {
    local log=$steps_logs/$(($1 + 1)).log
    status=0
    wait "${beside_pids[$1]}" || status=$?
    ended=$SECONDS cpu=0
    [[ ! -s $log.ended ]] || read -r ended cpu status <"$log.ended"
}

after() { # NAME
    end_step
    local i status ended cpu started=$SECONDS
    for i in "${!beside_names[@]}"; do
        [[ ${beside_names[i]} == "$1" ]] || continue
        wait_beside "$i"
        echo "-- waited $(duration $((SECONDS - started))) for $1"
        ((status == 0)) || steps_join
        return 0
    done
    step_name="waiting for $1"
    echo "$steps_script: no step beside is named $1" >&2
    exit 2
}

steps_join() {
    end_step
    local i status ended cpu name
    for i in "${!beside_pids[@]}"; do
        wait_beside "$i"
        name=${beside_names[i]}
        printf '\n== %s\n' "$name"
        cat "$steps_logs/$((i + 1)).log"
        if ((status == 0)); then
            echo "-- $name: passed in $(duration $((ended - beside_started[i]))) (cpu $cpu s)"
            steps_passed=$((steps_passed + 1))
        else
            echo "-- $name: FAILED after $(duration $((ended - beside_started[i]))), status $status"
            steps_failed+=("$name")
        fi
    done
    beside_names=() beside_pids=() beside_started=() beside_counted=() beside_shown=()
    ((${#steps_failed[@]} == 0)) || exit 1
}

skip_step() { # NAME WHY
    end_step
    printf '\n== %s: skipped, %s\n' "$1" "$2"
    steps_skipped+=("$1: $2")
}

steps_end() {
    local status=$? pid
    trap '' HUP INT TERM
    # Steps begun beside, and not joined, end with the run, and it waits for
    # them: nothing of the run outlives it. Those that had failed first are
    # named, and fail the run.
    beside_failures
    ((${#steps_failed[@]} == 0 || status != 0)) || status=1
    for pid in "${beside_pids[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    for pid in "${beside_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    ! declare -F steps_cleanup >/dev/null || steps_cleanup
    if ((status == 0)); then
        end_step
    elif ((${#steps_failed[@]} == 0)); then
        steps_failed=("${step_name:-its start}")
        echo "-- ${steps_failed[0]}: FAILED after $(duration $((SECONDS - step_started)))"
    fi
    local line="$steps_script: $steps_passed steps passed, ${#steps_failed[@]} failed, " joined
    if ((${#steps_failed[@]})); then
        printf -v joined '%s; ' "${steps_failed[@]}"
        line="$steps_script: $steps_passed steps passed, ${#steps_failed[@]} failed (${joined%; }), "
    fi
    line+="${#steps_skipped[@]} skipped"
    if ((${#steps_skipped[@]})); then
        printf -v joined '%s; ' "${steps_skipped[@]}"
        line+=" (${joined%; })"
    fi
    echo
    echo "$line; $(duration $((SECONDS - steps_started))) in all"
    if [[ -n $steps_signal ]]; then
        trap - EXIT "$steps_signal"
        kill -s "$steps_signal" $$
    fi
    exit "$status"
}
