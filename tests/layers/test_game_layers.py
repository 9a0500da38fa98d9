#!/usr/bin/env python3
"""The check that keeps game/'s folders in layers, on small trees built for each rule: it must
name every include against the order, at its file and line, and let the allowed ones through."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check_game_layers.py")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import check_game_layers as layers  # noqa: E402


def tree(test, files):
    """A temporary root holding game/ with the given {path under game/: text} files."""
    root = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, root)
    for path, text in files.items():
        full = os.path.join(root, "game", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class LayerRules(unittest.TestCase):
    def test_the_repository_keeps_its_layers(self):
        self.assertEqual(layers.check(ROOT), [])

    def test_allowed_includes_pass(self):
        root = tree(self, {
            "level/LevelController.cpp": '#include "game/level/LevelController.h"\n'
                                         '#include "game/session/Session.h"\n'
                                         '#include "game/vehicles/myScript.h"\n'
                                         '#include "engine/core/Time.h"\n',
            "bot/BotRun.cpp": '#include "game/frontend/SceneList.h"\n#include "game/anim/StickmanSkeleton.h"\n',
        })
        self.assertEqual(layers.check(root), [])

    def test_each_breach_is_named_at_its_file_and_line(self):
        cases = [
            # (file, its text, the file:line named, what the message must say)
            ("ads/Manager.cpp", '#include "engine/core/Time.h"\n#include "game/level/LevelController.h"\n',
             "game/ads/Manager.cpp:2", "game/level/ sits above game/ads/"),
            ("session/Session.h", '#pragma once\n#  include <game/frontend/menuMangaer.h>\n',
             "game/session/Session.h:2", "game/frontend/ sits above game/session/"),
            ("enemies/EnemyController.cpp", '#include "game/player/PlayerHealht.h"\n',
             "game/enemies/EnemyController.cpp:1", "game/player/ sits beside game/enemies/"),
            ("anim/Clips.cpp", '#include "game/audio/GameSounds.h"\n',
             "game/anim/Clips.cpp:1", "game/audio/ sits beside game/anim/"),
            ("weather/Rain.cpp", '#include "game/session/Session.h"\n',
             "game/weather/Rain.cpp:1", "game/weather/ is in no layer"),
            ("level/Timer.cpp", '#include "game/weather/Rain.h"\n',
             "game/level/Timer.cpp:1", "in no layer"),
            ("Loose.cpp", "int x;\n", "game/Loose.cpp:1", "folders only"),
        ]
        for path, text, where, says in cases:
            with self.subTest(path=path):
                problems = layers.check(tree(self, {path: text}))
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(where + ":"), problems[0])
                self.assertIn(says, problems[0])

    def test_the_command_fails_with_the_breaches_and_passes_without(self):
        bad = tree(self, {"player/Hud.cpp": '#include "game/bot/BotRun.h"\n'})
        run = subprocess.run([sys.executable, SCRIPT, bad], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("game/player/Hud.cpp:1: includes game/bot/BotRun.h", run.stdout)
        good = tree(self, {"player/Hud.cpp": '#include "game/ads/RUZ_AdsManager.h"\n'})
        run = subprocess.run([sys.executable, SCRIPT, good], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout)


if __name__ == "__main__":
    unittest.main()
