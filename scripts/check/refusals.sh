#!/usr/bin/env bash
# Why: a checker that passes everything passes what must not ship. Gives
# each check of what ships a case it must refuse, and one it must pass:
# windows_imports, an executable on msvcrt's 32-bit clock or importing
# another DLL; winget_runs, another architecture's executable; fits_oldest_cpu, for every machine whose row forbids
# instructions, an object holding each kind it forbids, and one in a
# function of a name close to the helpers it lets pass; signing_begin, keys
# at the edges of the key rule; signing_public_only, a key file holding the
# secret key; the machine tables' reader, a key twice and a column no row
# gives a value; all.sh, checks that
# stop early, count too few cases or fail; steps.sh, a step beside the
# others that fails or is killed, a run that ends early or is interrupted;
# test-all's release lines, a failing check or step; arches.sh, a PKGBUILD
# of RPM names; json-schema, manifests it must refuse and a loosened
# schema; docs.sh, documents naming what is not there, in the tree or the
# release, or stating a machine the tables lack; examples, a row naming no
# example, and a pickone that fails; package, a tree with changes and a
# stage of another commit; check-version, a man page or a file name of
# another version.
#
#   refusals.sh
set -u
here=$(realpath "$(dirname "$0")")
# shellcheck source=lib/machines.sh
source "$here/../../lib/machines.sh"
# shellcheck source=lib/harness.sh
source "$here/../../lib/harness.sh"
# shellcheck source=scripts/binaries.sh
source "$here/../binaries.sh"
# shellcheck source=scripts/signing.sh
source "$here/../signing.sh"
scratch=$(mktemp -d /tmp/pickone-refusals.XXXXXX)
trap 'signing_end; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
refuses() { ! "$@"; }

# Windows: the clock pickone calls, msvcrt's 64-bit pair, passes; its
# 32-bit time and localtime (by those names, as an i686 build calls them
# unless told otherwise), and a DLL that is not Windows' own, are refused.
cat >clock64.c <<'C'
#include <time.h>
int main(void) { __time64_t now = _time64(0); return _localtime64(&now) == 0; }
C
cat >clock32.c <<'C'
#include <time.h>
int main(void) { __time32_t now = _time32(0); return _localtime32(&now) == 0; }
C
cat >plain-names.c <<'C'
long time(long*);
void* localtime(const long*);
int main(void) { long now = time(0); return localtime(&now) == 0; }
C
cat >other-dll.c <<'C'
#include <windows.h>
#include <time.h>
int main(void) { __time64_t now = _time64(0); MessageBeep(0); return _localtime64(&now) == 0; }
C
for machine in "${windows_machines[@]}"; do
    programs=(clock64 plain-names other-dll)
    # msvcrt has a 32-bit clock by that name where its row says so.
    [[ ${windows_clock32[$machine]} != yes ]] || programs+=(clock32)
    for program in "${programs[@]}"; do
        exe=$program-$machine.exe
        "${windows_mingw[$machine]}-gcc" -O2 -o "$exe" "$program.c" -luser32 ||
            { fail "windows_imports: $exe does not build"; continue; }
        if [[ $program == clock64 ]]; then
            check "windows_imports passes $machine's $program" windows_imports "$machine" "$exe"
            # winget's name for each machine runs its executable, and
            # every other name is refused.
            for name in x86 x64 arm arm64; do
                if [[ $name == "${windows_winget[$machine]}" ]]; then
                    check "winget_runs: $name runs $machine's executable" winget_runs "$name" "$exe"
                else
                    check "winget_runs: $name does not run $machine's executable" refuses winget_runs "$name" "$exe"
                fi
            done
        else
            check "windows_imports refuses $machine's $program" refuses windows_imports "$machine" "$exe"
        fi
    done
done

