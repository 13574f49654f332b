#!/usr/bin/env bash
# Builds the Debian package into build-package/: a Release-with-debug-info build installed
# under /usr, packed by CPack (stripped game, debug symbols in the -dbgsym package,
# dependencies from dpkg-shlibdeps), shows what is in it, and plays it unpacked into a
# throwaway root (dpkg -x) from outside the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTURNSTRIKE_TESTS=OFF -DTURNSTRIKE_BENCH=OFF -DTURNSTRIKE_FUZZ=OFF "$@" >/dev/null
cmake --build build-package -j"${TS_JOBS:-$(nproc)}"
(cd build-package && cpack -G DEB)
for deb in build-package/*.deb build-package/*.ddeb; do
  echo "== $deb ($(stat -c %s "$deb") bytes)"
  dpkg-deb -I "$deb"
  if [ "${deb%.ddeb}" = "$deb" ]; then dpkg-deb -c "$deb"; fi
done
deb=$(ls build-package/turnstrike_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root/root"
mkdir -p "$root/home"
echo "== unpacked into $root/root"
(cd "$root" && HOME=$root/home XDG_DATA_HOME= XDG_STATE_HOME= SDL_AUDIODRIVER=dummy "$root/root/usr/bin/turnstrike" --validate-data &&
  HOME=$root/home XDG_DATA_HOME= XDG_STATE_HOME= SDL_AUDIODRIVER=dummy "$root/root/usr/bin/turnstrike" --headless --frames 400 --seed 1 2>&1 |
  grep -E 'starting|scene|digest|rror')
echo "package: $deb"
