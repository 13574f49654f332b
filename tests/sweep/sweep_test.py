#!/usr/bin/python3
"""The balance sweep tool (tools/balance-report/sweep.py): how it merges campaign files, how
it reads the targets off them, and one real two-seed sweep of the game's bot.

Run by CTest with the game and the stat model from the build:
  sweep_test.py GAME MODEL
"""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "balance-report"))
import sweep  # noqa: E402

GAME = MODEL = None


def battle(stage, result="win", time=60.0, deaths=0, gold=(0, 100), level=1):
    return {"stage": stage, "result": result, "gameTime": time, "deaths": deaths, "revives": 0,
            "goldBefore": gold[0], "goldAfter": gold[1],
            "upgrades": {"atk": level, "atkSpeed": level, "crit": level, "hp": level}, "dodges": 0,
            "bossSkills": []}


def campaign(seed, results, last=None, cpu=5.0, time=60.0):
    """A campaign from a result string per stage, stage 1 first: "W" won at once, "LW" lost
    then won, "LLL" three losses (the campaign stops there)."""
    stages, highest = [], 0
    for n, tries in enumerate(results, start=1):
        for r in tries:
            stages.append(battle(n, "win" if r == "W" else "loss", time))
            if r == "W":
                highest = n
    return {"seed": seed, "stages": stages, "highestStage": highest, "stageFrom": 1,
            "stageTo": last or len(results), "wallSeconds": cpu * 1.5, "cpuSeconds": cpu}


def target(campaigns, start):
    """The one target whose name starts with `start`, as (met, figures)."""
    found = [(ok, fig) for name, ok, fig in sweep.targets(sweep.Sweep(campaigns)) if name.startswith(start)]
    assert len(found) == 1, f"no single target named {start!r}"
    return found[0]


class MergeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, data):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(data, f)
        return path

    def test_folders_files_and_merged_files_come_together_one_campaign_per_seed(self):
        # Two job-array tasks wrote folders; a third task's merged file and a lone file join
        # them. Seed 2 ran twice (a task run again): the later input is the one kept.
        self.write("task-a/campaign-1.json", campaign(1, ["W"]))
        self.write("task-a/campaign-2.json", campaign(2, ["LLL"]))
        self.write("task-a/notes.json", {"not": "a campaign"})  # not picked up from a folder
        self.write("task-b/campaign-10.json", campaign(10, ["W", "W"]))
        merged = self.write("c/merged.json", {"campaigns": [campaign(3, ["LW"]), campaign(4, ["W"])]})
        again = self.write("rerun/campaign-2.json", campaign(2, ["W"]))
        out = os.path.join(self.root, "all.json")
        with contextlib.redirect_stdout(io.StringIO()):
            sweep.cmd_merge(sweep.argparse.Namespace(
                inputs=[os.path.join(self.root, "task-a"), os.path.join(self.root, "task-b"), merged, again], out=out))
        with open(out) as f:
            got = json.load(f)["campaigns"]
        self.assertEqual([c["seed"] for c in got], [1, 2, 3, 4, 10])
        self.assertEqual(got[1]["highestStage"], 1)  # the rerun of seed 2, not its three losses
        # A merged file merges again into the same set.
        self.assertEqual([c["seed"] for c in sweep.load_campaigns([out])], [1, 2, 3, 4, 10])

    def test_a_file_that_is_not_a_campaign_is_refused_by_name(self):
        bad = self.write("x/other.json", {"stages": []})
        with self.assertRaises(SystemExit) as e:
            sweep.load_campaigns([bad])
        self.assertIn("other.json is not a campaign report", str(e.exception))

    def test_ranges(self):
        self.assertEqual(sweep.parse_range("3"), (3, 3))
        self.assertEqual(sweep.parse_range("1-20"), (1, 20))
        for bad in ("20-1", "1-", "a", "-3"):
            with self.assertRaises(sweep.argparse.ArgumentTypeError, msg=bad):
                sweep.parse_range(bad)