# Each row's forbidden pattern: an instruction of every kind the oldest
# processor lacks (its samples), an object each, assembled for a processor
# that has it (its assembler's flags).
#
# assembled NAME MACHINE INSTRUCTION [FUNCTION]: an object whose function
# FUNCTION (f) holds it.
assembled() {
    local flags=${assembler[$2]}
    [[ $flags != - ]] || flags=
    printf '\t.text\n\t.globl %s\n%s:\n\t%s\n1:\n\tnop\n' "${4:-f}" "${4:-f}" "$3" >"$1.s"
    # shellcheck disable=SC2086 # the assembler's flags, words
    "${gnu_triple[$2]}-as" $flags -o "$1.o" "$1.s"
}
for machine in "${machines[@]}"; do
    [[ ${forbidden[$machine]} != - ]] || continue
    if [[ ${samples[$machine]} == - ]]; then
        fail "fits_oldest_cpu: $machine forbids instructions, and its row has no sample of them"
        continue
    fi
    assembled "$machine-nop" "$machine" nop && check "fits_oldest_cpu $machine: passes a nop" \
        fits_oldest_cpu "$machine" "$machine-nop.o"
    echo "not an object" >"$machine-text.o"
    check "fits_oldest_cpu $machine: refuses a file it cannot disassemble" refuses fits_oldest_cpu "$machine" "$machine-text.o"
    IFS='|' read -r -a instructions <<<"${samples[$machine]}"
    for i in "${!instructions[@]}"; do
        assembled "$machine-$i" "$machine" "${instructions[i]}" 2>"$machine-$i.log" ||
            { fail "fits_oldest_cpu $machine: ${instructions[i]} does not assemble" "$(cat "$machine-$i.log")"; continue; }
        check "fits_oldest_cpu $machine: refuses ${instructions[i]}" \
            refuses fits_oldest_cpu "$machine" "$machine-$i.o"
    done
    # Only musl's helpers that it calls on a processor that has them pass,
    # by their exact names (ARM's __a_cas_v7 and the like): not another
    # of musl's functions, nor a name close to theirs.
    for named in __memcpy:refuses __a_cas_v5:refuses a_cas_v7:refuses __a_cas_v7x:refuses \
        __a_cas_v7:passes __a_barrier_v6:passes; do
        function=${named%:*} outcome=${named#*:}
        assembled "$machine-$function" "$machine" "${instructions[0]}" "$function" 2>"$machine-$function.log" ||
            { fail "fits_oldest_cpu $machine: $function does not assemble" "$(cat "$machine-$function.log")"; continue; }
        if [[ $outcome == passes ]]; then
            check "fits_oldest_cpu $machine: passes ${instructions[0]} in $function" \
                fits_oldest_cpu "$machine" "$machine-$function.o"
        else
            check "fits_oldest_cpu $machine: refuses ${instructions[0]} in $function" \
                refuses fits_oldest_cpu "$machine" "$machine-$function.o"
        fi
    done
done

# The key rule: RSA of 2048 bits or more signs; a shorter RSA key, or a
# key of a type RHEL 8's rpm cannot verify, is refused before anything is
# made; so is a key file with two keys.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}
key() { # NAME ALGORITHM
    local home
    home=$(mktemp -d "$scratch/gnupg.XXXXXX")
    gpg --homedir "$home" --batch --quiet --pinentry-mode loopback --passphrase= \
        --quick-generate-key "pickone refusals <$1@pickone.invalid>" "$2" sign never 2>/dev/null &&
        gpg --homedir "$home" --batch --armor --export-secret-keys >"$1.asc"
    gpgconf --homedir "$home" --kill all 2>/dev/null
    [[ -s $1.asc ]]
}
begins() { signing_begin "$1" 2>"$1.log"; local status=$?; signing_end; return "$status"; }
refuses_weak() { ! begins "$1" && grep -q 'is not RSA' "$1.log"; }
for edge in rsa1024:refuses rsa2048:passes rsa4096:passes ed25519:refuses; do
    algorithm=${edge%:*} outcome=${edge#*:}
    key "$algorithm" "$algorithm" || { fail "signing_begin: no $algorithm key made"; continue; }
    if [[ $outcome == passes ]]; then
        check "signing_begin passes an $algorithm key" begins "$algorithm.asc"
    else
        check "signing_begin refuses an $algorithm key" refuses_weak "$algorithm.asc"
    fi
done
cat rsa2048.asc rsa4096.asc >two.asc
check "signing_begin refuses a file of two keys" refuses begins two.asc

# The public key file: a public export passes, the secret one is refused.
home=$(mktemp -d "$scratch/gnupg.XXXXXX")
gpg --homedir "$home" --batch --quiet --import rsa2048.asc 2>/dev/null
gpg --homedir "$home" --batch --armor --export >public.asc
gpgconf --homedir "$home" --kill all 2>/dev/null
check "signing_public_only passes a public key" signing_public_only public.asc
check "signing_public_only refuses the secret key" refuses signing_public_only rsa2048.asc
cat public.asc rsa2048.asc >both.asc
check "signing_public_only refuses a public key with the secret one after it" \
    refuses signing_public_only both.asc

# The machine tables' reader: each table as it is passes; with its last
# row twice, or (the Linux one) a row copied under another machine's name,
# whose Debian and RPM architectures are then twice, it fails with one
# message naming the row.
table_refused() { # TABLE SAYS
    local said
    ! said=$(awk -f "$here/../../lib/machine-table.awk" -v columns=machine "$1" 2>&1 >/dev/null) &&
        [[ $(wc -l <<<"$said") == 1 ]] && grep -q "$2" <<<"$said" || { echo "$said"; return 1; }
}
for table in machines windows-machines dos-machines; do
    check "machine-table.awk reads packaging/$table" awk -f "$here/../../lib/machine-table.awk" -v columns=machine \
        "$here/../../packaging/$table"
    last=$(grep -v '^[[:space:]]*\(#\|$\)' "$here/../../packaging/$table" | tail -n 1)
    { cat "$here/../../packaging/$table"; echo "$last"; } >"$table-twice"
    check "machine-table.awk refuses packaging/$table with its last row twice" table_refused "$table-twice" \
        "${last%% *}: its machine ${last%% *} is line"
done
copied=$(grep -v '^[[:space:]]*\(#\|$\)' "$here/../../packaging/machines" | sed -n 2p)
{ cat "$here/../../packaging/machines"; echo "copied${copied#"${copied%% *}"}"; } >machines-copied
check "machine-table.awk refuses a row copied under a new name: its Debian architecture twice" table_refused \
    machines-copied "copied: its debian "
# Arch's name is a key too: a row of its own Debian and RPM names, with
# another's Arch name, would list that name twice in the PKGBUILD.
arch_row=$(awk -f "$here/../../lib/machine-table.awk" -v columns=machine,arch "$here/../../packaging/machines" |
    awk -F '\t' '$2 != "-" { print $1; exit }')
{ cat "$here/../../packaging/machines"
  grep -E "^$arch_row " "$here/../../packaging/machines" | awk '{ $1 = "another"; $5 = "-"; $6 = "-"; print }'
} >machines-arch
check "machine-table.awk refuses a row with another's Arch name" table_refused machines-arch "another: its arch "
# A column no row gives a value: the Windows table without the row whose
# clock libfaketime cannot reach, whose shim then serves no row.
clock_row=$(awk -f "$here/../../lib/machine-table.awk" -v columns=machine,wine_clock "$here/../../packaging/windows-machines" |
    awk -F '\t' '$2 != "-" { print $1; exit }')
grep -vE "^$clock_row " "$here/../../packaging/windows-machines" >windows-unselected
check "machine-table.awk refuses a column no row gives a value" table_refused windows-unselected "no row has a value in the column"

# The release's checks in a row (all.sh), over checks of its own and a
# manifest of two artifacts of the format x: checks that keep every rule
# pass; one that exits 0 with no count line (a guard that ends it early),
# counts fewer cases than its artifacts, counts a failure and exits 0, or
# fails, is refused, and no check after it is shown or counted; so is a
# format that made artifacts and has no check.
stub_checks() { # NAME X-CHECK-BODY
    local tree=$scratch/$1 check
    mkdir -p "$tree/scripts/check" "$tree/packaging/x" "$tree/packaging/source" "$tree/build/package" "$tree/dist"
    for check in scripts/check/release.sh scripts/check/signed.sh scripts/check/sbom.sh scripts/check/docs.sh \
        packaging/source/check.sh; do
        printf '#!/bin/sh\necho ran >>"%s/ran"\necho "1 passed, 0 failed, 0 skipped"\n' "$tree" >"$tree/$check"
    done
    printf '#!/bin/sh\n%s\n' "$2" >"$tree/packaging/x/check.sh"
    chmod +x "$tree"/scripts/check/*.sh "$tree"/packaging/*/check.sh
    printf 'a.zip\t-\t-\tx\nb.zip\t-\t-\tx\ns.tar.gz\t-\t-\tsource\n' >"$tree/build/package/manifest"
}
all_checks() { # NAME
    PICKONE_CHECKS=$scratch/$1 "$here/all.sh" "$scratch/$1/dist" /dev/null "$scratch/chroots" >"$scratch/$1.log" 2>&1
}
# refused_run NAME SAYS: all.sh fails, says SAYS, and shows no check after
# x's, the source tarball's.
refused_run() {
    ! all_checks "$1" && grep -q "$2" "$scratch/$1.log" && ! grep -q 'packaging/source/check.sh' "$scratch/$1.log" ||
        { cat "$scratch/$1.log"; return 1; }
}
stub_checks all-kept 'echo "2 passed, 0 failed, 1 skipped"'
check "all.sh passes checks that keep every rule" all_checks all-kept
stub_checks all-early 'exit 0'
check "all.sh refuses a check that exits 0 before its count line" refused_run all-early 'without its count line'
stub_checks all-fewer 'echo "1 passed, 0 failed, 0 skipped"'
check "all.sh refuses a check of fewer cases than its artifacts" refused_run all-fewer 'fewer than the 2'
stub_checks all-hidden 'echo "2 passed, 1 failed, 0 skipped"; echo "1 passed, 0 failed, 0 skipped"'
check "all.sh refuses a check that failed a case and exited 0" refused_run all-hidden 'failed 1 case'
stub_checks all-failed 'echo "2 passed, 0 failed, 0 skipped"; exit 1'
check "all.sh refuses a check that fails, and stops there" refused_run all-failed 'failed, status 1'
stub_checks all-unchecked 'echo "2 passed, 0 failed, 0 skipped"'
printf 'c.zip\t-\t-\ty\n' >>"$scratch/all-unchecked/build/package/manifest"
refused_unchecked() {
    ! all_checks all-unchecked && grep -q 'the format y made artifacts, and has no check.sh' "$scratch/all-unchecked.log" &&
        [[ ! -e $scratch/all-unchecked/ran ]] || { cat "$scratch/all-unchecked.log"; return 1; }
}
check "all.sh refuses a format that made artifacts and has no check" refused_unchecked

# The long scripts' steps (steps.sh): steps beside the others that pass
# are joined and counted; one that fails fails the run, named in its
# summary, and no step after the join runs, even when the script's own
# wait has already taken the failed step's status (its process id may go
# to another process before the join).
cat >steps-run <<'SCRIPT'
#!/usr/bin/env bash
set -euo pipefail
source "$1"
steps_begin
beside "waits, then passes" sleep 1
beside "${2:-passes too}" ${3:-true}
step "meanwhile"
[[ -z ${4:-} ]] || wait
steps_join
step "after the join"
echo "ran after the join"
SCRIPT
steps_run() { # SUMMARY ARGS...: steps-run's last line is SUMMARY
    local summary=$1 output
    shift
    output=$(bash steps-run "$here/../steps.sh" "$@" 2>&1)
    [[ $(tail -n 1 <<<"$output") == "$summary"* ]] || { echo "$output"; return 1; }
    [[ $summary == *" 0 failed"* ]] || ! grep -q 'ran after the join' <<<"$output" || { echo "$output"; return 1; }
}
check "steps.sh joins and counts steps beside that pass" \
    steps_run "steps-run: 4 steps passed, 0 failed, 0 skipped"
check "steps.sh fails a run whose step beside fails, naming it, running nothing after" \
    steps_run "steps-run: 2 steps passed, 1 failed (fails), 0 skipped" fails false
check "steps.sh fails it when the script's wait took that step's status first" \
    steps_run "steps-run: 2 steps passed, 1 failed (fails), 0 skipped" fails false wait
# A step beside whose processes are killed has failed; one that failed
# ends the run at the next step; a run that ends early first ends and
# waits for its steps beside, and shows its summary; an interrupted step
# fails, and the run dies of the signal. Each shows no later step.
cat >steps-killed <<'SCRIPT'
#!/usr/bin/env bash
set -euo pipefail
source "$1"
steps_begin
beside "killed" sleep 30
echo "${beside_pids[0]}" >steps-killed.group
beside "passes" true
step "meanwhile"
case $2 in
killed) sleep 0.5 && kill -TERM -- "-${beside_pids[0]}" && sleep 0.5 && steps_join ;;
failed) beside "fails" false && sleep 0.5 ;;
early) false ;;
interrupted) sleep 0.5 && kill -TERM $$ ;;
esac
step "later"
echo "ran a later step"
SCRIPT
steps_ended() { # HOW STATUS SUMMARY
    local output status=0
    output=$(bash steps-killed "$here/../steps.sh" "$1" 2>&1) || status=$?
    [[ $status == "$2" && $(tail -n 1 <<<"$output") == "$3"* ]] && ! grep -q 'ran a later step' <<<"$output" &&
        ! kill -0 -- "-$(<steps-killed.group)" 2>/dev/null || { echo "status $status"; echo "$output"; return 1; }
}
check "steps.sh fails a step beside whose processes were killed" \
    steps_ended killed 1 "steps-killed: 2 steps passed, 1 failed (killed), 0 skipped"
