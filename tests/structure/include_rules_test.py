"""The include rule checker over small scratch trees: each case is one include line in one file."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import include_rules  # noqa: E402

# Files every scratch tree holds, so that includes can resolve to them.
TREE = [
    "platform/core/object.h", "platform/physics/layers.h", "framework/core/layers.h",
    "framework/profile/local.h", "level/control/level.h", "squad/units/baby.h",
    "enemies/red_man.h", "meta/shop/shop_manager.h", "app/app.h", "tools/playbot/playbot.h",
    "tests/support/scratch_storage.h",
]

# (name, including file, include line, crosses a rule)
CASES = [
    ("PlatformOwnHeader", "platform/core/a.cpp", '#include "platform/physics/layers.h"', False),
    ("PlatformSystemHeader", "platform/core/a.cpp", "#include <memory>", False),
    ("PlatformFramework", "platform/core/a.cpp", '#include "framework/core/layers.h"', True),
    ("PlatformGameRelative", "platform/core/a.cpp", '#include "../../squad/units/baby.h"', True),
    ("PlatformGameAngled", "platform/physics/a.h", "#include <level/control/level.h>", True),
    ("PlatformSpacedDirective", "platform/core/a.h", '  #  include "meta/shop/shop_manager.h"', True),
    ("PlatformTests", "platform/core/a.cpp", '#include "tests/support/scratch_storage.h"', True),
    ("PlatformCommentedOut", "platform/core/a.cpp", '// #include "squad/units/baby.h"', False),
    ("FrameworkPlatform", "framework/profile/a.cpp", '#include "platform/core/object.h"', False),
    ("FrameworkBeside", "framework/profile/a.cpp", '#include "local.h"', False),
    ("FrameworkSquad", "framework/profile/a.cpp", '#include "squad/units/baby.h"', True),
    ("FrameworkLevelNotWrittenYet", "framework/core/a.h", '#include "level/control/missing.h"', True),
    ("FrameworkApp", "framework/core/a.h", '#include "app/app.h"', True),
    ("GameEachOther", "squad/units/a.cpp", '#include "level/control/level.h"', False),
    ("GameMetaEnemies", "meta/shop/a.cpp", '#include "enemies/red_man.h"', False),
    ("GameFramework", "enemies/a.cpp", '#include "framework/core/layers.h"', False),
    ("GameApp", "level/control/a.cpp", '#include "app/app.h"', True),
    ("GameTools", "squad/a.h", '#include "tools/playbot/playbot.h"', True),
    ("AppAnything", "app/a.cpp", '#include "squad/units/baby.h"', False),
    ("ToolsAnything", "tools/playbot/a.cpp", '#include "app/app.h"', False),
]


class IncludeRules(unittest.TestCase):
    def test_cases(self):
        for name, includer, line, crosses in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for rel in TREE + [includer]:
                    path = os.path.join(root, rel)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w") as f:
                        f.write("#pragma once\n")
                with open(os.path.join(root, includer), "a") as f:
                    f.write("#include <vector>\n" + line + "\n")
                found = include_rules.crossings(root)
                if crosses:
                    self.assertEqual(len(found), 1, found)
                    self.assertEqual(found[0][:2], (includer, 3))
                else:
                    self.assertEqual(found, [])

    def test_report_names_file_line_and_target_and_fails(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "framework", "profile"))
            os.makedirs(os.path.join(root, "squad", "skins"))
            open(os.path.join(root, "squad", "skins", "skin_data.h"), "w").close()
            with open(os.path.join(root, "framework", "profile", "profile.cpp"), "w") as f:
                f.write('#include "squad/skins/skin_data.h"\n')
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                rc = include_rules.main(["--root", root])
            self.assertEqual(rc, 1)
            self.assertIn("framework/profile/profile.cpp:1: framework/ may not include squad/skins/skin_data.h",
                          out.getvalue())


if __name__ == "__main__":
    unittest.main()
