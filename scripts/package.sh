#!/usr/bin/env bash
# Installs what is missing, builds the programs with Debian's build flags (hardening among them)
# and makes the Debian package kalvanor_<version>_<arch>.deb in build/package (or the folder
# given), then checks it with lintian, whose findings go to lintian.txt beside it. The classroom
# server takes the web pages of build/web along where they were built before.
#   --build-only  only the programs, for a package made later.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
bash scripts/install-deps.sh
build="${1:-build/package}"
jobs="${KV_JOBS:-$(nproc)}"
# CMake takes no CPPFLAGS of its own, so the preprocessor's flags go in front of the compilers'.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
echo "Baue / building the package (${build}) ..."
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j"$jobs"
if $build_only; then exit 0; fi
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/kalvanor_*.deb)"
echo "Prüfe / checking ${deb} with lintian ..."
# lintian fails on errors; what is left of warnings and notes is listed.
lintian --info --display-info --show-overrides --tag-display-limit 0 "$deb" | tee "$build/lintian.txt"
echo "Paket / package: ${deb}"