check "steps.sh ends the run at the step after one beside failed" \
    steps_ended failed 1 "steps-killed: 1 steps passed, 1 failed (fails), 0 skipped"
check "steps.sh, ending early, ends its steps beside, and its summary is last" \
    steps_ended early 1 "steps-killed: 0 steps passed, 1 failed (meanwhile), 0 skipped"
check "steps.sh, interrupted, fails the step it stopped and dies of the signal" \
    steps_ended interrupted 143 "steps-killed: 0 steps passed, 1 failed (meanwhile), 0 skipped"

# A run in its own namespaces (lib/own-shm.sh) leaves no process behind
# when it ends, not even one that left its process group.
cat >detached <<'SCRIPT'
source "$1"
own_shm "$BASH" "$0" "$@" || exit 3
setsid bash -c 'exec -a "$0" sleep 300' "pickone-detached-$2" </dev/null >/dev/null 2>&1 &
SCRIPT
leaves_none() {
    local name=$BASHPID-$RANDOM
    env -u PICKONE_OWN_SHM bash detached "$here/../../lib/own-shm.sh" "$name" || return 1
    sleep 0.2
    ! pgrep -f "pickone-detached-$name" >/dev/null || { pkill -f "pickone-detached-$name"; return 1; }
}
if [[ $(id -u) == 0 ]]; then
    check "own_shm: a run's processes end with it, a detached one too" leaves_none
