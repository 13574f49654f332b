#!/usr/bin/env bash
# Cross build for Linux arm64 and its checks, on this x86-64 machine (not part of CI: slow).
#   1. Debian's cross toolchain (crossbuild-essential-arm64) and qemu-user-static, from apt;
#   2. an arm64 sysroot of the game's Debian libraries (scripts/arm64-sysroot.sh);
#   3. the game and its tests built for arm64 into build-arm64/ (cmake/arm64-linux.cmake);
#   4. the test suite run under qemu (CTest runs each program through qemu-aarch64-static);
#   5. the same seeded bot games played by the x86-64 build (build/) and the arm64 one: their
#      world digests must be equal, and each battle recorded on one replays on the other with
#      every digest matching (--record / --replay).
#   scripts/arm64.sh [--jobs N] [--skip-tests] [--ctest-args "..."]
# The machine is shared: everything runs under nice, with few jobs (TS_JOBS, default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${TS_JOBS:-3}"
RUN_TESTS=1
CTEST_ARGS=""
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) JOBS="$2"; shift 2 ;;
    --skip-tests) RUN_TESTS=0; shift ;;
    --ctest-args) CTEST_ARGS="$2"; shift 2 ;;
    *) echo "arm64: unknown option $1" >&2; exit 2 ;;
  esac
done
SYSROOT="${TS_ARM64_SYSROOT:-$HOME/.cache/turnstrike/arm64-sysroot}"
NICE=(nice -n 15)
t0=$(date +%s)
stamp() { echo "arm64: $1 ($(( $(date +%s) - t0 )) s)"; }

# 1. Toolchain and emulator.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
for p in crossbuild-essential-arm64 qemu-user-static; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  $SUDO apt-get update -y
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}"
fi
# 2. Libraries.
./scripts/arm64-sysroot.sh "$SYSROOT"
stamp "toolchain and sysroot ready"

# 3. Build (benchmarks left out: they are measured on the machine they run on).
"${NICE[@]}" cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm64-linux.cmake" -DTS_ARM64_SYSROOT="$SYSROOT" \
  -DTURNSTRIKE_BENCH=OFF >/dev/null
"${NICE[@]}" cmake --build build-arm64 -j"$JOBS"
file build-arm64/bin/turnstrike | sed 's/^/arm64: /'
stamp "built"

QEMU=(qemu-aarch64-static -L "$SYSROOT")
# 4. The suite under qemu. Programs that start the game as a child process (test_app, the
# command-line replay tests, the balance sweep tool's test, test_durability's save child) need the kernel to run arm64 programs by themselves
# (binfmt_misc); without it those tests cannot start their child and are left out.
status=0
if [ "$RUN_TESTS" = 1 ]; then
  exclude=""
  if ! grep -qs "enabled" /proc/sys/fs/binfmt_misc/qemu-aarch64; then
    exclude="CommandLine\\.|Gles\\.|DataDirs\\.|Durability|TheCommandLine|[Ii]nstall|[Pp]ackage|sweep\\."
    echo "arm64: no binfmt_misc entry for arm64: tests that start a child program are left out ($exclude)"
  fi
  # The 4x multisampled picture test crashes inside Mesa llvmpipe's JIT-compiled code under
  # qemu-user (the core: the faulting pc is in an anonymous code mapping, loading through an
  # adrp-computed page that is not mapped; with one rasteriser thread too; softpipe does not
  # crash). Not our code, and a phone draws with its GPU driver; single-sampled pictures pass.
  exclude="${exclude:+$exclude|}RenderTest\\.MultisampledFramesResolve"
  # shellcheck disable=SC2086
  (cd build-arm64 && "${NICE[@]}" ctest -j"$JOBS" --timeout 1800 ${exclude:+-E "$exclude"} $CTEST_ARGS) || status=1
  stamp "tests under qemu done"
fi

# 5. Same seeds, same game: battles recorded by one build replay on the other with every
# digest matching, and whole bot runs end on the same world digest.
if [ ! -x build/bin/turnstrike ]; then
  "${NICE[@]}" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  "${NICE[@]}" cmake --build build -j"$JOBS" --target turnstrike
fi
X86=(build/bin/turnstrike)
ARM=("${QEMU[@]}" build-arm64/bin/turnstrike)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# play NAME SEED STAGES BINARY...: a seeded bot game, its battles recorded in $work/NAME*.rep
# and the exact bits of its world every frame in $work/NAME.bits; prints its final world digest
# (a lost run is as good a check as a won one).
play() {
  local name=$1 seed=$2 stages=$3
  shift 3
  mkdir -p "$work/$name.save"
  SDL_AUDIODRIVER=dummy "$@" --headless --save-dir "$work/$name.save" --seed "$seed" --autoplay --stages "$stages" \
    --record "$work/$name.rep" --trace-bits 1 2>&1 | grep -o 'world digest [0-9a-f]*' | tail -1 | awk '{print $3}' || true
  grep -ao 'bits frame .*' "$work/$name.save/turnstrike.log" >"$work/$name.bits" || true
}
# bits A B: where two runs' per-frame exact bits part, if they do.
bits() {
  local n first
  n=$(wc -l <"$1")
  first=$(cmp -s "$1" "$2" && echo "" || diff "$1" "$2" | grep -m1 -o '^< bits frame [0-9]*' | awk '{print $4}')
  if [ -z "$first" ] && [ "$n" -gt 0 ] && cmp -s "$1" "$2"; then echo "the same in all $n frames"
  else echo "DIFFERENT from frame ${first:-?} ($n frames)"; fi
}
# replay FILE BINARY...: "ok" when every digest of the recorded battle matches.
replay() {
  local file=$1
  shift
  mkdir -p "$file.save"
  if SDL_AUDIODRIVER=dummy "$@" --replay "$file" --headless --save-dir "$file.save" >"$file.out" 2>&1; then
    echo ok
  else
    echo "FAILED ($(grep -m1 -i 'replay of' "$file.out" || tail -1 "$file.out"))"
  fi
}
mismatch=0
for run in "7 1-3" "42 8-10" "2024 18-21"; do
  read -r seed stages <<<"$run"
  x86=$(play "x86-$seed" "$seed" "$stages" "${X86[@]}")
  arm=$(play "arm-$seed" "$seed" "$stages" "${ARM[@]}")
  same=$([ -n "$x86" ] && [ "$x86" = "$arm" ] && echo same || echo DIFFERENT)
  [ "$same" = same ] || mismatch=1
  printf 'arm64: seed %-5s stages %-6s world digest x86-64 %s  arm64 %s  %s\n' "$seed" "$stages" "$x86" "$arm" "$same"
  b=$(bits "$work/x86-$seed.bits" "$work/arm-$seed.bits")
  [[ "$b" = "the same"* ]] || mismatch=1
  echo "arm64:   exact bits of the world, frame by frame: $b"
  for rep in "$work/x86-$seed"*.rep; do
    r=$(replay "$rep" "${ARM[@]}")
    [ "$r" = ok ] || mismatch=1
    echo "arm64:   x86-64 replay $(basename "$rep") on arm64: $r"
  done
  for rep in "$work/arm-$seed"*.rep; do
    r=$(replay "$rep" "${X86[@]}")
    [ "$r" = ok ] || mismatch=1
    echo "arm64:   arm64 replay $(basename "$rep") on x86-64: $r"
  done
done
stamp "digests and replays compared"
[ "$mismatch" = 0 ] || { echo "arm64: the two builds play differently" >&2; status=1; }
exit $status