class TargetTest(unittest.TestCase):
    def test_clearing_every_stage(self):
        cases = [
            # (campaign results per seed, met, words of the figure)
            ([["W", "W", "LLW"], ["W", "LW", "W"]], True, "2/2 seeds reach 3; most tries on a stage 3"),
            ([["W", "W", "LLLW"], ["W", "W", "W"]], False, "2/2 seeds reach 3; most tries on a stage 4"),
            ([["W", "W", "LLL"], ["W", "W", "W"]], False, "1/2 seeds reach 3"),
        ]
        for results, met, words in cases:
            with self.subTest(results=results):
                ok, fig = target([campaign(s, r) for s, r in enumerate(results)], "every seed clears stage 3")
                self.assertEqual(ok, met)
                self.assertIn(words, fig)

    def test_first_try_rates_count_each_seeds_first_battle_only(self):
        # Stage 6: lost once by seed 0 then won; five more seeds win at once. Counting every
        # battle would give 6/7 and count the retry; the first try is 5 of 6.
        rows = [["W"] * 5 + ["LW"]] + [["W"] * 6 for _ in range(5)]
        sw = sweep.Sweep([campaign(s, r) for s, r in enumerate(rows)])
        self.assertAlmostEqual(sw.first_rate(6), 5 / 6)
        self.assertEqual(sw.tries[6], [2, 1, 1, 1, 1, 1])

    def test_first_try_band(self):
        # Stage 4 may be won by everyone (the cap starts at stage 5); stages 5 and 6 may not.
        all_won = [campaign(s, ["W"] * 6) for s in range(3)]
        ok, fig = target(all_won, "none above 98 %")
        self.assertFalse(ok)
        self.assertIn("[5, 6]", fig)
        one_loss_each = [campaign(0, ["W"] * 4 + ["LW", "LW"])] + all_won[1:]
        ok, fig = target(one_loss_each, "none above 98 %")
        self.assertTrue(ok, fig)
        ok, fig = target(one_loss_each, "no stage below 60 %")
        self.assertTrue(ok, fig)  # 2 of 3 is 67 %
        lost_by_two = [campaign(s, ["W"] * 4 + ["LW"]) for s in range(2)] + all_won[2:]
        ok, fig = target(lost_by_two, "no stage below 60 %")
        self.assertFalse(ok)
        self.assertIn("[5]", fig)

    def test_bosses_against_their_neighbours(self):
        # Five seeds over stages 1-11; stage 10 is the boss, 9 and 11 its neighbours.
        def sweep_of(lost9, lost10, lost11):
            rows = []
            for s in range(5):
                row = ["W"] * 11
                for stage, lost in ((9, lost9), (10, lost10), (11, lost11)):
                    if s < lost:
                        row[stage - 1] = "LW"
                rows.append(row)
            return [campaign(s, r) for s, r in enumerate(rows)]

        cases = [
            ((0, 1, 0), True, "10: 80 % (neighbours 100 / 100 %)"),
            ((1, 1, 0), False, "10: 80 % (neighbours 80 / 100 %)"),  # a tie is not harder
            ((0, 1, 1), False, "10: 80 % (neighbours 100 / 80 %)"),
            ((0, 3, 0), False, "10: 40 %"),                           # harder, but under 60 %
            ((1, 2, 1), True, "10: 60 % (neighbours 80 / 80 %)"),     # 60 % is enough
        ]
        for lost, met, words in cases:
            with self.subTest(lost=lost):
                ok, fig = target(sweep_of(*lost), "each boss stage")
                self.assertEqual(ok, met, fig)
                self.assertIn(words, fig)

    def test_the_last_boss_of_a_sweep_is_held_against_the_stage_before_it(self):
        # Stages 1-20 for five seeds: the boss on 20 has no stage 21 to be compared with; the
        # boss on 10 (lost by two seeds) meets the target in every case.
        def sweep_of(lost19, lost20):
            rows = [["W"] * 9 + (["LW"] if s < 2 else ["W"]) + ["W"] * 10 for s in range(5)]
            for s in range(5):
                if s < lost19:
                    rows[s][18] = "LW"
                if s < lost20:
                    rows[s][19] = "LW"
            return [campaign(s, r) for s, r in enumerate(rows)]

        cases = [
            ((1, 2), True, "20: 60 % (neighbour 80 %)"),
            ((1, 1), False, "20: 80 % (neighbour 80 %)"),  # a tie is not harder
            ((0, 0), False, "20: 100 % (neighbour 100 %)"),
        ]
        for lost, met, words in cases:
            with self.subTest(lost=lost):
                ok, fig = target(sweep_of(*lost), "each boss stage")
                self.assertEqual(ok, met, fig)
                self.assertIn(words, fig)
                self.assertIn("10: 60 % (neighbours 100 / 100 %)", fig)

    def test_retries_against_first_tries_and_what_twenty_seeds_show(self):
        # Four seeds, stages 1-10. Stage 5: seed 0 loses twice then wins (two retries, one
        # lost), seed 1 loses once; stage 6 is won by all; the boss is lost once, its retry won.
        rows = [["W"] * 4 + ["LLW", "W", "W", "W", "W", "LW"], ["W"] * 4 + ["LW"] + ["W"] * 5,
                ["W"] * 10, ["W"] * 10]
        figs = sweep.retry_figures(sweep.Sweep([campaign(s, r) for s, r in enumerate(rows)]))
        self.assertEqual(figs[0], "regular stages from 5: first tries lost 10.0 % (2 of 20), "
                                  "retries lost 33.3 % (1 of 3)")
        self.assertEqual(figs[1], "boss stages: first tries lost 25.0 % (1 of 4), retries lost 0.0 % (0 of 1)")
        # Stages 6-9 at 100 % show 100 % in every sweep; stage 5 at 50 % almost never (0.5^20).
        self.assertIn("shows on average 4.0 regular stages above 98 %", figs[2])
        # Below 60 % in a sweep of 20: stage 5 (50 %) in 75 % of sweeps, the boss (75 %) in 4 %.
        below = (1 - sweep.binomial_at_least(12, 20, 0.5)) + (1 - sweep.binomial_at_least(12, 20, 0.75))
        self.assertIn(f"and {below:.1f} stages below 60 %", figs[2])
        self.assertAlmostEqual(below, 0.75 + 0.04, delta=0.01)

    def test_battle_time_bands(self):
        # Stages 1-12: bands 5-10 and 11-12; stage 1-4 times are not looked at.
        def with_times(times):
            c = campaign(0, ["W"] * 12)
            for b in c["stages"]:
                b["gameTime"] = times(b["stage"])
            return [c]

        ok, fig = target(with_times(lambda n: 500 if n < 5 else 60), "median won battle")
        self.assertTrue(ok, fig)
        self.assertEqual(fig, "5-10: 60 s; 11-12: 60 s")
        ok, fig = target(with_times(lambda n: 95 if n >= 11 else 60), "median won battle")
        self.assertFalse(ok)
        self.assertIn("11-12: 95 s", fig)
        # Lost battles do not count: a long loss does not make a band look slow.
        c = campaign(0, ["W"] * 4 + ["LW"] * 8)
        for b in c["stages"]:
            b["gameTime"] = 300 if b["result"] == "loss" else 50
        ok, fig = target([c], "median won battle")
        self.assertTrue(ok, fig)

    def test_campaign_time_is_processor_time_of_full_campaigns(self):
        full = [campaign(s, ["W"] * 60, cpu=c) for s, c in enumerate((7.0, 19.5))]
        ok, fig = target(full, "a whole 60-stage campaign")
        self.assertTrue(ok, fig)
        self.assertIn("slowest 19.5 s", fig)
        # A campaign that stopped early is not a whole campaign, however slow it was.
        stopped = campaign(2, ["W"] * 30 + ["LLL"], last=60, cpu=40.0)
        ok, fig = target(full + [stopped], "a whole 60-stage campaign")
        self.assertTrue(ok, fig)
        ok, fig = target(full + [campaign(3, ["W"] * 60, cpu=21.0)], "a whole 60-stage campaign")
        self.assertFalse(ok)