else
    skip "own_shm: a run's processes end with it" "only root makes a PID namespace"
fi

# test-all's release lines, from its "# --- The release" on, over one
# machine whose commands are stubs that note they ran: as they stand they
# pass; with a check of the release that fails, or the machine's tests
# beside the others failing, the run ends red, naming that step, and in
# the second no release step runs after it: no list of what was tested,
# no package.
release_lines() { # NAME FAILING: the stub FAILING fails
    local tree=$scratch/$1 stub
    mkdir -p "$tree/scripts/check" "$tree/tests" "$tree/bin" "$tree/build"
    cp "$here/../steps.sh" "$tree/scripts/"
    for stub in scripts/stage tests/under-qemu.sh tests/agree.sh scripts/check/throwaway-key scripts/package \
        scripts/check/all.sh scripts/check/examples bin/cmake bin/ctest; do
        printf '#!/bin/sh\necho %s >>"%s/ran"\n' "$stub" "$tree" >"$tree/$stub"
        [[ $stub != "$2" ]] || echo 'exit 1' >>"$tree/$stub"
        chmod +x "$tree/$stub"
    done
    printf 'mkdir -p build/stage && echo 1 >build/stage/run && : >build/stage/pickone-linux-m\n' >>"$tree/scripts/stage"
    { cat <<'PRELUDE'
set -euo pipefail
cd "$1"
PATH=$1/bin:$PATH
source scripts/steps.sh
steps_begin
other_architectures="the other architectures"
beside "$other_architectures" true
machines=(m) windows_machines=() dos_machines=() shipped=(linux-m) host_machine='' jobs=1 cached=()
declare -A qemu=([m]=qemu-m) cpus=([m]=m1)
staged_executable() { echo "pickone-$1"; }
frozen_clock_reaches_qemu() { true; }
PRELUDE
      sed -n '/^# --- The release/,$p' "$here/../test-all"
    } >"$tree/release-lines"
    (cd "$tree" && bash release-lines "$tree" >"$tree.log" 2>&1)
}
release_refused() { # NAME FAILING STEP: red, its summary naming STEP
    ! release_lines "$1" "$2" && tail -n 1 "$scratch/$1.log" | grep -qF "1 failed ($3" || { cat "$scratch/$1.log"; return 1; }
}
check "test-all's release lines pass as they stand" release_lines release-passes none
check "test-all's release lines, a check of the release failing: red, naming it" \
    release_refused release-check scripts/check/all.sh "the release's checks"
