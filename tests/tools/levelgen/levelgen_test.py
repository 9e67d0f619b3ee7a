"""Level generator tests: description errors, unit instances, finish placement, the list, --check."""
import contextlib
import io
import json
import math
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.environ.get("LEVELGEN_DIR", os.path.join(REPO, "tools", "levelgen")))
CONTENT = os.environ.get("LEVELGEN_CONTENT", os.path.join(REPO, "content"))

import levelgen  # noqa: E402

GOOD = "length 3\nsquad 0 0.8 -0.6 0.2 0.6 0.2\n"

# (name, description text, expected error text); the file is always Level_007.txt.
BAD_DESCRIPTIONS = [
    ("UnknownStatement", "length 3\nsquad 0 1\ntree 1 2\n", "Level_007.txt:3: unknown statement 'tree'"),
    ("TooFewNumbers", GOOD + "wall 0 5 1\n", "Level_007.txt:3: wall needs 4 to 6 numbers, got 3"),
    ("TooManyNumbers", GOOD + "circle 0 5 1 2\n", "Level_007.txt:3: circle needs 3 numbers, got 4"),
    ("NotANumber", GOOD + "\n# a comment\nrect 0 x1 1 1\n", "Level_007.txt:5: rect: 'x1' is not a number"),
    ("NotFinite", GOOD + "circle 0 nan 1\n", "Level_007.txt:3: circle: 'nan' is not a finite number"),
    ("LengthMissing", "squad 0 1\n", "Level_007.txt: length is missing"),
    ("SquadMissing", "length 2\n", "Level_007.txt: squad is missing"),
    ("LengthTwice", "length 2\nsquad 0 1\nlength 3\n", "Level_007.txt:3: length given twice (first at line 1)"),
    ("LengthZero", "length 0\nsquad 0 1\n", "Level_007.txt:1: length 0 is outside 1 .. 12"),
    ("LengthNotWhole", "length 2.5\nsquad 0 1\n", "Level_007.txt:1: length needs one whole number"),
    ("ScaleTooSmall", GOOD + "scale 0.3\n", "Level_007.txt:3: scale 0.3 is outside 0.5 .. 1"),
    ("BadColour", GOOD + "ground green\n", "Level_007.txt:3: ground needs a colour #RRGGBB"),
    ("SquadOddNumbers", "length 2\nsquad 0 1 2\n", "Level_007.txt:2: squad needs x z pairs"),
    ("UnitOffGrass", "length 2\nsquad 0 1 2.3 1\n", "Level_007.txt:2: squad unit at (2.3, 1) is off the grass"),
    ("UnitOffNarrowGrass", "length 2\nscale 0.6\nsquad 0 1 1.5 1\n", "Level_007.txt:3: squad unit at (1.5, 1) is off the grass"),
    ("LakeTwoPoints", GOOD + "lake 0 5 1 5\n", "Level_007.txt:3: lake needs 6 or more numbers, got 4"),
    ("LakeOddNumbers", GOOD + "lake 0 5 1 5 1 6 0\n", "Level_007.txt:3: lake needs x z pairs"),
    ("LakeCrossesItself", GOOD + "lake -1 5 1 7 1 5 -1 7\n", "Level_007.txt:3: lake outline crosses itself"),
    ("LakeFlat", GOOD + "lake -1 5 0 5 1 5\n", "Level_007.txt:3: lake outline encloses (almost) no area"),
    ("LineOddPoints", GOOD + "line 0.8 0 2 1\n", "Level_007.txt:3: line needs 5 or more numbers, got 4"),
    ("WallOnSquad", GOOD + "wall 0 0.5 1 1\n", "Level_007.txt:3: wall covers the squad unit at (0, 0.8)"),
    ("OutsideField", GOOD + "circle 0 40 1\n", "Level_007.txt:3: circle point (0, 40) is outside the field"),
    ("ZeroSize", GOOD + "pad 0 5 0 1\n", "Level_007.txt:3: pad width and length must be above 0"),
    ("DitchAtFinish", GOOD + "ditch 0 15 5 1.2\n", "Level_007.txt:3: ditch reaches the finish"),
    ("BridgeShortOfTheDitch", GOOD + "ditch 0 6 7 1.2\nbridge 0 6 2 1.6\n",
     "Level_007.txt:4: bridge over the ditch of line 3 must run along z and reach 0.5 past it on both sides"),
    ("BridgeTurnedOverTheDitch", GOOD + "ditch 0 6 7 1.2\nbridge 0 6 2 2.4 10\n",
     "Level_007.txt:4: bridge over the ditch of line 3 must run along z and reach 0.5 past it on both sides"),
    ("NoteWithComma", GOOD + "note one, two\n", "Level_007.txt:3: note: commas and quotes are not allowed"),
    ("LatchTooLong", GOOD + "latch 0 5 9\n", "Level_007.txt:3: latch length 9 is outside 1 .. 8"),
    ("DoorTooManyNumbers", GOOD + "door 0 5 3 4\n", "Level_007.txt:3: door needs 2 to 3 numbers, got 4"),
    ("MowerWithoutRoute", GOOD + "mower 0 5 switch 1 5\n", "Level_007.txt:3: mower needs a route"),
    ("MowerUnknownOption", GOOD + "mower 0 5 fast route 0 8\n", "Level_007.txt:3: mower: unknown option 'fast'"),
    ("MowerStandsStill", GOOD + "mower 0 5 route 0 5\n", "Level_007.txt:3: mower route does not leave its place"),
    ("VentsTooClose", GOOD + "vents 0 5 0 6\n", "Level_007.txt:3: vents ends must be at least 1.5 apart"),
    ("SpikesOneTime", GOOD + "spikes 0 5 2\n", "Level_007.txt:3: spikes needs both UP and DOWN, or neither"),
    ("PropOffTheField", GOOD + "crate 5 5\n", "Level_007.txt:3: crate point (5, 5) is outside the field"),
    ("GuardTooFew", GOOD + "guard 0 8\n", "Level_007.txt:3: guard needs X Z FACING, got 2 values"),
    ("GuardUnknownOption", GOOD + "guard 0 8 180 sleepy\n", "Level_007.txt:3: guard: unknown option 'sleepy'"),
    ("GuardRouteOdd", GOOD + "guard 0 8 0 route 1 8 2\n", "Level_007.txt:3: guard: route needs x z pairs"),
    ("GuardStayWithRoute", GOOD + "guard 0 8 0 stay route 1 8\n",
     "Level_007.txt:3: guard: a guard that stays has no patrol route"),
    ("GunmanBonus", GOOD + "gunman 0 8 0 bonus\n", "Level_007.txt:3: gunman: only a guard can be a bonus guard"),
    ("GuardSightTooFar", GOOD + "guard 0 8 0 sight 12 40\n",
     "Level_007.txt:3: guard: sight 12 40 is outside reach 0.5 .. 8, angle 5 .. 180"),
    ("GuardNearSquad", GOOD + "guard 1 2 0\n", "Level_007.txt:3: guard stands within 3 of the squad unit at (0, 0.8)"),
    ("GuardRouteOffGrass", GOOD + "gunman 0 8 0 route 2.3 8\n", "Level_007.txt:3: gunman point (2.3, 8) is off the grass"),
    ("GuardInWall", GOOD + "wall 0 8 1 1\nguard 0 8 0\n", "Level_007.txt:4: guard point (0, 8) is inside the wall of line 3"),
    ("RuneOfNoKind", GOOD + "rune 0 5\n",
     "Level_007.txt:3: rune needs a kind first, one of: addbaby, bomb, coin, freeze, giant, invisible, mower, shock, skiing, speed"),
    ("RuneNumbers", GOOD + "rune coin 0\n", "Level_007.txt:3: rune needs 2 numbers, got 1"),
    ("JumpPadNumbers", GOOD + "jumppad 0 5 0\n", "Level_007.txt:3: jumppad needs 4 numbers, got 3"),
    ("LandingOffGrass", GOOD + "jumppad 0 5 0 40\n", "Level_007.txt:3: jumppad point (0, 40) is off the grass"),
    ("CageTooFull", GOOD + "cage 0 6 5\n", "Level_007.txt:3: cage holds 1 .. 4 units, got 5"),
]


