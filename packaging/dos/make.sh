# shellcheck shell=bash disable=SC2154 # its variables are scripts/package's
# pickone-<version>-dos.zip: the staged PICKONE.COM in FreeDOS's package
# layout, every name upper-case 8.3, with its LSM record (PICKONE.LSM.in),
# a README (README.dos.in), the licence and the source, texts CR LF.
# Sourced by scripts/package; its check is check.sh.
name=pickone-$version-dos
step "$name.zip"
dos=$work/dos-package
mkdir -p "$dos/APPINFO" "$dos/BIN" "$dos/DOC/PICKONE" "$dos/SOURCE/PICKONE"
cp "$(staged dos)" "$dos/BIN/"
# The source, as FreeDOS packages carry it: the tarball's files, whose long
# names DOS cannot hold, in one zip of an 8.3 name.
zip_dir "$dos/SOURCE/PICKONE/SOURCES.ZIP" "$source_name"
fill dos/PICKONE.LSM.in "ENTERED=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)" | crlf >"$dos/APPINFO/PICKONE.LSM"
fill dos/README.dos.in "TITLE=$(title "pickone $version for DOS")" | crlf >"$dos/DOC/PICKONE/README.TXT"
crlf LICENSE >"$dos/DOC/PICKONE/LICENSE.TXT"
settle "$dos"
# The package's folders at its top, with DOS's attributes, as FreeDOS's
# package tools install them.
(cd "$dos" && find . -type f | sed 's|^\./||' | sort | zip -X -9 -k -q "$dist/$name.zip" -@)
carries "$name.zip" dos BIN/PICKONE.COM