check "test-all's release lines, the documents' examples failing: red, naming them" \
    release_refused release-examples scripts/check/examples "the documents' examples"
beside_refused() {
    local tree=$scratch/release-beside
    release_refused release-beside tests/under-qemu.sh "linux-m: end to end under qemu-user" &&
        ! grep -qE 'scripts/package|throwaway-key' "$tree/ran" && [[ ! -e $tree/build/tested.sha256 ]] ||
        { cat "$tree/ran"; return 1; }
}
check "test-all's release lines, a step beside failing: red, naming it, and no release step after it" beside_refused

# The PKGBUILD's architectures (packaging/arch/arches.sh): the table's
# Arch names pass; with an RPM name in place of Arch's (armv7hl for
# armv7h), or one left out, they are refused.
arch_names=()
for machine in "${machines[@]}"; do
    [[ ${arch_linux[$machine]} == - ]] || arch_names+=("'${arch_linux[$machine]}'")
done
printf 'arch=(%s)\n' "${arch_names[*]}" >PKGBUILD
printf 'arch=(%s)\n' "${arch_names[*]//armv7h/armv7hl}" >PKGBUILD-rpm-names
printf 'arch=(%s)\n' "${arch_names[*]:1}" >PKGBUILD-one-short
arches=$here/../../packaging/arch/arches.sh
check "arches.sh passes the table's Arch names" "$arches" PKGBUILD
check "arches.sh refuses an RPM name for Arch's" refuses "$arches" PKGBUILD-rpm-names
check "arches.sh refuses a machine left out" refuses "$arches" PKGBUILD-one-short

