# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it
# Sourced by the release scripts and their checks: the version, the Linux
# machines with the names each system gives them, and what makes one of
# their executables fit to ship.
release_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(sed -n 's/^project(pickone VERSION \([0-9.]*\).*/\1/p' "$release_root/CMakeLists.txt")
[[ -n $version ]] || { echo "no version in $release_root/CMakeLists.txt" >&2; exit 1; }

# machine: Debian's architecture, RPM's, the GNU triple, qemu-user's name.
machines=(x86_64 aarch64 s390x i686 armhf ppc64le)
declare -A deb_arch=([x86_64]=amd64 [aarch64]=arm64 [s390x]=s390x [i686]=i386 [armhf]=armhf [ppc64le]=ppc64el)
declare -A rpm_arch=([x86_64]=x86_64 [aarch64]=aarch64 [s390x]=s390x [i686]=i686 [armhf]=armv7hl [ppc64le]=ppc64le)
declare -A gnu_triple=([x86_64]=x86_64-linux-gnu [aarch64]=aarch64-linux-gnu [s390x]=s390x-linux-gnu
    [i686]=i686-linux-gnu [armhf]=arm-linux-gnueabihf [ppc64le]=powerpc64le-linux-gnu)
declare -A qemu=([x86_64]=qemu-x86_64 [aarch64]=qemu-aarch64 [s390x]=qemu-s390x [i686]=qemu-i386 [armhf]=qemu-arm
    [ppc64le]=qemu-ppc64le)

# static_musl BINARY: no program interpreter, no library to load, and
# nothing of glibc inside; says what is wrong when it fails.
static_musl() {
    ! LC_ALL=C readelf -lW "$1" | grep -q INTERP || { echo "$1: has a program interpreter"; return 1; }
    ! LC_ALL=C readelf -dW "$1" 2>/dev/null | grep -q NEEDED || { echo "$1: needs a library"; return 1; }
    ! grep -q GLIBC "$1" || { echo "$1: holds glibc"; return 1; }
}
