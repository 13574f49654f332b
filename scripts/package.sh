#!/usr/bin/env bash
# Builds the Debian package into build-package/: a Release-with-debug-info build installed
# under /usr, packed by CPack (stripped game, debug symbols in the -dbgsym package,
# dependencies from dpkg-shlibdeps), then shows what is in it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTURNSTRIKE_TESTS=OFF -DTURNSTRIKE_BENCH=OFF -DTURNSTRIKE_FUZZ=OFF "$@" >/dev/null
cmake --build build-package -j"${TS_JOBS:-$(nproc)}"
(cd build-package && cpack -G DEB)
for deb in build-package/*.deb; do
  echo "== $deb ($(du -h "$deb" | cut -f1))"
  dpkg-deb -I "$deb"
  dpkg-deb -c "$deb"
done