# The manifests' validator (json-schema): a manifest Scoop's schema takes
# passes; one without a field it requires, and one whose homepage is no
# URI, are refused; so is a schema other than the copy its README's sha256
# names (winget's locale schema, its Publisher no longer required).
json_schema=$here/json-schema schemas=$here/../../packaging
zip='"url": "https://pickone.invalid/p.zip"'
printf '{"version": "1.0.0", "homepage": "https://pickone.invalid/", "license": "MIT", %s}\n' "$zip" >scoop.json
printf '{"version": "1.0.0", "license": "MIT", %s}\n' "$zip" >scoop-incomplete.json
printf '{"version": "1.0.0", "homepage": "pickone chooses one", "license": "MIT", %s}\n' "$zip" >scoop-no-uri.json
check "json-schema passes a manifest Scoop's schema takes" "$json_schema" "$schemas/scoop/schema.json" scoop.json
check "json-schema refuses a manifest without its homepage" refuses "$json_schema" "$schemas/scoop/schema.json" \
    scoop-incomplete.json
check "json-schema refuses a homepage that is no URI" refuses "$json_schema" "$schemas/scoop/schema.json" scoop-no-uri.json
mkdir loosened && cp "$schemas/winget/README" loosened/ &&
    python3 -c 'import json, sys
