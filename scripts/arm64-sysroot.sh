#!/usr/bin/env bash
# Builds a Debian arm64 sysroot for the cross build (scripts/arm64.sh): the arm64 builds of
# the game's library packages and their dependencies, downloaded by apt and unpacked into a
# folder, so nothing of the host's own package set changes (installing :arm64 packages next
# to the host's would drag the host's libc and friends to the same version).
#   scripts/arm64-sysroot.sh [DIR]     (default: $TS_ARM64_SYSROOT or ~/.cache/turnstrike/arm64-sysroot)
# Needs root (or sudo) once, to enable the arm64 package lists.
set -euo pipefail
ROOT="${1:-${TS_ARM64_SYSROOT:-$HOME/.cache/turnstrike/arm64-sysroot}}"
# The same libraries as scripts/setup.sh, for arm64 (keep the two lists together).
PACKAGES=(
  libc6-dev libstdc++-12-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev
  nlohmann-json3-dev libssl-dev libsqlite3-dev libboost1.74-dev libstb-dev
  libspdlog-dev libcli11-dev libgtest-dev libgmock-dev libegl-dev libfontconfig-dev
  fonts-dejavu-core fonts-bebas-neue
  libjack-jackd2-dev  # SDL2_mixer's FluidSynth wants one of the two JACKs; jack1 has no arm64 build here
)
RECIPE="${PACKAGES[*]} + Bullet without fused multiply-add"
if [ -f "$ROOT/.packages" ] && [ "$(cat "$ROOT/.packages")" = "$RECIPE" ]; then
  echo "arm64 sysroot: $ROOT (ready)"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
  $SUDO apt-get update -y
fi

mkdir -p "$ROOT" "$ROOT.debs"
# Resolve as if on an empty arm64 machine: the whole dependency closure, arm64 and "all".
APT=(-o APT::Architecture=arm64 -o APT::Architectures::=arm64)
status=$(mktemp)
apt-get install -s --no-install-recommends "${APT[@]}" -o Dir::State::status="$status" "${PACKAGES[@]}" \
  | awk '/^Inst /{v=$3; gsub(/[()]/,"",v); print $2"="v}' > "$ROOT.debs/list"
rm -f "$status"
echo "arm64 sysroot: $(wc -l < "$ROOT.debs/list") packages"
(cd "$ROOT.debs" && xargs -a list apt-get download "${APT[@]}" -q 2>&1 | grep -v "^Get:" || true)
for deb in "$ROOT.debs"/*.deb; do dpkg-deb -x "$deb" "$ROOT"; done
# Absolute symbolic links inside the packages point at the host's /; make them relative.
find "$ROOT" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$ROOT$target")" "$link"
done

# Debian's arm64 Bullet is compiled with fused multiply-adds (arm64 compilers fuse a*b+c
# unless told not to; x86-64 has none), so its collision sweeps round differently from the
# x86-64 library and a replay drifts after some seconds. Build the two libraries the game
# uses from Debian's own source package, without fusing, over the packaged ones (same
# version, same soname).
bullet="$ROOT.bullet"
rm -rf "$bullet"
mkdir -p "$bullet/lists/partial" "$bullet/cache/archives/partial" "$bullet/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  > "$bullet/sources.list"
SRC=(-o Dir::Etc::SourceList="$bullet/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o Dir::State::Lists="$bullet/lists" -o Dir::Cache="$bullet/cache")
apt-get "${SRC[@]}" update -q >/dev/null
version=$(dpkg-deb -f "$(ls "$ROOT.debs"/libbullet3.24_*_arm64.deb)" Source | awk '{print $2}' | tr -d '()')
version=${version:-$(dpkg-deb -f "$(ls "$ROOT.debs"/libbullet3.24_*_arm64.deb)" Version)}
(cd "$bullet/src" && apt-get "${SRC[@]}" source --download-only "bullet=$version" -q >/dev/null)
tar -xf "$bullet"/src/bullet_*.orig.tar.* -C "$bullet/src"
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$bullet"/src/bullet3-* -B "$bullet/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/arm64-linux.cmake" -DTS_ARM64_SYSROOT="$ROOT" \
  -DBUILD_SHARED_LIBS=on -DUSE_DOUBLE_PRECISION=off -DBUILD_EXTRAS=off -DBUILD_BULLET2_DEMOS=off \
  -DBUILD_OPENGL3_DEMOS=off -DBUILD_CPU_DEMOS=off -DBUILD_UNIT_TESTS=off -DBUILD_BULLET3=off \
  -DCMAKE_CXX_FLAGS="-ffp-contract=off" -DCMAKE_C_FLAGS="-ffp-contract=off" >/dev/null
cmake --build "$bullet/build" -j"${TS_JOBS:-3}" --target BulletCollision LinearMath >/dev/null
for lib in BulletCollision LinearMath; do
  so="lib$lib.so.$(echo "$version" | grep -o '^[0-9]*\.[0-9]*')"
  # A new file, not the old one overwritten: programs running under qemu keep theirs.
  cp "$bullet/build/src/$lib/$so" "$ROOT/usr/lib/aarch64-linux-gnu/$so.new"
  mv -f "$ROOT/usr/lib/aarch64-linux-gnu/$so.new" "$ROOT/usr/lib/aarch64-linux-gnu/$so"
done
echo "arm64 sysroot: Bullet $version collision libraries rebuilt without fused multiply-add"

echo "$RECIPE" > "$ROOT/.packages"
echo "arm64 sysroot: $ROOT"
