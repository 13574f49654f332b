#!/usr/bin/env bash
# Installs everything Turnstrike needs to build, play and test on Debian (bookworm).
# Idempotent: packages already present are skipped, apt-get update runs at most once.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev
  nlohmann-json3-dev libssl-dev libsqlite3-dev libboost1.74-dev libstb-dev
  libspdlog-dev libcli11-dev
  fonts-dejavu-core fonts-bebas-neue
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libegl-mesa0 libegl-dev libgl1-mesa-dri mesa-utils
  libgles2  # OpenGL ES 3 (--gl es3, the phone's path) through the same Mesa
  clang ca-certificates ccache lld  # lld: faster links when present
  libfontconfig-dev                             # fonts found by name
  help2man desktop-file-utils appstream dpkg-dev file  # man page, install test, Debian package
  libclang-rt-dev  # libFuzzer for the network fuzz targets (only recommended by clang)
  python3-matplotlib  # the balance sweep's plots (tools/balance-report/sweep.py)
)
# Node and npm: any install will do (a newer Node may already bring its own npm).
if ! command -v node >/dev/null 2>&1; then PACKAGES+=(nodejs); fi
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ -n "$SUDO" ] && ! command -v sudo >/dev/null 2>&1; then
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    echo "setup: install them as root (apt-get install ${missing[*]}), then run this again" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -y
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "setup: all Debian packages present"
fi

# Node packages for the telemetry test server and the client benchmark.
if [ -f tools/telemetry-server/package-lock.json ]; then
  if [ ! -d tools/telemetry-server/node_modules ] || \
     [ tools/telemetry-server/package-lock.json -nt tools/telemetry-server/node_modules ]; then
    (cd tools/telemetry-server && npm ci --no-audit --no-fund)
  fi
fi