schema = json.load(open(sys.argv[1]))
schema["required"].remove("Publisher")
print(json.dumps(schema, indent=2))' "$schemas/winget/manifest.defaultLocale.1.10.0.json" >loosened/manifest.defaultLocale.1.10.0.json &&
    printf '{"PackageIdentifier": "pickone.pickone", "PackageVersion": "1.0.0", "PackageLocale": "en-US",
        "PackageName": "pickone", "License": "MIT", "ShortDescription": "Chooses one",
        "ManifestType": "defaultLocale", "ManifestVersion": "1.10.0"}\n' >no-publisher.json &&
    check "json-schema refuses a schema loosened from the copy published" refuses "$json_schema" \
        loosened/manifest.defaultLocale.1.10.0.json no-publisher.json

# The documents' check: this tree's pass; a path that is not there, a
# file the layout leaves out, and a name in the layout that is in no
# folder are each refused.
# shellcheck source=lib/tracked.sh
source "$here/../../lib/tracked.sh"
docs_tree() { # NAME: what a clone of the tree holds
    rm -rf "$1" && mkdir "$1" && tracked_tar "$here/../.." | tar -C "$1" -xf -
}
quiet_docs() { "$here/docs.sh" "$@" >/dev/null; }
docs_tree docs-clean && check "docs.sh passes this tree" quiet_docs docs-clean
docs_tree docs-path && printf '\nSee `packaging/pickone.rpmbuild`.\n' >>docs-path/docs/installing.md &&
    check "docs.sh refuses a document naming a path that is not there" refuses quiet_docs docs-path
docs_tree docs-unnamed && : >docs-unnamed/tests/unnamed.sh &&
    check "docs.sh refuses a file the layout leaves out" refuses quiet_docs docs-unnamed
docs_tree docs-stale && printf -- '- `gone.sh`: a helper no longer here\n' >>docs-stale/docs/building.md &&
    check "docs.sh refuses a name in the layout that is in no folder" refuses quiet_docs docs-stale
docs_tree docs-link && printf '\nSee [the manual](doc/pickone.1).\n' >>docs-link/README.md &&
    check "docs.sh refuses a README link to a file that is not there" refuses quiet_docs docs-link
docs_tree docs-man && printf '.PP\nSee\n.IR docs/usage.md .\n' >>docs-man/man/pickone.1 &&
    check "docs.sh refuses a man page naming a path that is not there" refuses quiet_docs docs-man