def parse(text, name="Level_007.txt"):
    return levelgen.parse_description(text, os.path.join("src", name))


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def unit_template():
    with open(os.path.join(CONTENT, "Characters", "Baby.json"), encoding="utf-8") as f:
        return json.load(f)


class DescriptionErrors(unittest.TestCase):
    def test_bad_descriptions_name_file_and_line(self):
        for name, text, expected in BAD_DESCRIPTIONS:
            with self.subTest(name):
                with self.assertRaises(levelgen.DescriptionError) as cm:
                    parse(text)
                self.assertEqual(str(cm.exception), expected)

    def test_comments_colours_and_defaults(self):
        d = parse("length 2   # two sections\nground #12ab9F  # dark\nsquad 0 1\n# only a comment\n")
        self.assertEqual((d.length, d.ground, d.scale, d.squad), (2, "#12AB9F", 1.0, [(0.0, 1.0)]))

    def test_folder_numbering_and_names(self):
        with tempfile.TemporaryDirectory() as src:
            for n in ("Level_001.txt", "Level_003.txt"):
                with open(os.path.join(src, n), "w") as f:
                    f.write(GOOD)
            with self.assertRaisesRegex(levelgen.DescriptionError, r"^Level_003\.txt: level numbers must run"):
                levelgen.read_descriptions(src)
            os.rename(os.path.join(src, "Level_003.txt"), os.path.join(src, "level3.txt"))
            with self.assertRaisesRegex(levelgen.DescriptionError, r"^level3\.txt: a level description is named"):
                levelgen.read_descriptions(src)


