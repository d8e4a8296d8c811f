#!/usr/bin/env bash
# Why: a checker that passes everything passes what must not ship. Gives
# each check of what ships a case it must refuse, and one it must pass:
# windows_imports, an executable on msvcrt's 32-bit clock or importing
# another DLL; winget_runs, another architecture's executable; fits_oldest_cpu, for every machine whose row forbids
# instructions, an object holding each kind it forbids, and one in a
# function of a name close to the helpers it lets pass; signing_begin, keys
# at the edges of the key rule; signing_public_only, a key file holding the
# secret key; the machine tables' reader, a key twice and a column no row
# gives a value; held.sh, checks that stop early, count too few cases or
# fail; the run's steps in CTest, a step that fails, is killed or runs past
# its time, a format with no check, a tree with changes; arches.sh, a PKGBUILD
# of RPM names; json-schema, manifests it must refuse and a loosened
# schema; docs.sh, documents naming what is not there, in the tree or the
# release, or stating a machine the tables lack; examples, a row naming no
# example, and a pickone that fails; package, a tree with changes and a
# stage of another commit; version, a man page or a file name of
# another version.
#
#   refusals.sh
set -u
here=$(realpath "$(dirname "$0")")
# shellcheck source=lib/machines.sh
source "$here/../../lib/machines.sh"
# shellcheck source=lib/harness.sh
source "$here/../../lib/harness.sh"
# shellcheck source=scripts/check/binaries.sh
source "$here/binaries.sh"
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
# A column no row gives a value (each - or no): what reads it serves no row.
printf 'machine* shim\na -\nb no\n' >unselected
check "machine-table.awk refuses a column no row gives a value" table_refused unselected "no row has a value in the column shim"

# A check of the release held to its count line (held.sh), over a check
# of its own and a manifest of two artifacts of the format x: a check that
# keeps every rule passes; one that exits 0 with no count line (a guard
# that ends it early), counts fewer cases than its artifacts, counts a
# failure and exits 0, or fails, is refused.
stub_check() { # NAME X-CHECK-BODY
    local tree=$scratch/$1
    mkdir -p "$tree/packaging/x" "$tree/build/package" "$tree/dist"
    printf '#!/bin/sh\n%s\n' "$2" >"$tree/packaging/x/check.sh"
    chmod +x "$tree/packaging/x/check.sh"
    printf 'a.zip\t-\t-\tx\nb.zip\t-\t-\tx\ns.tar.gz\t-\t-\tsource\n' >"$tree/build/package/manifest"
}
held() { # NAME
    PICKONE_CHECKS=$scratch/$1 "$here/held.sh" "$scratch/$1/dist" packaging/x/check.sh >"$scratch/$1.log" 2>&1
}
refused_check() { # NAME SAYS
    ! held "$1" && grep -q "$2" "$scratch/$1.log" || { cat "$scratch/$1.log"; return 1; }
}
stub_check held-kept 'echo "2 passed, 0 failed, 1 skipped"'
check "held.sh passes a check that keeps every rule" held held-kept
stub_check held-early 'exit 0'
check "held.sh refuses a check that exits 0 before its count line" refused_check held-early 'without its count line'
stub_check held-fewer 'echo "1 passed, 0 failed, 0 skipped"'
check "held.sh refuses a check of fewer cases than its artifacts" refused_check held-fewer 'fewer than the 2'
stub_check held-hidden 'echo "2 passed, 1 failed, 0 skipped"; echo "1 passed, 0 failed, 0 skipped"'
check "held.sh refuses a check that failed a case and exited 0" refused_check held-hidden 'failed 1 case'
stub_check held-failed 'echo "2 passed, 0 failed, 0 skipped"; exit 1'
check "held.sh refuses a check that fails" refused_check held-failed 'failed, status 1'

