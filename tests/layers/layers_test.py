#!/usr/bin/env python3
"""The include-cycle check (scripts/include-cycles.py): on small folder trees, that it finds a
cycle through headers and sources alike and names the include lines, passes layered folders,
keeps allowed edges out and refuses a stale allowed edge; then the game's own folders."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
SCRIPT = os.path.join(SOURCE, "scripts", "include-cycles.py")


def run(*args):
    p = subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


class IncludeCycles(unittest.TestCase):
    def tree(self, files):
        """A game/ folder of the given {relative path: text} files."""
        top = tempfile.mkdtemp(prefix="ts_layers_")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", top]))
        root = os.path.join(top, "game")
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as fh:
                fh.write(text)
        return root

    def allow(self, root, text):
        path = os.path.join(os.path.dirname(root), "allow.txt")
        with open(path, "w") as fh:
            fh.write(text)
        return path

    def test_cases(self):
        layered = {
            "core/A.h": "#pragma once\n",
            "battle/B.h": '#include "game/core/A.h"\n',
            "hero/C.cpp": '#include "game/battle/B.h"\n#include "game/core/A.h"\n',
            "Wiring.cpp": '#include "game/hero/C.h"\n#include "game/battle/B.h"\n',  # top level: above all
            "battle/D.cpp": '#include "game/battle/B.h"\n#include "engine/x/Y.h"\n#include <game/hero/C.h>\n',
        }
        # A cycle of three through a source file deep in a folder.
        cyclic = dict(layered)
        cyclic["core/sub/E.cpp"] = '#include <vector>\n  #  include "game/hero/C.h"\n'
        cases = [
            ("layered folders", layered, None, 0, ["no include cycle"]),
            ("three-folder cycle", cyclic, None, 1,
             ["include cycle between battle, core, hero", "core -> hero: game/core/sub/E.cpp:2 includes game/hero/C.h"]),
            ("cycle cut by an allowed edge", cyclic, "core -> hero  # to be cut\n", 0, ["no include cycle"]),
            ("allowed edge elsewhere leaves the cycle", cyclic, "hero -> core\n", 1, ["include cycle between battle, core, hero"]),
            ("stale allowed edge", layered, "# note\ncore -> hero\n", 1, ["allow.txt:2: core -> hero is allowed but no longer exists"]),
        ]
        for name, files, allowed, code, texts in cases:
            with self.subTest(name):
                root = self.tree(files)
                args = [root] + (["--allow", self.allow(root, allowed)] if allowed else [])
                rc, out = run(*args)
                self.assertEqual(rc, code, out)
                for t in texts:
                    self.assertIn(t, out)

    def test_the_game_folders_form_layers_but_for_the_known_edges(self):
        rc, out = run(os.path.join(SOURCE, "game"), "--allow", os.path.join(HERE, "known-edges.txt"))
        self.assertEqual(rc, 0, out)


if __name__ == "__main__":
    unittest.main()