class BuiltProps(unittest.TestCase):
    def test_props_are_template_instances_with_the_statements_values(self):
        d = parse(GOOD + "latch -1.5 6 4.8\ndoor 0 11 2\nmower 2 8 switch 0.6 9 route 2 12\nvents 0 6 1 10\n")
        kids = {c["name"]: c for c in levelgen.build_level(d)["root"]["children"]}
        latch = kids["Latch0"]
        self.assertEqual(latch["template"], "Props/Latch")
        self.assertEqual(latch["transform"]["position"], [-1.5, 0.3, 6])  # the head, at the pin's height
        self.assertEqual(latch["transform"]["rotation"], [0, 90, 0])      # the pin runs toward +x
        self.assertEqual(latch["overrides"]["Pin"]["components"]["BoxCollider"]["size"][2], 4.8)
        self.assertEqual(kids["Door0"]["components"]["Door"]["time_period"], 2)
        mower = kids["Mower0"]
        fields = mower["components"]["GrassMachine"]
        self.assertEqual((fields["points"], fields["Type"], fields["usingTriger"]), ([[0, 0, 4]], "Once", True))
        # The switch lies in the machine's frame, which faces its first route point (+z here): the
        # world offset (-1.4, 1) stays (-1.4, 1).
        sw = mower["overrides"]["Switch"]["transform"]["position"]
        self.assertAlmostEqual(sw[0], -1.4, places=4)
        self.assertAlmostEqual(sw[2], 1.0, places=4)
        self.assertEqual(kids["Vents0"]["overrides"]["B"]["transform"]["position"], [1, 0, 4])