class RealSweepTest(unittest.TestCase):
    """Two seeds of the real bot over three stages, merged and reported."""

    def test_run_then_report(self):
        with tempfile.TemporaryDirectory() as root:
            runs = os.path.join(root, "runs")
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                code = sweep.cmd_run(sweep.argparse.Namespace(
                    game=GAME, out=runs, seeds=(1, 2), stages=(1, 3), jobs=2, come_back_hours=2.7, nice=0))
            self.assertEqual(code, 0, err.getvalue())
            self.assertIn("2/2 campaigns", err.getvalue())  # the progress bar's last line
            self.assertEqual(sorted(os.listdir(runs)), ["campaign-1.json", "campaign-2.json"])
            for seed in (1, 2):
                with open(os.path.join(runs, f"campaign-{seed}.json")) as f:
                    c = json.load(f)
                self.assertEqual((c["seed"], c["stageFrom"], c["stageTo"]), (seed, 1, 3))
                self.assertGreater(c["cpuSeconds"], 0)
                self.assertEqual(c["stages"][0]["stage"], 1)
                self.assertTrue(all(b["result"] in ("win", "loss", "unfinished") for b in c["stages"]), c["stages"])
                self.assertEqual(c["hoursBetweenBattles"], 2.7)

            sweep.MODEL = MODEL
            doc = os.path.join(root, "doc")
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                sweep.cmd_report(sweep.argparse.Namespace(inputs=[runs], out=doc, model=None))
            self.assertIn("report:", out.getvalue())
            pngs = sorted(n for n in os.listdir(doc) if n.endswith(".png"))
            self.assertEqual(pngs, ["battle-time.png", "deaths.png", "gold.png", "upgrades.png", "win-rate.png"])
            for n in pngs:
                with open(os.path.join(doc, n), "rb") as f:
                    self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n", n)
            with open(os.path.join(doc, "report.md")) as f:
                md = f.read()
            self.assertIn("2 campaigns (seeds 1-2), stages 1-3", md)
            # The model's design line sits in the stage table beside the bot's level.
            row1 = next(line for line in md.splitlines() if line.startswith("| 1 |"))
            self.assertNotIn("nan", row1)


if __name__ == "__main__":
    GAME, MODEL = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