# The run's steps in CTest (scripts/run), each step a stub: all pass as
# they stand; a step that tests the stage failing, or killed, fails the
# run, named, and no release is made after it; a check of the release
# failing fails the run, named; a step past its time fails, and nothing of
# it outlives it; a format folder with no check.sh is refused; a tree with
# changes makes no release.
run_steps() { # NAME FAILING [HOW] [CMAKE-SETTING...]: FAILING's step fails, as HOW says
    local tree=$scratch/$1 failing=$2 how=${3:-exit 1}
    shift $(($# < 3 ? $# : 3))
    mkdir -p "$tree"
    printf '#!/bin/sh\necho "$*" >>"%s/ran"\n[ "$1" != "%s" ] || { %s; }\n' "$tree" "$failing" "$how" >"$tree/step"
    chmod +x "$tree/step"
    cmake -S "$here/../run" -B "$tree/run" -DSTEP="$tree/step" -DMACHINES="m;n" -DHOST_MACHINE=m \
        -DWINDOWS_MACHINES=w -DDOS_MACHINES=dos "$@" >"$tree.cmake.log" 2>&1 || return 2
    ctest --test-dir "$tree/run" -j 8 >"$tree.log" 2>&1
}
ran() { grep -q "^$2" "$scratch/$1/ran"; }
run_red() { # NAME FAILING SAYS [HOW]: red, its summary naming SAYS
    ! run_steps "$1" "$2" "${4:-exit 1}" && grep -A3 'tests FAILED' "$scratch/$1.log" | grep -qF "$3" ||
        { cat "$scratch/$1.log"; return 1; }
}
run_refused() { # NAME FAILING SAYS [HOW]: red, naming SAYS, and no package made
    run_red "$@" && ! ran "$1" package || { cat "$scratch/$1/ran"; return 1; }
}
steps_passed() { run_steps steps-pass none && grep -q '100% tests passed' "$scratch/steps-pass.log" || cat "$scratch/steps-pass.log"; }
check "the run's steps pass as they stand" steps_passed
check "the run's steps, a test of the stage failing: red, naming it, no release" \
    run_refused steps-qemu under-qemu "linux-n: end to end under qemu-user"
check "the run's steps, a step killed: red, naming it, no release" \
    run_refused steps-killed agree "its choices on this machine's real clock" 'kill -9 $$'
check "the run's steps, a check of the release failing: red, naming it" \
    run_red steps-check check "scripts/check/release.sh" 'case $2 in *release.sh) exit 1 ;; esac'
check "the run's steps, the documents' examples failing: red, naming them" \
    run_red steps-examples examples "the documents' examples but the building guide's" \
    'case $2 in --release) exit 1 ;; esac'
slow=29.$$
timed_out() {
    ! run_steps steps-slow fuzz "sleep $slow & sleep $slow" -DSTEP_TIMEOUT=3 &&
        grep -q 'fuzzing, a minute a target .*Timeout' "$scratch/steps-slow.log" && ! pgrep -f "sleep $slow" >/dev/null ||
        { cat "$scratch/steps-slow.log"; return 1; }
}
check "the run's steps, a step past its time: red, and nothing of it left" timed_out
unchecked_format() {
    mkdir -p unchecked/scripts && cp -a "$here/../run" unchecked/scripts/ && mkdir -p unchecked/packaging/y &&
        : >unchecked/packaging/y/make.sh &&
        ! cmake -S unchecked/scripts/run -B unchecked/build >unchecked.log 2>&1 &&
        grep -q 'packaging/y has a make.sh and no check.sh' unchecked.log || { cat unchecked.log; return 1; }
}
check "the run's steps refuse a format folder with no check.sh" unchecked_format
changed_tree() {
    run_steps steps-changed none 'exit 1' -DCHANGED=README.md && ! ran steps-changed package &&
        grep -q 'packages: made .*(Disabled)' "$scratch/steps-changed.log" || { cat "$scratch/steps-changed.log"; return 1; }
}
check "the run's steps, a tree with changes: tested, no release made" changed_tree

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
# name passes, and a document naming one more is refused. It is signed, as
# the documents tell.
mkdir -p release build/package && echo "signing_key key.asc" >build/package/settings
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
    check "version refuses a release file name of another version" refuses version-name/scripts/check/version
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

# version: this tree passes; a man page of another version than
# CMakeLists.txt's is refused.
check "version passes this tree" docs-clean/scripts/check/version
docs_tree version-man && sed -i 's/^\(\.TH PICKONE 1 [^ ]* "pickone \)[^"]*/\10.9.0/' version-man/man/pickone.1 &&
    check "version refuses a man page of another version" refuses version-man/scripts/check/version

finish