class BuiltLevel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desc = parse("length 3\nsquad 0 0.8 -0.6 0.2 0.6 0.2\nwall 0 8 0.4 7\nline 0.8 0 2 1 4 0 6\n", "Level_004.txt")
        cls.level = levelgen.build_level(cls.desc)
        cls.root = cls.level["root"]

    def test_units_are_instances_of_the_unit_template(self):
        units = [c for c in self.root["children"] if "template" in c]
        self.assertEqual([u["name"] for u in units], ["Baby0", "Baby1", "Baby2"])  # leader first
        # Only the name and the place: the unit itself (and its references) comes from the template.
        for u, (x, z) in zip(units, self.desc.squad):
            self.assertEqual(u, {"name": u["name"], "template": "Characters/Baby", "transform": {"position": [x, 0, z]}})
        unit = unit_template()
        self.assertEqual(unit["kind"], "template")
        self.assertIn("Baby", [k["type"] for k in unit["root"]["components"]])

    def test_start_cut_covers_the_squad(self):
        cut = next(c for c in self.root["children"] if c["name"] == "StartCarve")
        cx, _, cz = cut["transform"]["position"]
        radius = cut["transform"]["scale"][0] * 0.5  # a cut marker's radius is half its scale x
        for x, z in self.desc.squad:
            self.assertLessEqual(math.hypot(x - cx, z - cz) + 0.5, radius + 1e-6)

    def test_finish_trigger_and_ground_match_the_vehicle(self):
        # The Field puts the vehicle 2 before the far end of the last section; its boarding point
        # and finish point are children of the vehicle template.
        with open(os.path.join(CONTENT, "Finishes", "Ship.json"), encoding="utf-8") as f:
            ship = json.load(f)["root"]
        local = {c["name"]: c.get("transform", {}).get("position", [0, 0, 0]) for c in ship["children"]}
        ship_z = 6.4 * self.desc.length - 2
        grass_end = 6.4 * self.desc.length - 3.2
        by_name = {c["name"]: c for c in self.root["children"]}
        ground = by_name["FinishGround"]
        size = next(k for k in ground["components"] if k["type"] == "BoxCollider")["size"]
        gz = ground["transform"]["position"][2]
        self.assertIn("NavElement", [k["type"] for k in ground["components"]])
        for point in ("Inside", "FinishPos"):
            z = ship_z + local[point][2]
            self.assertLess(abs(z - gz), size[2] * 0.5 - 0.5, point + " is not on the finish ground")
        self.assertLessEqual(gz - size[2] * 0.5, grass_end, "a gap between the grass and the finish ground")
        trigger = by_name["WinTrigger"]
        tz = trigger["transform"]["position"][2]
        self.assertTrue(grass_end <= tz < ship_z + local["FinishPos"][2])
        self.assertTrue(next(k for k in trigger["components"] if k["type"] == "BoxCollider")["isTrigger"])

    def test_walls_block_on_the_games_block_layer(self):
        with open(os.path.join(REPO, "framework", "core", "layers.h"), encoding="utf-8") as f:
            m = re.search(r"static constexpr int Block = (\d+);", f.read())
        self.assertIsNotNone(m)
        wall = next(c for c in self.root["children"] if c["name"] == "Wall0")
        self.assertEqual(wall["layer"], int(m.group(1)))
        types = {k["type"]: k for k in wall["components"]}
        self.assertFalse(types["BoxCollider"].get("isTrigger", False))
        self.assertEqual((types["NavMeshModifier"]["overrideArea"], types["NavMeshModifier"]["area"]), (True, 1))
        self.assertEqual(wall["transform"]["scale"], [0.4, 0.8, 7])
        self.assertEqual(wall["transform"]["position"], [0, 0.4, 8])

    def test_cut_line_markers_in_order(self):
        line = next(c for c in self.root["children"] if c["name"] == "Line0")
        self.assertEqual([m["transform"]["position"] for m in line["children"]], [[0, 0, 2], [1, 0, 4], [0, 0, 6]])
        self.assertEqual(line["components"], [{"type": "CarvePoly", "width": 0.8}])


