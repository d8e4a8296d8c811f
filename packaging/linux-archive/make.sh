#!/usr/bin/env bash
# Why: any Linux runs the static executable, with no package manager.
# For each machine of packaging/machines, pickone-<version>-<machine>-linux.tar.gz:
# its staged executable, static against musl, with the man page, the
# completions, a README (README.linux.in), LICENSE and the notice of the
# musl linked in. Run by scripts/package; its check is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
for machine in "${machines[@]}"; do
    name=pickone-$version-$machine-linux
    echo "$name.tar.gz"
    dir=$work/$name
    mkdir -p "$dir/completions"
    cp "$(staged "linux-$machine")" "$dir/pickone"
    cp man/pickone.1 "$dir/"
    cp completions/pickone.bash completions/_pickone completions/pickone.fish "$dir/completions/"
    fill linux-archive/README.linux.in "TITLE=$(title "pickone $version")" "RUNS_ON=$(echo "This archive runs on \
${machine_text[$machine]}, on any distribution: the executable is static, linked with musl, and needs no library \
at all." | fold -s -w 76 | sed 's/ $//')" >"$dir/README"
    cp LICENSE "$dir/"
    cp "$stage/linux-$machine/COPYRIGHT.musl" "$dir/COPYRIGHT.musl"
    stamp_commit_time "$dir"
    tar_gz "$dist/$name.tar.gz" "$name"
    manifest_row "$name.tar.gz" "linux-$machine" "$name/pickone"
done
