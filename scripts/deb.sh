#!/usr/bin/env bash
# deb.sh - builds the Debian package yukiwari_<version>_amd64.deb into OUTDIR from a fresh build
# directory (Release, prefix /usr, no tests or benchmarks), then checks it with lintian when it is
# installed (errors fail the build; warnings are printed).
# Usage: scripts/deb.sh OUTDIR [BUILDDIR]   (BUILDDIR: kept for a later run; default a temporary one)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: scripts/deb.sh OUTDIR [BUILDDIR]" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
for tool in dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "deb.sh: $tool is missing (Debian: dpkg-dev)" >&2; exit 1; }
done
if [ $# -ge 2 ]; then
    build=$2
    rm -rf "$build"
else
    build=$(mktemp -d)
    trap 'rm -rf "$build"' EXIT
fi
jobs=${JOBS:-$(nproc)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DYUKIWARI_TESTS=OFF -DYUKIWARI_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/yukiwari_*_amd64.deb)
cp "$deb" "$out/"
deb=$out/$(basename "$deb")
echo "deb.sh: $deb"
if command -v lintian >/dev/null; then
    # Root may run lintian only when it says so; the report is the same.
    lintian --allow-root --info "$deb" | tee "$out/lintian.txt" || true
    if grep -q '^E: ' "$out/lintian.txt"; then
        echo "deb.sh: lintian reports errors" >&2
        exit 1
    fi
fi