class Guards(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desc = parse(GOOD + "guard 1 8 200 stay left hat card sight 2.5 50\n"
                         "gunman -1 12 90 route 1 12 1 14 alarm -1 14\n", "Level_005.txt")
        cls.by_name = {c["name"]: c for c in levelgen.build_level(cls.desc)["root"]["children"]}

    def test_guards_are_instances_with_their_options(self):
        g = self.by_name["Guard0"]
        self.assertEqual(g["template"], "Enemies/RedMan")
        self.assertEqual(g["transform"], {"position": [1, 0, 8], "rotation": [0, 200, 0]})
        self.assertEqual(g["components"], {"RedMan": {"stayMan": True, "startRotateLeft": True, "health": 2}})
        self.assertEqual(g["overrides"]["View"], {"components": {"ArcView": {"radius": 2.5, "angle": 50}}})
        self.assertEqual(g["overrides"]["Card"], {"active": True})
        self.assertNotIn("PatrolPath", g["overrides"])
        gun = self.by_name["Gunman0"]
        self.assertEqual(gun["template"], "Enemies/GunRedMan")
        self.assertNotIn("components", gun)
        # Routes are offsets from the gunman's own place.
        self.assertEqual(gun["overrides"]["PatrolPath"]["components"]["GamePath"]["editor_points"], [[2, 0, 0], [2, 0, 2]])
        self.assertEqual(gun["overrides"]["QuickPath"]["components"]["GamePath"]["editor_points"], [[0, 0, 2]])

    def test_guards_walk_on_their_own_cuts(self):
        clearing = self.by_name["Guard0Clearing"]
        self.assertEqual(clearing["components"], [{"type": "CircleCarve"}])
        self.assertEqual(clearing["transform"]["position"], [1, 0, 8])
        self.assertNotIn("Guard0Route", self.by_name, "a stay man has no lane")
        lane = self.by_name["Gunman0Route"]
        self.assertEqual([m["transform"]["position"] for m in lane["children"]],
                         [[-1, 0, 12], [1, 0, 12], [1, 0, 14], [-1, 0, 12]], "the loop back to its place")
        self.assertEqual(lane["components"], [{"type": "CarvePoly", "width": 1}])
        self.assertIn("Gunman0Alarm", self.by_name)
class Pieces(unittest.TestCase):
    def test_runes_and_pads_are_template_instances_in_their_clearings(self):
        level = levelgen.build_level(parse(GOOD + "rune speed 1 5\njumppad 0 7 -1 11\n"))
        by_name = {c["name"]: c for c in level["root"]["children"]}
        self.assertEqual(by_name["Rune0"]["template"], "Runes/Speed")
        self.assertEqual(by_name["Rune0"]["transform"]["position"], [1, 0, 5])
        self.assertEqual(by_name["Rune0Clearing"]["transform"]["position"], [1, 0, 5])
        pad = by_name["JumpPad0"]
        self.assertEqual(pad["template"], "SquadProps/JumpPad")
        # The landing point is an offset from the pad (the template's Landing child is moved).
        self.assertEqual(pad["overrides"]["Landing"]["transform"]["position"], [-1, 0, 4])
        self.assertEqual(by_name["JumpPad0LandingClearing"]["transform"]["position"], [-1, 0, 11])
        cage = levelgen.build_level(parse(GOOD + "cage 0 7 2\n"))["root"]["children"]
        cage = {c["name"]: c for c in cage}["Cage0"]
        self.assertEqual(cage["overrides"], {"White2": {"active": False}, "White3": {"active": False}})
        for template in ("Runes/Speed", "SquadProps/JumpPad", "SquadProps/Cage"):
            self.assertTrue(os.path.exists(os.path.join(CONTENT, template + ".json")), template)

    def test_every_rune_kind_names_a_packaged_template(self):
        for kind, template in levelgen.RUNE_KINDS.items():
            with self.subTest(kind):
                self.assertTrue(os.path.exists(os.path.join(CONTENT, template + ".json")), template)


class Ditches(unittest.TestCase):
    def test_banks_open_only_under_a_spanning_bridge(self):
        desc = parse(GOOD + "ditch 0 6 7 1.2\nbridge 1 6 2 2.4\nbridge -2 9 1 1\n")
        root = levelgen.build_level(desc)["root"]
        ditch = next(c for c in root["children"] if c["name"] == "Ditch0")
        banks = [c for c in ditch["children"] if c["name"].startswith("Bank")]
        spans = [(b["transform"]["position"][0] - b["transform"]["scale"][0] / 2,
                  b["transform"]["position"][0] + b["transform"]["scale"][0] / 2) for b in banks]
        self.assertEqual([(round(a, 4), round(b, 4)) for a, b in spans], [(-3.5, 0.0), (2.0, 3.5)])
        for b in banks:  # solid for the squad's bodies, left to the volume for the navigation
            types = {k["type"]: k for k in b["components"]}
            self.assertEqual(types["NavMeshModifier"], {"type": "NavMeshModifier", "ignoreFromBuild": True})
            self.assertGreater(b["transform"]["position"][1] + b["transform"]["scale"][1] / 2, 0.1)
        volume = next(k for k in ditch["components"] if k["type"] == "NavMeshModifierVolume")
        self.assertEqual((volume["size"][0], volume["size"][2], volume["area"]), (7, 1.2, 1))
        top = volume["center"][1] + volume["size"][1] / 2
        bridge = next(c for c in root["children"] if c["name"] == "Bridge0")
        deck = bridge["transform"]["position"][1] + bridge["transform"]["scale"][1] / 2
        self.assertLess(top, deck - 0.03)  # the deck stays above the volume
        self.assertGreater(top, 0.02)      # the ground does not


class Files(unittest.TestCase):
    def make_tree(self, tmp):
        content = os.path.join(tmp, "content")
        os.makedirs(os.path.join(content, "Characters"))
        os.makedirs(os.path.join(content, "Levels", "src"))
        shutil.copy(os.path.join(CONTENT, "Characters", "Baby.json"), os.path.join(content, "Characters"))
        for i, note in ((1, "first"), (2, "")):
            with open(os.path.join(content, "Levels", "src", f"Level_{i:03d}.txt"), "w") as f:
                f.write((f"note {note}\n" if note else "") + GOOD)
        return content

    def run_main(self, *args):
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            rc = levelgen.main(list(args))
        return rc, err.getvalue()

    def test_list_and_check_mode(self):
        with tempfile.TemporaryDirectory() as tmp:
            content = self.make_tree(tmp)
            levels = os.path.join(content, "Levels")
            with open(os.path.join(levels, "Level_005.json"), "w") as f:
                f.write("{}")  # left from an older list
            self.assertEqual(self.run_main("--content", content, "--check")[0], 1)
            self.assertEqual(self.run_main("--content", content)[0], 0)
            self.assertFalse(os.path.exists(os.path.join(levels, "Level_005.json")))
            self.assertEqual(read(os.path.join(levels, "LevelsList.csv")), "Level,Note\nLevel_001,first\nLevel_002,\n")
            first = read(os.path.join(levels, "Level_001.json"))
            self.assertEqual(self.run_main("--content", content, "--check"), (0, ""))
            self.assertEqual(self.run_main("--content", content)[0], 0)
            self.assertEqual(read(os.path.join(levels, "Level_001.json")), first)  # same bytes again

            with open(os.path.join(levels, "Level_002.json"), "a") as f:
                f.write(" ")
            with open(os.path.join(levels, "Level_009.json"), "w") as f:
                f.write("{}")
            rc, err = self.run_main("--content", content, "--check")
            self.assertEqual(rc, 1)
            self.assertIn("Level_002.json: differs", err)
            self.assertIn("Level_009.json: no description makes it (stale)", err)
            self.assertNotIn("Level_001.json", err)

    def test_bad_description_fails_with_its_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            content = self.make_tree(tmp)
            with open(os.path.join(content, "Levels", "src", "Level_002.txt"), "a") as f:
                f.write("lake 0 5\n")
            rc, err = self.run_main("--content", content)
            self.assertEqual(rc, 2)
            self.assertIn("Level_002.txt:3: lake needs 6 or more numbers, got 2", err)
            self.assertFalse(os.path.exists(os.path.join(content, "Levels", "LevelsList.csv")))  # nothing written


if __name__ == "__main__":
    unittest.main()
