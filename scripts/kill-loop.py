#!/usr/bin/env python3
"""Kill loop: the game plays headless (autoplay) on one save folder and is SIGKILLed at random
moments, N times. After each kill the database must pass SQLite's integrity check and hold a
record the game acknowledged (or the one it was committing when killed); the game is then
started again on the same folder.

Counts: lost commits (the file holds an older record than the last one the game reported
saved), backward steps (the completed-stage count went down from one check to the next),
damaged files, unreadable records. Prints the figures; exit 1 when any is not 0.
   scripts/kill-loop.py BIN KILLS WORKDIR [--min S] [--max S] [--seed N]
"""
import argparse, json, os, random, re, signal, sqlite3, subprocess, sys, time


def fnv(text: bytes) -> str:
    h = 1469598103934665603
    for c in text:
        h = ((h ^ c) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bin")
    ap.add_argument("kills", type=int)
    ap.add_argument("work")
    ap.add_argument("--min", type=float, default=0.2)
    ap.add_argument("--max", type=float, default=2.5)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    save = os.path.join(a.work, "save")
    os.makedirs(save, exist_ok=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    stats = dict(kills=0, exited=0, lost=0, backward=0, damaged=0, unreadable=0, in_flight=0, saves=0, checks=0)
    last_stage = 0
    reported = 0
    start = time.time()
    run = 0
    while stats["kills"] < a.kills:
        run += 1
        err_path = os.path.join(a.work, "run.log")
        with open(err_path, "wb") as err:
            p = subprocess.Popen([a.bin, "--autoplay", "--stages", "1-1000000000", "--seed", str(run), "--log-level", "debug",
                                  "--save-dir", save], stdout=subprocess.DEVNULL, stderr=err, env=env)
            try:
                p.wait(timeout=rng.uniform(a.min, a.max))
                stats["exited"] += 1
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
                p.wait()
                stats["kills"] += 1
        log = open(err_path, "rb").read().decode("utf-8", "replace")
        saving = re.findall(r"saving the player record ([0-9a-f]{16})", log)
        saved = re.findall(r"saved the player record ([0-9a-f]{16})", log)
        stats["saves"] += len(saved)
        db = os.path.join(save, "settings.db")
        if not os.path.exists(db):
            continue
        con = sqlite3.connect(db)
        try:
            ok = con.execute("PRAGMA integrity_check").fetchone()[0]
            row = con.execute("SELECT type, value FROM prefs WHERE key = 'data_user_key'").fetchone()
        except sqlite3.DatabaseError as e:
            ok, row = str(e), None
        con.close()
        stats["checks"] += 1
        if ok != "ok":
            stats["damaged"] += 1
            print(f"run {run}: integrity check says {ok}", file=sys.stderr)
            continue
        if row is None:
            if saved:
                stats["lost"] += 1
                print(f"run {run}: no record although {len(saved)} saves were acknowledged", file=sys.stderr)
            continue
        text = row[1] if isinstance(row[1], bytes) else str(row[1]).encode()
        digest = fnv(text)
        try:
            stage = json.loads(text)["levelCampaginComplete"]
        except Exception:
            stats["unreadable"] += 1
            continue
        if saved:
            # The last acknowledged record, or the one being committed after it when the kill came.
            after = saving[saving.index(saved[-1]) + 1:] if saved[-1] in saving else []
            if digest == saved[-1]:
                pass
            elif digest in after:
                stats["in_flight"] += 1
            else:
                stats["lost"] += 1
                print(f"run {run}: holds {digest}, last acknowledged {saved[-1]}", file=sys.stderr)
        if stage < last_stage:
            stats["backward"] += 1
            print(f"run {run}: completed stages went from {last_stage} to {stage}", file=sys.stderr)
        last_stage = stage
        if stats["kills"] % 50 == 0 and stats["kills"] and stats["kills"] != reported:
            reported = stats["kills"]
            print(f"... stage {stage}, {time.time() - start:.0f} s: " + ", ".join(f"{k} {v}" for k, v in stats.items()),
                  flush=True)
    stats["final_stage"] = last_stage
    stats["seconds"] = round(time.time() - start)
    print("kill loop: " + ", ".join(f"{k} {v}" for k, v in stats.items()))
    bad = stats["lost"] + stats["backward"] + stats["damaged"] + stats["unreadable"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
