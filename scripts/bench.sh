#!/usr/bin/env bash
# Builds and runs every benchmark in one go and prints their figures side by side with their
# references (simulation step and whole stages against game time, render frames against a
# clear-only frame, start-up, save latency, stage generation, telemetry client against the
# official Node client, peak memory), each a ratio or median measured in one run. The lines
# starting with FIGURE are the summary. Not part of the tests: run it on a quiet machine.
#   scripts/bench.sh [--build] [filter]
#     filter   a word in the program name, e.g. "sim" ("memory" and "build" are sections too)
#     --build  also times a clean build and an incremental one (slow: a whole build)
# Environment: TS_BENCH_CPUS (cores to pin to, default 2-5), TS_BENCH_REPS (repetitions whose
# median is the figure, default 3), TS_BENCH_STAGES (stages of BM_WholeStages, default 5),
# TS_BENCH_BIN (run the programs of another build's bin/ folder as they are, e.g. an older
# build kept for a before/after table; nothing is built then).
set -euo pipefail
cd "$(dirname "$0")/.."
build_too=0
filter=""
for a in "$@"; do
  case "$a" in
    --build) build_too=1 ;;
    *) filter="$a" ;;
  esac
done
cpus="${TS_BENCH_CPUS:-2-5}"
reps="${TS_BENCH_REPS:-3}"
pin=(nice taskset -c "$cpus")
bin="${TS_BENCH_BIN:-build/bin}"
if [ -z "${TS_BENCH_BIN:-}" ]; then
  ./scripts/setup.sh >/dev/null
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTURNSTRIKE_BENCH=ON >/dev/null
  cmake --build build -j"${TS_JOBS:-$(nproc)}" >/dev/null
fi
want() { [ -z "$filter" ] || [[ "$1" == *"$filter"* ]]; }
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

for b in "$bin"/bench_*; do
  name=$(basename "$b")
  want "$name" || continue
  echo "=== $name"
  case "$name" in
    bench_telemetry) "${pin[@]}" "$b" ;;
    bench_startup) xvfb "${pin[@]}" "$b" "$reps" ;;
    bench_ui) "${pin[@]}" "$b" ;;
    bench_replay) "${pin[@]}" "$b" "$reps" ;;
    *) "${pin[@]}" "$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true ;;
  esac
  echo
done

# Peak resident memory: the game playing stages headless, and in a window under Xvfb.
if want memory; then
  echo "=== memory"
  python3 - "$cpus" "$bin" <<'EOF'
