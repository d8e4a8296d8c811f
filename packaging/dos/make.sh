#!/usr/bin/env bash
# Why: DOS users install packages with FreeDOS's FDINST, or by hand.
# For each machine of packaging/dos-machines, pickone-<version>-<machine>.zip:
# the staged executable in FreeDOS's package layout, every name upper-case
# 8.3, with its LSM record (PICKONE.LSM.in), a README (README.dos.in), the
# licence and the source, texts CR LF. Run by scripts/package; its check
# is check.sh.
# shellcheck source=scripts/maker.sh
source "$(dirname "$0")/../../scripts/maker.sh"
# The source, as FreeDOS packages carry it: the tarball's files, whose long
# names DOS cannot hold, in one zip of an 8.3 name, the same for every
# machine.
tarball=$(made_by source | cut -f 1)
sources=$work/dos-source
rm -rf "$sources"
mkdir -p "$sources"
tar -xzf "$dist/$tarball" -C "$sources"
(cd "$sources" && find . -type f | sed 's|^\./||' | sort | zip -X -9 -q "$work/SOURCES.ZIP" -@)
for machine in "${dos_machines[@]}"; do
    name=pickone-$version-$machine executable=${dos_executable[$machine]}
    echo "$name.zip"
    package=$work/$machine-package
    mkdir -p "$package/APPINFO" "$package/BIN" "$package/DOC/PICKONE" "$package/SOURCE/PICKONE"
    cp "$(staged "$machine")" "$package/BIN/"
    cp "$work/SOURCES.ZIP" "$package/SOURCE/PICKONE/"
    fill dos/PICKONE.LSM.in "SUMMARY=${summary^}" "ENTERED=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)" |
        crlf >"$package/APPINFO/PICKONE.LSM"
    fill dos/README.dos.in "TITLE=$(title "pickone $version for DOS")" \
        "RUNS_ON=$(echo "It runs on ${dos_text[$machine]}." | fold -s -w 76 | sed 's/ $//')" |
        crlf >"$package/DOC/PICKONE/README.TXT"
    crlf LICENSE >"$package/DOC/PICKONE/LICENSE.TXT"
    stamp_commit_time "$package"
    # The package's folders at its top, with DOS's attributes, as FreeDOS's
    # package tools install them.
    (cd "$package" && find . -type f | sed 's|^\./||' | sort | zip -X -9 -k -q "$dist/$name.zip" -@)
    manifest_row "$name.zip" "$machine" "BIN/$executable"
done