# Given a release, the paths below dist/: one that holds each the documents
# name passes, and a document naming one more is refused.
mkdir release
while read -r path; do
    if [[ $path == */ ]]; then mkdir -p "release/${path#dist/}"; else mkdir -p "release/$(dirname "${path#dist/}")" && : >"release/${path#dist/}"; fi
done < <(grep -ohE '(^|[^A-Za-z0-9_./-])dist/[A-Za-z0-9_./-]*' docs-clean/README.md docs-clean/docs/*.md docs-clean/man/pickone.1 |
    sed -E 's/^[^A-Za-z0-9_.]//; s/[.]+$//; s/^dist\/?//; /^$/d; s/^/dist\//' | sort -u)
grep -ohE '(^|[^A-Za-z0-9])pickone[-_][0-9]+\.[0-9]+\.[0-9]+[A-Za-z0-9_.-]*' docs-clean/README.md docs-clean/docs/*.md \
    docs-clean/man/pickone.1 | sed -E 's/^[^p]//; s/[.]+$//' | sort -u | while read -r name; do : >"release/$name"; done
check "docs.sh passes this tree against a release holding what it names" "$here/docs.sh" docs-clean release
docs_tree docs-file && sed -i 's/pickone-\([0-9.]*\)-dos\.zip/pickone-\1-freedos.zip/' docs-file/README.md &&
    check "docs.sh refuses a document showing a release file the release lacks" refuses quiet_docs docs-file release
docs_tree version-name && sed -i 's/pickone_[0-9.]*_amd64\.deb/pickone_9.9.9_amd64.deb/' version-name/README.md &&
    check "check-version refuses a release file name of another version" refuses version-name/scripts/check-version
docs_tree docs-dist && printf '\nThe dnf repository: `dist/rpm/pickone.repo`.\n' >>docs-dist/docs/installing.md &&
    check "docs.sh refuses a document naming a file the release lacks" refuses quiet_docs docs-dist release

# The machines the documents state: with the Windows i686 row gone, what
# they still say of it is refused.
docs_tree docs-row && sed -i '/^i686 /d' docs-row/packaging/windows-machines &&
    check "docs.sh refuses documents that state a machine the tables lack" refuses quiet_docs docs-row

# The examples' checker: a row of its table that names no example is
# refused; the man page's examples pass with a stand-in pickone that does
# as they say, and are refused with one that fails.
docs_tree examples-row && printf 'docs/releasing.md\tgone\tusage\n' >>examples-row/tests/examples &&
    check "examples refuses a row that names no example" refuses examples-row/scripts/check/examples docs/releasing.md
stand_in_release() { # NAME BODY: a release whose Linux archive's pickone is BODY
    mkdir -p "$1/pickone-9-$(uname -m)-linux" &&
        printf '#!/bin/sh\n%s\n' "$2" >"$1/pickone-9-$(uname -m)-linux/pickone" &&
        chmod +x "$1/pickone-9-$(uname -m)-linux/pickone" &&
        tar -C "$1" -czf "$1/pickone-9-$(uname -m)-linux.tar.gz" "pickone-9-$(uname -m)-linux"
}
stand_in_release examples-good 'case $1 in -c) exec sh -c "$2" ;; -f) sed -n 2p "$2" ;; *) echo "$1" ;; esac'
stand_in_release examples-bad 'exit 1'
quiet_examples() { "$here/examples" --release "$1" man/pickone.1 >/dev/null; }
check "examples passes the man page's examples with a pickone that does as they say" quiet_examples examples-good
check "examples refuses them with a pickone that fails" refuses quiet_examples examples-bad

# scripts/package ships the commit: a tracked file changed, and a stage
# made at another commit's time, are refused at once, named.
git clone -q "$here/../.." package-clone 2>/dev/null
echo >>package-clone/docs/releasing.md
check "package refuses a tree whose files differ from the commit, naming them" bash -c \
    "! package-clone/scripts/package >package-changed.log 2>&1 && grep -qx '  docs/releasing.md' package-changed.log" ||
    cat package-changed.log
git -C package-clone checkout -q docs/releasing.md
mkdir -p package-stage && echo 1 >package-stage/run && echo 1 >package-stage/epoch
check "package refuses a stage made at another commit's time" bash -c \
    "! PICKONE_STAGE='$scratch/package-stage' package-clone/scripts/package >package-epoch.log 2>&1 &&
    grep -q 'made at the commit time 1,' package-epoch.log" || cat package-epoch.log

# check-version: this tree passes; a man page of another version than
# CMakeLists.txt's is refused.
check "check-version passes this tree" docs-clean/scripts/check-version
docs_tree version-man && sed -i 's/^\(\.TH PICKONE 1 [^ ]* "pickone \)[^"]*/\10.9.0/' version-man/man/pickone.1 &&
    check "check-version refuses a man page of another version" refuses version-man/scripts/check-version

finish