import os, re, sys, tempfile, time
cpus, bindir = sys.argv[1], sys.argv[2]
exe = os.path.realpath(bindir + "/turnstrike")
# Mappings of the GL driver (software rasteriser and its compiler): a phone's driver differs.
DRIVER = re.compile(r"libLLVM|_dri\.so|libgallium|libglapi|libGLX_mesa|libEGL_mesa|libdrm|libvulkan")
def game_pid(root):
    # xvfb-run is a shell script: the game is one of its descendants.
    kids = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open(f"/proc/{d}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                kids.setdefault(ppid, []).append(int(d))
            except (OSError, ValueError, IndexError):
                pass
    todo = [root]
    while todo:
        p = todo.pop()
        try:
            if os.path.realpath(f"/proc/{p}/exe") == exe:
                return p
        except OSError:
            pass
        todo += kids.get(p, [])
    return None
def shares(pid):
    # Resident kB of the driver's libraries and of everything else, from /proc/PID/smaps, and
    # per mapping name (anonymous mappings by their size: a frame target's samples are one).
    driver = total = 0
    name = ""
    named = {}
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                if line[0] in "0123456789abcdef" and "-" in line.split()[0]:
                    parts = line.split()
                    name = parts[5] if len(parts) > 5 else ""
                    lo, hi = (int(x, 16) for x in parts[0].split("-"))
                    label = os.path.basename(name) or f"[anon {(hi - lo) / 2**20:.0f} MB]"
                elif line.startswith("Rss:"):
                    kb = int(line.split()[1])
                    total += kb
                    named[label] = named.get(label, 0) + kb
                    if DRIVER.search(name):
                        driver += kb
    except OSError:
        return None
    return total, driver, named
def peak(cmd, env=None):
    with tempfile.TemporaryDirectory() as save:
        pid = os.fork()
        if pid == 0:
            os.execvpe(cmd[0], cmd + ["--save-dir", save], {**os.environ, **(env or {})})
        best = (0, 0, {})
        game = None
        while True:
            done, status, usage = os.wait4(pid, os.WNOHANG)
            if done:
                break
            game = game or game_pid(pid)
            if game:
                s = shares(game)
                if s and s[0] > best[0]:
                    best = s
            time.sleep(0.05)
        return usage.ru_maxrss / 1024.0, status, best[0] / 1024.0, best[1] / 1024.0, best[2]
game = ["taskset", "-c", cpus, bindir + "/turnstrike", "--autoplay", "--stages", "1-3", "--seed", "1", "--log-level", "error"]
headless, s1, _, _, _ = peak(game + ["--headless"])
xvfb = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]
# xvfb-run's own peak is that of its largest child, the game.
windowed, s2, sampled, driver, named = peak(xvfb + game + ["--window"], {"SDL_AUDIODRIVER": "dummy"})
print(f"FIGURE {'peak resident memory, windowed battle (Xvfb)':<44} {windowed:10.1f} MB  goal <= 120 MB{'' if s2 == 0 else ' (run failed)'}")
print(f"FIGURE {'  at the sampled peak: GL driver libraries':<44} {driver:10.1f} MB  (of {sampled:.1f} MB sampled; a phone's driver differs)")
print(f"FIGURE {'  at the sampled peak: the rest':<44} {sampled - driver:10.1f} MB  (game, heaps incl. the driver's, other libraries)")
top = sorted(named.items(), key=lambda kv: -kv[1])[:10]
print("  largest at the sampled peak (MB): " + ", ".join(f"{k} {v / 1024:.1f}" for k, v in top))
print(f"FIGURE {'peak resident memory, headless':<44} {headless:10.1f} MB  goal <= 60 MB{'' if s1 == 0 else ' (run failed)'}")
# The heap at its peak, the game's own apart from the GL driver's: heaptrack records every
# allocation with its call stack (stage 1 only: it slows the game). An allocation is the
# driver's when it is made inside code without symbols (the driver's) reached through our GL
# and window calls, or on a thread of the driver's own (its stack never reaches main).
import shutil, subprocess
if shutil.which("heaptrack") and shutil.which("heaptrack_print"):
    with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as save:
        out = os.path.join(tmp, "ht")
        ht = xvfb + ["taskset", "-c", cpus, "heaptrack", "-o", out, bindir + "/turnstrike", "--autoplay", "--stages", "1",
                     "--seed", "1", "--log-level", "error", "--window", "--save-dir", save]
        subprocess.run(ht, env={**os.environ, "SDL_AUDIODRIVER": "dummy"}, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        data = next((os.path.join(tmp, f) for f in os.listdir(tmp) if f.startswith("ht")), None)
        stacks = os.path.join(tmp, "stacks.txt")
        if data:
            subprocess.run(["heaptrack_print", "-f", data, "-p", "0", "-a", "0", "-T", "0", "-l", "0",
                            "-F", stacks, "--flamegraph-cost-type", "peak"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if data and os.path.exists(stacks):
            HEX = re.compile(r"(^|;)0x[0-9a-f]+(;|$)")
            GL = re.compile(r"engine::render::|SDL_GL_|SDL_CreateWindow|glX|eglInitialize|epoxy")
            own = drv = 0
            for line in open(stacks):
                stack, _, n = line.rstrip("\n").rpartition(" ")
                if not n.isdigit():
                    continue
                if HEX.search(stack) and (GL.search(stack) or "main (" not in stack):
                    drv += int(n)
                else:
                    own += int(n)
            label = "heap at its peak, windowed: the game's own"
            print(f"FIGURE {label:<44} {own / 2**20:10.1f} MB  (the GL driver's: {drv / 2**20:.1f} MB; heaptrack, stage 1)")
        else:
            print("heap split: heaptrack run failed")
else:
    print("heap split: heaptrack not installed (Debian package heaptrack)")
EOF
  echo
fi

# Build times: clean (no compiler cache) and after touching one game source file.
if [ "$build_too" = 1 ] && want build; then
  echo "=== build"
  dir=build-bench-clean
  rm -rf "$dir"
  jobs="${TS_BENCH_BUILD_JOBS:-$(nproc)}"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTURNSTRIKE_BENCH=ON >/dev/null
  cpu() { awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat; }  # this shell's children, in ticks
  c0=$(cpu); t0=$(date +%s.%N)
  CCACHE_DISABLE=1 cmake --build "$dir" -j"$jobs" >/dev/null
  t1=$(date +%s.%N); c1=$(cpu)
  # The sum of the jobs' times and the longest chain of jobs (scripts/build-profile.py) say
  # what the build costs whatever the load: CPU over the cores bounds it from below, and the
  # chain is the shortest it can be on any number of cores.
  scripts/build-profile.py "$dir" --top 5
  touch game/monsters/MonsterBase.cpp
  CCACHE_DISABLE=1 cmake --build "$dir" -j"$jobs" >/dev/null
  t2=$(date +%s.%N)
  scripts/build-profile.py "$dir" --top 3
  tick=$(getconf CLK_TCK)
  printf "FIGURE %-44s %10.1f s   goal <= 90 s (-j%s, load %s)\n" "clean build" "$(echo "$t1 - $t0" | bc)" "$jobs" \
    "$(cut -d' ' -f1 /proc/loadavg)"
  printf "FIGURE %-44s %10.1f s   (/ %s cores = %.1f s)\n" "clean build, CPU" "$(echo "($c1 - $c0) / $tick" | bc -l)" \
    "$(nproc)" "$(echo "($c1 - $c0) / $tick / $(nproc)" | bc -l)"
  printf "FIGURE %-44s %10.1f s   goal <= 4 s\n" "incremental, one game .cpp touched" "$(echo "$t2 - $t1" | bc)"
  rm -rf "$dir"
  echo
fi
