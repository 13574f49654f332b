#!/usr/bin/python3
"""Balance sweep: the real game's bot plays whole campaigns, one process per seed, and the
results are merged and drawn.

  sweep.py run    --seeds 1-20 --stages 1-60 --out DIR [-j N] [--come-back-hours H]
  sweep.py merge  DIR_OR_FILE... --out merged.json
  sweep.py report DIR_OR_FILE... --out DOCDIR [--model model.json]
  sweep.py all    --seeds 1-20 --stages 1-60 --out DOCDIR [-j N]     (run, merge, report)

`run` writes DIR/campaign-<seed>.json, the game's own --autoplay report plus the seed and
the options, so a sweep split across machines (a batch-scheduler job array giving each task
its own --seeds) is merged by handing every folder or file to `merge` or `report`.
`report` draws PNG plots (matplotlib) and writes report.md with the tables and the targets;
the stat model of build/bin/balance-report is drawn as a second line where it has one.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.path.join(ROOT, "build", "bin", "turnstrike")
MODEL = os.path.join(ROOT, "build", "bin", "balance-report")


def parse_range(text):
    m = re.fullmatch(r"(\d+)(?:-(\d+))?", text)
    if not m:
        raise argparse.ArgumentTypeError(f"want A-B or A, not {text!r}")
    a = int(m.group(1))
    b = int(m.group(2) or a)
    if b < a:
        raise argparse.ArgumentTypeError(f"range runs backwards: {text!r}")
    return a, b


# ---- run -------------------------------------------------------------------------------


class Progress:
    """One bar over all campaigns: stages finished of stages asked for, on stderr."""

    def __init__(self, total, campaigns):
        self.total, self.done, self.campaigns, self.finished = total, 0, campaigns, 0
        self.lock = threading.Lock()
        self.start = time.time()
        self.tty = sys.stderr.isatty()

    def step(self, n=1, finished=0):
        with self.lock:
            self.done += n
            self.finished += finished
            self.draw()

    def draw(self, end=False):
        frac = min(1.0, self.done / max(1, self.total))
        bar = "#" * int(frac * 40)
        line = (f"[{bar:<40}] {frac * 100:5.1f}%  {self.finished}/{self.campaigns} campaigns  "
                f"{time.time() - self.start:6.1f} s")
        if self.tty:
            sys.stderr.write("\r" + line + ("\n" if end else ""))
        elif end or self.done % 200 == 0:
            sys.stderr.write(line + "\n")
        sys.stderr.flush()


def run_campaign(seed, stages, out_dir, come_back, progress, game, nice):
    save = tempfile.mkdtemp(prefix=f"ts_sweep_{seed}_", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    report = os.path.join(out_dir, f"campaign-{seed}.json")
    cmd = ([] if nice <= 0 else ["nice", "-n", str(nice)]) + [
        game, "--autoplay", "--headless", "--seed", str(seed), "--stages", f"{stages[0]}-{stages[1]}",
        "--save-dir", save, "--report", report + ".part", "--log-level", "error"]
    if come_back > 0:
        cmd += ["--come-back-hours", str(come_back)]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    started = time.time()
    counted = 0
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    for line in p.stdout:
        if " won in " in line:
            counted += 1
            progress.step()
    p.stdout.close()
    # The processor time of the campaign itself: on a busy machine its wall time says more
    # about the neighbours than about the game.
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = code = os.waitstatus_to_exitcode(status)
    cpu = usage.ru_utime + usage.ru_stime
    shutil.rmtree(save, ignore_errors=True)
    progress.step(max(0, stages[1] - stages[0] + 1 - counted), finished=1)
    if not os.path.exists(report + ".part"):
        return seed, f"no report (exit code {code})"
    with open(report + ".part") as f:
        data = json.load(f)
    data.update({"seed": seed, "stageFrom": stages[0], "stageTo": stages[1], "exitCode": code,
                 "processSeconds": time.time() - started, "cpuSeconds": cpu})
    with open(report, "w") as f:
        json.dump(data, f, indent=1)
    os.remove(report + ".part")
    return seed, None


def cmd_run(a):
    if not os.access(a.game, os.X_OK):
        sys.exit(f"sweep: no game at {a.game} (build it first: ./scripts/build.sh)")
    os.makedirs(a.out, exist_ok=True)
    seeds = list(range(a.seeds[0], a.seeds[1] + 1))
    per = a.stages[1] - a.stages[0] + 1
    progress = Progress(per * len(seeds), len(seeds))
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(run_campaign, s, a.stages, a.out, a.come_back_hours, progress, a.game, a.nice)
                   for s in seeds]
        for fut in concurrent.futures.as_completed(futures):
            seed, err = fut.result()
            if err:
                failures.append(f"seed {seed}: {err}")
    progress.draw(end=True)
    for f in failures:
        print("sweep:", f, file=sys.stderr)
    return 1 if failures else 0


# ---- merge -----------------------------------------------------------------------------


def load_campaigns(paths):
    """Every campaign-*.json under the given folders and files, one per seed (the last wins)."""
    files = []
    for p in paths:
        if os.path.isdir(p):
            files += [os.path.join(p, n) for n in sorted(os.listdir(p)) if re.fullmatch(r"campaign-\d+\.json", n)]
        else:
            files.append(p)
    campaigns = {}
    for path in files:
        with open(path) as f:
            data = json.load(f)
        for c in data.get("campaigns", [data]):  # a merged file holds several
            if "seed" not in c or "stages" not in c:
                sys.exit(f"sweep: {path} is not a campaign report")
            campaigns[c["seed"]] = c
    return [campaigns[s] for s in sorted(campaigns)]


def cmd_merge(a):
    campaigns = load_campaigns(a.inputs)
    with open(a.out, "w") as f:
        json.dump({"campaigns": campaigns}, f, indent=1)
    print(f"merged {len(campaigns)} campaigns into {a.out}")
    return 0


# ---- report ----------------------------------------------------------------------------


def pct(xs, q):
    xs = sorted(xs)
    if not xs:
        return float("nan")
    k = (len(xs) - 1) * q
    lo, hi = int(k), min(int(k) + 1, len(xs) - 1)
    return xs[lo] + (xs[hi] - xs[lo]) * (k - lo)


class Sweep:
    """What the campaigns say per stage."""

    def __init__(self, campaigns):
        self.campaigns = campaigns
        self.stages = sorted({s["stage"] for c in campaigns for s in c["stages"]})
        self.by_stage = {n: [] for n in self.stages}  # battles, in order
        self.first = {n: [] for n in self.stages}     # first-try results
        self.tries = {n: [] for n in self.stages}     # tries to win, per campaign that won it
        self.retries = {n: [] for n in self.stages}   # results of the battles after a first try
        for c in campaigns:
            seen = {}
            for s in c["stages"]:
                n = s["stage"]
                self.by_stage[n].append(s)
                seen.setdefault(n, []).append(s)
            for n, battles in seen.items():
                self.first[n].append(battles[0]["result"] == "win")
                self.retries[n] += [b["result"] == "win" for b in battles[1:]]
                if any(b["result"] == "win" for b in battles):
                    self.tries[n].append(1 + [b["result"] for b in battles].index("win"))

    def first_rate(self, n):
        xs = self.first[n]
        return sum(xs) / len(xs) if xs else float("nan")

    def won_times(self, n):
        return [b["gameTime"] for b in self.by_stage[n] if b["result"] == "win"]

    def highest(self, c):
        return c.get("highestStage") or max([s["stage"] for s in c["stages"] if s["result"] == "win"] or [0])


def load_model(path, stages):
    if path and os.path.exists(path):
        with open(path) as f:
            return {s["stage"]: s for s in json.load(f)["stages"]}
    if os.access(MODEL, os.X_OK):
        fd, tmp = tempfile.mkstemp(suffix=".json")
        os.close(fd)
        r = subprocess.run([MODEL, "--stages", str(max(stages)), "--json", tmp], capture_output=True, text=True)
        if r.returncode == 0:
            with open(tmp) as f:
                data = json.load(f)
            os.remove(tmp)
            return {s["stage"]: s for s in data["stages"]}
        print("sweep: the stat model failed:", r.stderr.strip(), file=sys.stderr)
    return {}


def targets(sw):
    """The design targets, each as (name, passed, figure)."""
    out = []
    last = max([c.get("stageTo", 0) for c in sw.campaigns] + [max(sw.stages)])
    reached = [c for c in sw.campaigns if sw.highest(c) >= last]
    max_tries = max((t for n in sw.stages for t in sw.tries[n]), default=0)
    out.append((f"every seed clears stage {last} with at most 3 tries on any stage",
                len(reached) == len(sw.campaigns) and max_tries <= 3,
                f"{len(reached)}/{len(sw.campaigns)} seeds reach {last}; most tries on a stage {max_tries}"))
    low = [n for n in sw.stages if sw.first_rate(n) < 0.6]
    high = [n for n in sw.stages if n >= 5 and sw.first_rate(n) > 0.98]
    out.append(("no stage below 60 % first-try wins", not low,
                f"below 60 %: {low if low else 'none'}"))
    out.append(("none above 98 % first-try wins from stage 5 on", not high,
                f"{len(high)} stages above 98 %: {high if high else 'none'}"))
    bands, bad = [], []
    lo = 5
    while lo <= last:
        hi = min(last, (lo // 10) * 10 + 10 if lo % 10 else lo + 9)
        times = [t for n in range(lo, hi + 1) if n in sw.by_stage for t in sw.won_times(n)]
        med = statistics.median(times) if times else float("nan")
        bands.append(f"{lo}-{hi}: {med:.0f} s")
        if not (40 <= med <= 90):
            bad.append(f"{lo}-{hi}")
        lo = hi + 1
    out.append(("median won battle 40-90 s in every band of ten stages from stage 5", not bad,
                "; ".join(bands)))
    boss_lines, boss_ok = [], True
    for n in sw.stages:
        # The last stage of a sweep (60) has only the stage before it to be compared with.
        if n % 10 or n - 1 not in sw.first or (n + 1 not in sw.first and n != max(sw.stages)):
            continue
        r, before = sw.first_rate(n), sw.first_rate(n - 1)
        after = sw.first_rate(n + 1) if n + 1 in sw.first else None
        ok = r < before and (after is None or r < after) and r >= 0.6
        boss_ok &= ok
        if after is None:
            boss_lines.append(f"{n}: {r * 100:.0f} % (neighbour {before * 100:.0f} %)")
        else:
            boss_lines.append(f"{n}: {r * 100:.0f} % (neighbours {before * 100:.0f} / {after * 100:.0f} %)")
    out.append(("each boss stage harder than its neighbours yet won first try by >= 60 %", boss_ok,
                "; ".join(boss_lines) or "no boss stage with both neighbours"))
    full = [c for c in sw.campaigns if sw.highest(c) >= min(60, last)]
    if full:
        cpu = [c.get("cpuSeconds", c["wallSeconds"]) for c in full]
        walls = [c["wallSeconds"] for c in full]
        out.append((f"a whole {min(60, last)}-stage campaign in under 20 s on one core", max(cpu) < 20,
                    f"processor time median {statistics.median(cpu):.1f} s, slowest {max(cpu):.1f} s; wall time "
                    f"median {statistics.median(walls):.1f} s, slowest {max(walls):.1f} s on a shared machine "
                    f"({len(full)} campaigns that got there)"))
    return out


def binomial_at_least(k, n, p):
    return sum(math.comb(n, i) * p ** i * (1 - p) ** (n - i) for i in range(k, n + 1))


def retry_figures(sw, seeds=20):
    """First tries against retries, and what a sweep of `seeds` seeds would show at these
    first-try rates: a stage whose true rate is p shows 100 % with probability p^seeds, so the
    98 % cap and the 60 % floor are read off pooled rates of many seeds, not off 20."""
    out = []
    for label, stages in (("regular stages from 5", [n for n in sw.stages if n >= 5 and n % 10]),
                          ("boss stages", [n for n in sw.stages if n % 10 == 0])):
        first = [w for n in stages for w in sw.first[n]]
        retry = [w for n in stages for w in sw.retries[n]]
        if not first:
            continue
        lost_first, lost_retry = first.count(False), retry.count(False)
        line = f"{label}: first tries lost {lost_first / len(first) * 100:.1f} % ({lost_first} of {len(first)})"
        line += (f", retries lost {lost_retry / len(retry) * 100:.1f} % ({lost_retry} of {len(retry)})" if retry
                 else ", no retries")
        out.append(line)
    capped = [n for n in sw.stages if n >= 5]
    floor = -(-seeds * 60 // 100)  # 12 wins of 20 are 60 %
    cap = seeds * 98 // 100        # 19 wins of 20 are 95 %, 20 are 100 %
    above = sum(sw.first_rate(n) ** seeds for n in capped if n % 10)
    below = sum(1 - binomial_at_least(floor, seeds, sw.first_rate(n)) for n in capped)
    out.append(f"at these first-try rates ({len(sw.campaigns)} seeds) a sweep of {seeds} seeds shows on average "
               f"{above:.1f} regular stages above 98 % (more than {cap} wins of {seeds}) and {below:.1f} stages "
               f"below 60 %")
    return out


def plots(sw, model, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    xs = sw.stages
    boss = [n for n in xs if n % 10 == 0]
    files = []

    def save(fig, name):
        fig.tight_layout()
        path = os.path.join(out, name)
        fig.savefig(path, dpi=110)
        plt.close(fig)
        files.append(name)

    def mark_bosses(ax):
        for n in boss:
            ax.axvline(n, color="#bbbbbb", lw=0.8, ls=":", zorder=0)

    # Win rate per stage.
    fig, ax = plt.subplots(figsize=(10, 4))
    ax.plot(xs, [sw.first_rate(n) * 100 for n in xs], "o-", ms=3, label="first-try wins (bot)")
    won = [sum(1 for c in sw.campaigns if any(s["stage"] == n and s["result"] == "win" for s in c["stages"]))
           / len(sw.campaigns) * 100 for n in xs]
    ax.plot(xs, won, "-", color="#2a9d8f", alpha=0.7, label="campaigns that cleared it")
    ax.axhspan(60, 98, color="#e9f5e9", zorder=0, label="target band 60-98 %")
    mark_bosses(ax)
    ax.set(xlabel="stage", ylabel="%", ylim=(0, 102), title="Win rate per stage")
    ax.legend(loc="lower left", fontsize=8)
    save(fig, "win-rate.png")

    # Battle time.
    fig, ax = plt.subplots(figsize=(10, 4))
    med = [statistics.median(sw.won_times(n)) if sw.won_times(n) else float("nan") for n in xs]
    ax.fill_between(xs, [pct(sw.won_times(n), 0.25) for n in xs], [pct(sw.won_times(n), 0.75) for n in xs],
                    color="#a8c5e6", alpha=0.6, label="won battles, 25-75 %")
    ax.plot(xs, med, "o-", ms=3, label="won battles, median (bot)")
    if model:
        ax.plot(xs, [model[n]["killSeconds"]["GLOVES"] if n in model else float("nan") for n in xs], "--",
                color="#e76f51", label="stat model: the stage's monsters' kill time (gloves)")
    ax.axhspan(40, 90, color="#e9f5e9", zorder=0, label="target 40-90 s")
    mark_bosses(ax)
    ax.set(xlabel="stage", ylabel="seconds of game time", title="Battle time")
    ax.legend(loc="upper left", fontsize=8)
    save(fig, "battle-time.png")

    # Deaths.
    fig, ax = plt.subplots(figsize=(10, 4))
    ax.bar(xs, [statistics.mean(b["deaths"] for b in sw.by_stage[n]) for n in xs], color="#e76f51",
           label="deaths per battle (bot)")
    ax.plot(xs, [len(sw.by_stage[n]) / len(sw.campaigns) for n in xs], "k.-", ms=3, label="battles per campaign")
    mark_bosses(ax)
    ax.set(xlabel="stage", ylabel="per campaign", title="Deaths and tries")
    ax.legend(loc="upper left", fontsize=8)
    save(fig, "deaths.png")

    # Gold earned against the upgrade price.
    fig, ax = plt.subplots(figsize=(10, 4))
    earned = [statistics.mean(b["goldAfter"] - b["goldBefore"] for b in sw.by_stage[n]) for n in xs]
    ax.semilogy(xs, earned, "o-", ms=3, label="gold earned per battle (bot, reward + kills)")
    if model:
        ax.semilogy(xs, [model[n]["reward"] if n in model else float("nan") for n in xs], "--", color="#e76f51",
                    label="stat model: stage reward")
        ax.semilogy(xs, [model[n]["cheapestUpgrade"] if n in model else float("nan") for n in xs], ":",
                    color="#6d597a", label="stat model: cheapest next upgrade at the design line")
    mark_bosses(ax)
    ax.set(xlabel="stage", ylabel="gold", title="Gold earned against upgrade price")
    ax.legend(loc="upper left", fontsize=8)
    save(fig, "gold.png")

    # Upgrade level against the design line.
    fig, ax = plt.subplots(figsize=(10, 4))
    lv = [statistics.mean(sum(b["upgrades"].values()) / 4 for b in sw.by_stage[n]) for n in xs]
    ax.plot(xs, lv, "o-", ms=3, label="mean upgrade level at the battle's start (bot)")
    if model:
        ax.plot(xs, [model[n]["meanLevel"] if n in model else float("nan") for n in xs], "--", color="#e76f51",
                label="stat model: design line")
    ax.plot(xs, [1.1 * n for n in xs], ":", color="#888888", label="1.1 x stage")
    mark_bosses(ax)
    ax.set(xlabel="stage", ylabel="level", title="Upgrade level against the design line")
    ax.legend(loc="upper left", fontsize=8)
    save(fig, "upgrades.png")

    # Boss fights.
    if boss:
        fig, ax = plt.subplots(figsize=(10, 4))
        width = 2.2
        ax.bar([n - width / 2 for n in boss], [sw.first_rate(n) * 100 for n in boss], width, label="first-try wins %")
        near = [statistics.mean([sw.first_rate(m) * 100 for m in (n - 1, n + 1) if m in sw.first]) for n in boss]
        ax.bar([n + width / 2 for n in boss], near, width, color="#bbbbbb", label="neighbour stages, first-try %")
        ax2 = ax.twinx()
        ax2.plot(boss, [statistics.median(sw.won_times(n)) if sw.won_times(n) else float("nan") for n in boss],
                 "ko-", label="median won fight, s (bot)")
        if model:
            ax2.plot(boss, [model[n]["killSeconds"]["GLOVES"] if n in model else float("nan") for n in boss], "s--",
                     color="#e76f51", label="stat model kill time, s")
        ax.set(xlabel="stage", ylabel="%", ylim=(0, 105), title="Boss fights")
        ax2.set_ylabel("seconds")
        h1, l1 = ax.get_legend_handles_labels()
        h2, l2 = ax2.get_legend_handles_labels()
        ax.legend(h1 + h2, l1 + l2, loc="lower left", fontsize=8)
        save(fig, "bosses.png")
    return files


def cmd_report(a):
    campaigns = load_campaigns(a.inputs)
    if not campaigns:
        sys.exit("sweep: no campaigns found")
    os.makedirs(a.out, exist_ok=True)
    sw = Sweep(campaigns)
    model = load_model(a.model, sw.stages)
    files = plots(sw, model, a.out)
    tg = targets(sw)
    seeds = [c["seed"] for c in campaigns]
    hours = sorted({c.get("hoursBetweenBattles", 0) for c in campaigns})
    lines = ["# Balance report", "",
             f"{len(campaigns)} campaigns (seeds {min(seeds)}-{max(seeds)}), stages {min(sw.stages)}-{max(sw.stages)}, "
             f"the bot of `turnstrike --autoplay` (gloves, takes power-ups and revives, claims the gift and missions, "
             f"buys the cheapest upgrade; reacts in 0.25-0.65 s, on a retry of a stage just lost in 0.2-0.4 s; at most 3 tries a stage); the clock moves on {', '.join(map(str, hours))} h "
             f"after each battle (a player who comes back later). Model line: `build/bin/balance-report --json`.", "",
             "## Targets", "", "| target | met | figures |", "|---|---|---|"]
    for name, ok, fig in tg:
        lines.append(f"| {name} | {'yes' if ok else '**no**'} | {fig} |")
    rf = retry_figures(sw)
    lines += ["", "## Retries", "",
              "A seed must clear every stage in three tries, so a retry must be far likelier to be won than a "
              "first try; and with 20 seeds a stage lost by 5 % of first tries shows 100 % in a third of "
              "sweeps. Read the rates off a sweep of many seeds (`--seeds 1-120`).", ""] + [f"- {x}" for x in rf]
    lines += ["", "## Plots", ""] + [f"![{f}]({f})" for f in files]
    lines += ["", "## Per stage", "",
              "| stage | battles | first-try wins | retries won | median won s | deaths/battle | bars lost/battle | gold/battle | mean level | model level | model kill s |",
              "|---|---|---|---|---|---|---|---|---|---|---|"]
    for n in sw.stages:
        b = sw.by_stage[n]
        wt = sw.won_times(n)
        m = model.get(n, {})
        lines.append(
            f"| {n}{' (boss)' if n % 10 == 0 else ''} | {len(b)} | {sw.first_rate(n) * 100:.0f} % | "
            f"{sw.retries[n].count(True)} of {len(sw.retries[n])} | "
            f"{statistics.median(wt) if wt else float('nan'):.0f} | {statistics.mean(x['deaths'] for x in b):.2f} | "
            f"{statistics.mean(x.get('barsLost', float('nan')) for x in b):.2f} | "
            f"{statistics.mean(x['goldAfter'] - x['goldBefore'] for x in b):.0f} | "
            f"{statistics.mean(sum(x['upgrades'].values()) / 4 for x in b):.1f} | {m.get('meanLevel', float('nan')):.1f} | "
            f"{m.get('killSeconds', {}).get('GLOVES', float('nan')):.0f} |")
    lines += ["", "## Campaigns", "",
              "| seed | highest stage won | stopped because | battles | gifts | missions | processor s | wall s |",
              "|---|---|---|---|---|---|---|---|"]
    for c in campaigns:
        lines.append(f"| {c['seed']} | {sw.highest(c)} | {c.get('stopReason', '')} | {len(c['stages'])} | "
                     f"{c.get('giftsClaimed', 0)} | {c.get('missionsClaimed', 0)} | "
                     f"{c.get('cpuSeconds', float('nan')):.1f} | {c['wallSeconds']:.1f} |")
    with open(os.path.join(a.out, "report.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("targets:")
    for name, ok, fig in tg:
        print(f"  [{'met' if ok else 'MISSED'}] {name}: {fig}")
    for x in rf:
        print(f"  {x}")
    print(f"report: {os.path.join(a.out, 'report.md')} with {len(files)} plots")
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)

    def run_args(q):
        q.add_argument("--seeds", type=parse_range, default=(1, 20))
        q.add_argument("--stages", type=parse_range, default=(1, 60))
        q.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1, help="parallel campaigns (all cores)")
        q.add_argument("--come-back-hours", type=float, default=2.7,
                       help="hours the clock moves on after each battle (2.7: a gift about every third battle)")
        q.add_argument("--nice", type=int, default=0, help="run the campaigns under nice -n N")
        q.add_argument("--game", default=GAME)

    r = sub.add_parser("run")
    run_args(r)
    r.add_argument("--out", required=True)
    m = sub.add_parser("merge")
    m.add_argument("inputs", nargs="+")
    m.add_argument("--out", required=True)
    rep = sub.add_parser("report")
    rep.add_argument("inputs", nargs="+")
    rep.add_argument("--out", required=True)
    rep.add_argument("--model", help="the stat model's JSON (default: run build/bin/balance-report)")
    al = sub.add_parser("all")
    run_args(al)
    al.add_argument("--out", required=True)
    al.add_argument("--model")
    a = p.parse_args()
    if a.cmd == "run":
        return cmd_run(a)
    if a.cmd == "merge":
        return cmd_merge(a)
    if a.cmd == "report":
        return cmd_report(a)
    runs = os.path.join(a.out, "campaigns")
    code = cmd_run(argparse.Namespace(**{**vars(a), "out": runs}))
    cmd_report(argparse.Namespace(inputs=[runs], out=a.out, model=a.model))
    return code


if __name__ == "__main__":
    sys.exit(main())
