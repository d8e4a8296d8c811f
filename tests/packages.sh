#!/usr/bin/env bash
# Checks what scripts/package wrote: the checksums, lintian, the files of the
# amd64 .deb where they belong and its binary running, and the x86_64
# archive's binary static and running.
#
#   packages.sh DIST
set -u
dist=$(realpath "${1:?usage: packages.sh DIST}")
version=$(sed -n 's/^project(pickone VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0
check() { # NAME COMMAND...
    local name=$1
    shift
    if "$@" >"$scratch/out" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
        sed 's/^/  /' "$scratch/out" | head -20
    fi
}

check "nine artifacts and their checksums" bash -c "cd '$dist' && [[ \$(wc -l <SHA256SUMS) == 9 ]] && sha256sum -c --quiet SHA256SUMS"
# lintian's own exit status passes warnings; no line at all is clean.
check "lintian: no error, no warning" bash -c "lintian '$dist/pickone_${version}_amd64.deb' 2>&1 |
    grep -v 'running with root privileges' | grep -E '^[EW]:' && exit 1 || exit 0"

deb=$scratch/deb
dpkg-deb -x "$dist/pickone_${version}_amd64.deb" "$deb"
for file in usr/bin/pickone usr/share/man/man1/pickone.1.gz usr/share/doc/pickone/copyright \
    usr/share/doc/pickone/changelog.Debian.gz usr/share/bash-completion/completions/pickone \
    usr/share/zsh/vendor-completions/_pickone usr/share/fish/vendor_completions.d/pickone.fish; do
    check ".deb holds $file" test -s "$deb/$file"
done
check ".deb: the binary runs" bash -c "[[ \$('$deb/usr/bin/pickone' only) == only ]]"
check ".deb: the man page has no time stamp" bash -c "[[ \$(od -An -tu4 -j4 -N4 '$deb/usr/share/man/man1/pickone.1.gz') -eq 0 ]]"
check ".deb: Depends computed" bash -c "dpkg-deb -f '$dist/pickone_${version}_amd64.deb' Depends | grep -q '^libc6 (>= '"
check "arm64 .deb: Depends computed" bash -c "dpkg-deb -f '$dist/pickone_${version}_arm64.deb' Depends | grep -q '^libc6 (>= '"

tar -xzf "$dist/pickone-$version-x86_64-linux.tar.gz" -C "$scratch"
archive=$scratch/pickone-$version-x86_64-linux
check "x86_64 archive: static" bash -c "! LC_ALL=C readelf -lW '$archive/pickone' | grep -q INTERP &&
    ! LC_ALL=C readelf -dW '$archive/pickone' 2>/dev/null | grep -q NEEDED"
check "x86_64 archive: the binary runs" bash -c "[[ \$('$archive/pickone' only) == only ]]"
for file in pickone.1 completions/pickone.bash completions/_pickone completions/pickone.fish README.md LICENSE; do
    check "x86_64 archive holds $file" test -s "$archive/$file"
done
check "rpm: its files" bash -c "rpm -qlp '$dist/pickone-$version-1.x86_64.rpm' 2>/dev/null | grep -qx /usr/bin/pickone"
check "Windows zip: CR LF texts" bash -c "cd '$scratch' && unzip -q '$dist/pickone-$version-windows-x86_64.zip' &&
    [[ -s pickone-$version-windows-x86_64/pickone.exe ]] && head -c 200 pickone-$version-windows-x86_64/README.txt | grep -q \$'\r\$'"

echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
