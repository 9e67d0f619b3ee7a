#!/usr/bin/env python3
"""Level generator: compact level descriptions -> level templates and the level list.

    tools/levelgen/levelgen.py            write content/Levels/Level_NNN.json and LevelsList.csv
    tools/levelgen/levelgen.py --check    regenerate in memory; exit 1 naming every file that
                                          differs from the one on disk (or is missing / stale)
    options: --content DIR (default: the repository's content/), --src DIR (default
             DIR/Levels/src), --out DIR (default DIR/Levels)

Description format
------------------
One file per level in content/Levels/src/, named Level_NNN.txt (NNN = the level number, 001 up,
no gaps); the list holds the levels in number order. One statement per line; '#' at the start
of a line or after a blank starts a comment (a colour #RRGGBB is not one); blank lines are
ignored. Numbers are world units (x across the field: the grass covers -2.4 .. 2.4, but mown
blocks at its edge are walkable up to 0.8 beyond, so a wall or ditch meant to close the road
must reach x = +-3.3; z along it, the squad walks toward +z), angles are degrees about the
vertical axis.

    note   TEXT                  the list's "Note" column (optional)
    length N                     field sections of 6.4 along z, 1 .. 12 (required)
    scale  S                     ground width factor, 0.5 .. 1 (default 1); below 1 the
                                 generator also lays two hedges that narrow the walkable grass
    ground #RRGGBB               ground colour (default #4FB043)
    squad  X Z [X Z ...]         the squad's units, first one the leader (required, 1 .. 8)
    circle X Z R                 a placed circular cut of radius R
    rect   X Z W L [ANGLE]       a placed rectangular cut, W across, L along, turned by ANGLE
    line   WIDTH X Z X Z [...]   a cut line of WIDTH through two or more points
    wall   X Z W L [ANGLE] [H]   a blocking wall (default height 0.8)
    lake   X Z X Z X Z [...]     water inside the outline (three or more points, in order);
                                 its grass is cut and the squad swims across
    ditch  X Z W L               a strip nobody can walk on (a not-walkable navigation volume
                                 under the deck height, and low solid banks)
    bridge X Z W L [ANGLE]       a walkable deck 0.08 high (a navigation element); one over a
                                 ditch must run along z and reach 0.5 past it on both sides,
                                 and leaves a gap in its banks (2 wide lets a squad cross)
    pad    X Z W L               a walkable paved pad (a navigation element), grass cleared
    guard  X Z FACING [OPTIONS]  a red man (melee guard) at (X, Z) facing FACING degrees (0: toward
                                 the finish, 180: toward the squad's start)
    gunman X Z FACING [OPTIONS]  a gunman (shoots at any unit it sees), the same options
      options: stay (stands and sweeps instead of patrolling), left (the sweep turns left first),
               hat (wears a hat: survives one hit), card (carries a door card), bonus (red men
               only: a bonus-level guard that never attacks), sight R A (the sector's reach and
               opening in degrees), route X Z [X Z ...] (the patrol points after its own place,
               walked in a loop), alarm X Z [X Z ...] (the alarm route; default: the patrol route)
      A guard walks only on mown ground: the generator clears a circle of 1.2 round it and cuts a
      lane 1 wide along its routes (back to its place). It may not stand within 3 of a squad unit.
    rune   KIND X Z              a power-up pickup; KIND one of RUNE_KINDS below (a little
                                 clearing shows it standing in the grass)
    jumppad X Z TX TZ            a jump pad at (X, Z) that sends the squad over an arc to the
                                 landing point (TX, TZ) (both cleared)
    cage   X Z N                 a rescue cage with N (1 .. 4) caged white units, cleared round

  Props (instances of the templates under Props/, named Latch0, Door0, ...; angles as above):
    latch    X Z LENGTH [ANGLE]  a pull pin whose head stands at (X, Z); the pin runs LENGTH from
                                 the head toward +x turned by ANGLE (90: toward -z, -90: toward +z,
                                 180: toward -x); pulled, it slides back toward the head by LENGTH
    door     X Z [PERIOD]        a sliding door 1.4 wide across z (open PERIOD s, closed PERIOD s;
                                 default 3), wing sliding toward +x; close the rest with walls
    autodoor X Z                 a door of two glass wings 1.6 wide that opens while a unit is near
    swingdoor X Z                a wooden door 1.2 wide that swings open while a unit is near
    carddoor X Z                 a door 1.4 wide that sinks when a unit carrying a door card walks in
    glass    X Z W [ANGLE]       a glass wall W wide (it shatters when something breaking glass hits it)
    glass2   X Z W [ANGLE]       the framed kind of glass wall (its breaking rebuilds the whole mesh)
    mower    X Z [switch X Z] [loop] [speed V] route X Z [X Z ...]
                                 a mowing machine at (X, Z) driving through the route points (once,
                                 or for ever with loop; V default 2.5); with a switch it waits until
                                 a unit steps on the switch at (X, Z), else it starts at once
    vents    X Z X Z             two vent openings: the squad's leader walking into one takes the
                                 squad underground to the other
    teleport X Z X Z             a teleport pad and its exit: a unit stepping on the pad appears at
                                 the exit
    spikes   X Z [UP DOWN]       a spike trap (raised UP s, lowered DOWN s; default 2 and 2)
    gasbomb  X Z                 a gas barrel: set off by the mowing machine or a fast body, its
                                 blast hurts enemies and mows, its pieces break glass
    crate    X Z                 a crate that shatters when a unit runs into it
    ball     X Z                 a ball a unit kicks along its facing; it breaks glass
    crane    X Z [ANGLE]         a crane that starts swinging when a unit walks under it

What is generated for each level (the template is copied under the gameplay screen's
navigation surface, so everything is in the field's world frame):
  - the root "Level_NNN" with the Field (length, scale, grass skin) and the Level (finish
    vehicle "Ship", ground colour); the Field places the finish vehicle itself;
  - one instance of the squad unit template "Characters/Baby" per unit, named Baby0, Baby1, ...
    and placed at its point (the loader builds the template's tree there, its references wired
    to that unit's own objects, so a change to the template reaches every level); the first is
    the leader;
  - a start cut under the squad (so it stands on walkable ground at set-up), the finish trigger
    just past the grass and a walkable finish ground under the vehicle;
  - a physics floor left out of the navigation build ("PropFloor") when the level has loose
    props (gas barrels, crates, balls), so they and their pieces lie on the ground;
  - props: instances of their templates, changed only in name, place, turn and the values the
    statement gives (a latch's pin length, a door's period, a glass wall's width, a mower's route
    and switch, a vent's or teleport's second point, a spike trap's times);
  - each guard and gunman: an instance of "Enemies/RedMan" / "Enemies/GunRedMan" named Guard0,
    Guard1, ... / Gunman0, ... (its place and facing, its options as field overrides, the routes as
    offsets on its PatrolPath / QuickPath), with its clearing and route lanes cut;
  - runes: an instance of the kind's template "Runes/<Name>" (Rune0, Rune1, ...); jump pads: an
    instance of "SquadProps/JumpPad" (JumpPad0, ...) with its landing point moved; cages: an
    instance of "SquadProps/Cage" (Cage0, ...) whose caged units beyond N are switched off;
  - walls and hedges: solid colliders on the "Block" layer whose navigation area is not
    walkable; ditches: a not-walkable navigation volume up to just under a deck, and low solid
    banks where no bridge crosses; bridges, pads and the finish ground: solid boxes marked as
    navigation elements (walkable ground from the start).

Errors name the description file and line ("Level_003.txt:7: wall needs 4 to 6 numbers").
Standard library only.
"""
import argparse
import csv
import io
import json
import math
import os
import re
import sys

# --- The field's fixed geometry (must agree with the game's Field) ---------------------------
BLOCK_WIDTH = 6.4          # length of one field section
GRASS_MIN_Z = -3.2         # the grass starts 3.2 before the field origin
GRASS_HALF_WIDTH = 2.4     # the grass covers x -2.4 .. 2.4
SIDE_STRIP_INSET = 4.8 * 0.5  # how far a side strip moves in per unit of scale lost
FINISH_BEFORE_END = 2.0    # the vehicle stands 2 before the far end of the last section
BRIDGE_TOP = 0.08          # a bridge deck's height above the ground
DITCH_TOP = 0.12           # a ditch's banks stand this high
DITCH_VOLUME_TOP = 0.04    # a ditch takes the ground off the navigation mesh up to this height

LAYER_BLOCK = 17           # physics layer "Block"
NAV_NOT_WALKABLE = 1       # navigation area that removes the ground

DEFAULT_GROUND = "#4FB043"
GRASS_SKIN = "Grass/GrassSkin"
UNIT_TEMPLATE = "Characters/Baby"  # a template id: content/Characters/Baby.json
GUARD_TEMPLATES = {"guard": "Enemies/RedMan", "gunman": "Enemies/GunRedMan"}
GUARD_COMPONENTS = {"guard": "RedMan", "gunman": "GunRedMan"}
GUARD_NAMES = {"guard": "Guard", "gunman": "Gunman"}
GUARD_CLEARING = 1.2       # radius of the cut round a guard
GUARD_LANE = 1.0           # width of the cut along a guard's routes
GUARD_SQUAD_GAP = 3.0      # no guard within this of a squad unit at the start
GUARD_FLAGS = ("stay", "left", "hat", "card", "bonus")
MAX_LENGTH = 12
MAX_UNITS = 8

# Props: statement -> (template id, instance name, min numbers, max numbers).
PROP_TEMPLATES = {
    "latch": ("Props/Latch", "Latch", 3, 4),
    "door": ("Props/Door", "Door", 2, 3),
    "autodoor": ("Props/AutoDoor", "AutoDoor", 2, 2),
    "swingdoor": ("Props/SwingDoor", "SwingDoor", 2, 2),
    "carddoor": ("Props/CardDoor", "CardDoor", 2, 2),
    "glass": ("Props/GlassWall", "GlassWall", 3, 4),
    "glass2": ("Props/GlassWall02", "GlassWallFramed", 3, 4),
    "vents": ("Props/Vents", "Vents", 4, 4),
    "teleport": ("Props/Teleport", "Teleport", 4, 4),
    "spikes": ("Props/SpikeTrap", "SpikeTrap", 2, 4),
    "gasbomb": ("Props/GasBomb", "GasBomb", 2, 2),
    "crate": ("Props/Crate", "Crate", 2, 2),
    "ball": ("Props/Ball", "Ball", 2, 2),
    "crane": ("Props/Crane", "Crane", 2, 3),
    "mower": ("Props/GrassMachine", "Mower", 2, None),
}
LOOSE_PROPS = ("gasbomb", "crate", "ball")
LATCH_HEAD_TO_PIN = 0.35   # the pin starts this far from the head (Props/Latch)
LATCH_PIN_HEIGHT = 0.3
GLASS_HEIGHT = 1.2
GLASS_DEPTH = 0.15
MOWER_SPEED = 2.5
# rune KIND -> template id
RUNE_KINDS = {
    "addbaby": "Runes/AddBaby", "bomb": "Runes/Bomb", "coin": "Runes/Coin", "giant": "Runes/Giant",
    "invisible": "Runes/Invisible", "speed": "Runes/Speed", "skiing": "Runes/Skiing",
    "mower": "Runes/GrassMachine", "freeze": "Runes/FreezeSnow", "shock": "Runes/FreezeElectric",
}
CAGE_TEMPLATE = "SquadProps/Cage"
CAGE_UNITS = 4             # caged units in the template
CAGE_CLEARING = 1.3
JUMP_PAD_TEMPLATE = "SquadProps/JumpPad"
RUNE_CLEARING = 0.45
# statement -> (count of numbers after the first word or None, first word is a kind)
PIECES = {"rune": (2, True), "jumppad": (4, False), "cage": (3, False)}

WALL_COLOR = "#8A7F74"
HEDGE_COLOR = "#2F7A34"
DITCH_COLOR = "#3B2E25"
BRIDGE_COLOR = "#A0703C"
PAD_COLOR = "#B9B2A4"
FINISH_COLOR = "#C9C2B0"

LEVEL_FILE = re.compile(r"^Level_(\d{3})\.txt$")
# '#' at the start of a line or after a blank starts a comment, unless it is a colour #RRGGBB.
COMMENT = re.compile(r"(^|\s)#(?![0-9A-Fa-f]{6}(\s|$)).*$")


class DescriptionError(Exception):
    """A bad description: the message names the file and line."""


# --- Parsing -----------------------------------------------------------------------------------

class LevelDesc:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.note = ""
        self.length = None
        self.scale = 1.0
        self.ground = DEFAULT_GROUND
        self.squad = []      # [(x, z)]
        self.items = []      # [(kind, line, values)]
        self.props = []      # [PropDesc]
        self.guards = []     # [GuardDesc]
        self.pieces = []     # [(statement, line, kind or None, values)]
        self.lines = {}      # statement -> first line (for messages)


# statement -> (min numbers, max numbers, needs pairs after this many leading numbers or None)
SHAPES = {
    "circle": (3, 3, None),
    "rect": (4, 5, None),
    "line": (5, None, 1),
    "wall": (4, 6, None),
    "lake": (6, None, 0),
    "ditch": (4, 4, None),
    "bridge": (4, 5, None),
    "pad": (4, 4, None),
}


class PropDesc:
    def __init__(self, kind, line, values):
        self.kind = kind
        self.line = line
        self.values = values      # the statement's leading numbers
        self.switch = None        # mower: (x, z)
        self.loop = False
        self.speed = MOWER_SPEED
        self.route = []           # mower: [(x, z)]


def _parse_prop(keyword, words, where, line):
    _, _, lo, hi = PROP_TEMPLATES[keyword]
    if keyword != "mower":
        values = _numbers(words, where, keyword)
        if len(values) < lo or len(values) > hi:
            count = f"{lo}" if lo == hi else f"{lo} to {hi}"
            raise DescriptionError(f"{where}: {keyword} needs {count} numbers, got {len(values)}")
        if keyword == "spikes" and len(values) == 3:
            raise DescriptionError(f"{where}: spikes needs both UP and DOWN, or neither")
        p = PropDesc(keyword, line, values)
        if keyword == "latch" and not 1.0 <= values[2] <= 8.0:
            raise DescriptionError(f"{where}: latch length {values[2]:g} is outside 1 .. 8")
        if keyword in ("glass", "glass2") and not 0.5 <= values[2] <= 8.0:
            raise DescriptionError(f"{where}: {keyword} width {values[2]:g} is outside 0.5 .. 8")
        if keyword == "door" and len(values) > 2 and not values[2] > 0:
            raise DescriptionError(f"{where}: door period must be above 0")
        if keyword == "spikes" and len(values) == 4 and not (values[2] > 0 and values[3] > 0):
            raise DescriptionError(f"{where}: spikes times must be above 0")
        return p
    # mower X Z [switch X Z] [loop] [speed V] route X Z [X Z ...]
    if len(words) < 2:
        raise DescriptionError(f"{where}: mower needs X Z")
    p = PropDesc(keyword, line, _numbers(words[:2], where, keyword))
    i = 2
    while i < len(words):
        w = words[i]
        if w == "loop":
            p.loop = True
            i += 1
        elif w == "switch":
            if len(words) < i + 3:
                raise DescriptionError(f"{where}: mower: switch needs X Z")
            p.switch = tuple(_numbers(words[i + 1:i + 3], where, keyword))
            i += 3
        elif w == "speed":
            if len(words) < i + 2:
                raise DescriptionError(f"{where}: mower: speed needs a number")
            p.speed = _numbers(words[i + 1:i + 2], where, keyword)[0]
            if not p.speed > 0:
                raise DescriptionError(f"{where}: mower: speed must be above 0")
            i += 2
        elif w == "route":
            j = i + 1
            while j < len(words) and words[j] not in ("loop", "switch", "speed", "route"):
                j += 1
            vals = _numbers(words[i + 1:j], where, keyword)
            if not vals or len(vals) % 2:
                raise DescriptionError(f"{where}: mower: route needs x z pairs")
            p.route = [(vals[k], vals[k + 1]) for k in range(0, len(vals), 2)]
            i = j
        else:
            raise DescriptionError(f"{where}: mower: unknown option '{w}'")
    if not p.route:
        raise DescriptionError(f"{where}: mower needs a route")
    if all(abs(x - p.values[0]) < 1e-6 and abs(z - p.values[1]) < 1e-6 for x, z in p.route):
        raise DescriptionError(f"{where}: mower route does not leave its place")
    return p


class GuardDesc:
    def __init__(self, kind, line):
        self.kind = kind        # "guard" or "gunman"
        self.line = line
        self.x = self.z = self.facing = 0.0
        self.flags = set()
        self.sight = None       # (radius, angle)
        self.route = []         # [(x, z)] after its own place
        self.alarm = []


def _parse_guard(keyword, words, where, line):
    """guard|gunman X Z FACING [stay] [left] [hat] [card] [bonus] [sight R A] [route X Z ...] [alarm X Z ...]"""
    if len(words) < 3:
        raise DescriptionError(f"{where}: {keyword} needs X Z FACING, got {len(words)} values")
    g = GuardDesc(keyword, line)
    g.x, g.z, g.facing = _numbers(words[:3], where, keyword)
    i = 3
    while i < len(words):
        w = words[i]
        if w in GUARD_FLAGS:
            if w == "bonus" and keyword != "guard":
                raise DescriptionError(f"{where}: {keyword}: only a guard can be a bonus guard")
            g.flags.add(w)
            i += 1
        elif w == "sight":
            vals = words[i + 1:i + 3]
            if len(vals) != 2:
                raise DescriptionError(f"{where}: {keyword}: sight needs a reach and an angle")
            r, a = _numbers(vals, where, keyword)
            if not (0.5 <= r <= 8.0) or not (5.0 <= a <= 180.0):
                raise DescriptionError(f"{where}: {keyword}: sight {r:g} {a:g} is outside reach 0.5 .. 8, angle 5 .. 180")
            g.sight = (r, a)
            i += 3
        elif w in ("route", "alarm"):
            j = i + 1
            while j < len(words) and words[j] not in GUARD_FLAGS + ("sight", "route", "alarm"):
                j += 1
            vals = _numbers(words[i + 1:j], where, keyword)
            if not vals or len(vals) % 2:
                raise DescriptionError(f"{where}: {keyword}: {w} needs x z pairs")
            pts = [(vals[k], vals[k + 1]) for k in range(0, len(vals), 2)]
            if w == "route":
                g.route = pts
            else:
                g.alarm = pts
            i = j
        else:
            raise DescriptionError(f"{where}: {keyword}: unknown option '{w}'")
    if "stay" in g.flags and g.route:
        raise DescriptionError(f"{where}: {keyword}: a guard that stays has no patrol route")
    return g


def _numbers(words, where, keyword):
    out = []
    for w in words:
        try:
            v = float(w)
        except ValueError:
            raise DescriptionError(f"{where}: {keyword}: '{w}' is not a number") from None
        if not math.isfinite(v):
            raise DescriptionError(f"{where}: {keyword}: '{w}' is not a finite number")
        out.append(v)
    return out


def parse_description(text, path):
    """Parses one level description; raises DescriptionError naming the file and line."""
    base = os.path.basename(path)
    m = LEVEL_FILE.match(base)
    if not m:
        raise DescriptionError(f"{base}: a level description is named Level_NNN.txt")
    desc = LevelDesc(base[:-4], path)
    for number, raw in enumerate(text.splitlines(), start=1):
        where = f"{base}:{number}"
        line = COMMENT.sub("", raw).strip()
        if not line:
            continue
        keyword, _, rest = line.partition(" ")
        rest = rest.strip()
        words = rest.split()
        once = ("note", "length", "scale", "ground", "squad")
        if keyword in once:
            if keyword in desc.lines:
                raise DescriptionError(f"{where}: {keyword} given twice (first at line {desc.lines[keyword]})")
            desc.lines[keyword] = number
        if keyword == "note":
            if "," in rest or '"' in rest:
                raise DescriptionError(f"{where}: note: commas and quotes are not allowed")
            desc.note = rest
        elif keyword == "length":
            if len(words) != 1 or not re.fullmatch(r"\d+", words[0]):
                raise DescriptionError(f"{where}: length needs one whole number")
            desc.length = int(words[0])
            if not 1 <= desc.length <= MAX_LENGTH:
                raise DescriptionError(f"{where}: length {desc.length} is outside 1 .. {MAX_LENGTH}")
        elif keyword == "scale":
            if len(words) != 1:
                raise DescriptionError(f"{where}: scale needs one number")
            desc.scale = _numbers(words, where, keyword)[0]
            if not 0.5 <= desc.scale <= 1.0:
                raise DescriptionError(f"{where}: scale {words[0]} is outside 0.5 .. 1")
        elif keyword == "ground":
            if len(words) != 1 or not re.fullmatch(r"#[0-9A-Fa-f]{6}", words[0]):
                raise DescriptionError(f"{where}: ground needs a colour #RRGGBB")
            desc.ground = words[0].upper()
        elif keyword == "squad":
            values = _numbers(words, where, keyword)
            if not values or len(values) % 2:
                raise DescriptionError(f"{where}: squad needs x z pairs")
            desc.squad = [(values[i], values[i + 1]) for i in range(0, len(values), 2)]
            if len(desc.squad) > MAX_UNITS:
                raise DescriptionError(f"{where}: squad has {len(desc.squad)} units, at most {MAX_UNITS}")
        elif keyword in PROP_TEMPLATES:
            desc.props.append(_parse_prop(keyword, words, where, number))
        elif keyword in GUARD_TEMPLATES:
            desc.guards.append(_parse_guard(keyword, words, where, number))
        elif keyword in SHAPES:
            lo, hi, pairs_after = SHAPES[keyword]
            values = _numbers(words, where, keyword)
            if len(values) < lo or (hi is not None and len(values) > hi):
                count = f"{lo}" if lo == hi else (f"{lo} or more" if hi is None else f"{lo} to {hi}")
                raise DescriptionError(f"{where}: {keyword} needs {count} numbers, got {len(values)}")
            if pairs_after is not None and (len(values) - pairs_after) % 2:
                raise DescriptionError(f"{where}: {keyword} needs x z pairs")
            desc.items.append((keyword, number, values))
        elif keyword in PIECES:
            desc.pieces.append(_parse_piece(keyword, words, where, number))
        else:
            raise DescriptionError(f"{where}: unknown statement '{keyword}'")
    if desc.length is None:
        raise DescriptionError(f"{base}: length is missing")
    if not desc.squad:
        raise DescriptionError(f"{base}: squad is missing")
    _check_geometry(desc)
    return desc


def _parse_piece(keyword, words, where, line):
    count, has_kind = PIECES[keyword]
    kind = None
    if has_kind:
        if not words or words[0] not in RUNE_KINDS:
            raise DescriptionError(f"{where}: {keyword} needs a kind first, one of: {', '.join(sorted(RUNE_KINDS))}")
        kind, words = words[0], words[1:]
    values = _numbers(words, where, keyword)
    if len(values) != count:
        raise DescriptionError(f"{where}: {keyword} needs {count} numbers, got {len(values)}")
    if keyword == "cage" and (values[2] != int(values[2]) or not 1 <= values[2] <= CAGE_UNITS):
        raise DescriptionError(f"{where}: cage holds 1 .. {CAGE_UNITS} units, got {words[2]}")
    return (keyword, line, kind, values)


def _grass_end(length):
    return GRASS_MIN_Z + BLOCK_WIDTH * length


def _check_geometry(desc):
    base = os.path.basename(desc.path)
    end = _grass_end(desc.length)
    half = GRASS_HALF_WIDTH * desc.scale
    for x, z in desc.squad:
        if abs(x) > half - 0.4 or not GRASS_MIN_Z + 0.4 <= z <= end - 0.4:
            raise DescriptionError(f"{base}:{desc.lines['squad']}: squad unit at ({x:g}, {z:g}) is off the grass")
    for keyword, line, _kind, v in desc.pieces:
        for x, z in [(v[i], v[i + 1]) for i in range(0, 4 if keyword == "jumppad" else 2, 2)]:
            if abs(x) > half - 0.4 or not GRASS_MIN_Z + 0.4 <= z <= end - 0.4:
                raise DescriptionError(f"{base}:{line}: {keyword} point ({x:g}, {z:g}) is off the grass")
    for kind, line, v in desc.items:
        where = f"{base}:{line}"
        if kind in ("circle",):
            points = [(v[0], v[1])]
            if v[2] <= 0:
                raise DescriptionError(f"{where}: circle radius must be above 0")
        elif kind == "line":
            if v[0] <= 0:
                raise DescriptionError(f"{where}: line width must be above 0")
            points = [(v[i], v[i + 1]) for i in range(1, len(v), 2)]
        elif kind == "lake":
            points = [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
            if _self_crossing(points):
                raise DescriptionError(f"{where}: lake outline crosses itself")
            if abs(_polygon_area(points)) < 0.25:
                raise DescriptionError(f"{where}: lake outline encloses (almost) no area")
        else:
            points = [(v[0], v[1])]
            if v[2] <= 0 or v[3] <= 0:
                raise DescriptionError(f"{where}: {kind} width and length must be above 0")
        for x, z in points:
            if abs(x) > GRASS_HALF_WIDTH + 0.5 or not GRASS_MIN_Z - 0.5 <= z <= end + 3.0:
                raise DescriptionError(f"{where}: {kind} point ({x:g}, {z:g}) is outside the field")
        if kind in ("wall", "ditch"):
            for ux, uz in desc.squad:
                if _in_box(ux, uz, v, margin=0.5):
                    raise DescriptionError(f"{where}: {kind} covers the squad unit at ({ux:g}, {uz:g})")
            if v[1] + v[3] * 0.5 > end - 0.5 and kind == "ditch":
                raise DescriptionError(f"{where}: ditch reaches the finish")
    for p in desc.props:
        where = f"{base}:{p.line}"
        points = [(p.values[0], p.values[1])]
        if p.kind in ("vents", "teleport"):
            points.append((p.values[2], p.values[3]))
        if p.kind == "mower":
            points += p.route + ([p.switch] if p.switch else [])
        for x, z in points:
            if abs(x) > GRASS_HALF_WIDTH + 1.5 or not GRASS_MIN_Z - 0.5 <= z <= end + 1.0:
                raise DescriptionError(f"{where}: {p.kind} point ({x:g}, {z:g}) is outside the field")
        if p.kind in ("vents", "teleport") and math.hypot(p.values[2] - p.values[0], p.values[3] - p.values[1]) < 1.5:
            raise DescriptionError(f"{where}: {p.kind} ends must be at least 1.5 apart")
    for g in desc.guards:
        where = f"{base}:{g.line}"
        for x, z in [(g.x, g.z)] + g.route + g.alarm:
            if abs(x) > half - 0.3 or not GRASS_MIN_Z + 0.3 <= z <= end - 0.3:
                raise DescriptionError(f"{where}: {g.kind} point ({x:g}, {z:g}) is off the grass")
            for kind, line, v in desc.items:
                if kind == "wall" and _in_box(x, z, v, margin=0.3):
                    raise DescriptionError(f"{where}: {g.kind} point ({x:g}, {z:g}) is inside the wall of line {line}")
        for ux, uz in desc.squad:
            if math.hypot(ux - g.x, uz - g.z) < GUARD_SQUAD_GAP:
                raise DescriptionError(f"{where}: {g.kind} stands within {GUARD_SQUAD_GAP:g} of the squad unit at ({ux:g}, {uz:g})")
    # A bridge over a ditch must cross it straight and whole, or the ditch stays closed under it.
    ditches = [(line, v) for kind, line, v in desc.items if kind == "ditch"]
    for kind, line, v in desc.items:
        if kind != "bridge":
            continue
        for dline, d in ditches:
            overlap_x = abs(v[0] - d[0]) < (v[2] + d[2]) * 0.5
            overlap_z = abs(v[1] - d[1]) < (v[3] + d[3]) * 0.5
            if not (overlap_x and overlap_z):
                continue
            spans = v[1] - v[3] * 0.5 <= d[1] - d[3] * 0.5 - 0.5 and v[1] + v[3] * 0.5 >= d[1] + d[3] * 0.5 + 0.5
            if (len(v) > 4 and v[4] != 0) or not spans:
                raise DescriptionError(f"{base}:{line}: bridge over the ditch of line {dline} must run along z "
                                       "and reach 0.5 past it on both sides")


def _in_box(x, z, v, margin):
    angle = math.radians(v[4]) if len(v) > 4 else 0.0
    dx, dz = x - v[0], z - v[1]
    # Into the box's frame (turned by -angle about y; y up, +x right, +z forward).
    lx = dx * math.cos(angle) - dz * math.sin(angle)
    lz = dx * math.sin(angle) + dz * math.cos(angle)
    return abs(lx) <= v[2] * 0.5 + margin and abs(lz) <= v[3] * 0.5 + margin


def _polygon_area(points):
    a = 0.0
    for i in range(len(points)):
        x0, z0 = points[i - 1]
        x1, z1 = points[i]
        a += x0 * z1 - x1 * z0
    return a * 0.5


def _self_crossing(points):
    n = len(points)

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        for j in range(i + 1, n):
            if j == i + 1 or (j + 1) % n == i:
                continue  # neighbouring edges share a corner
            c, d = points[j], points[(j + 1) % n]
            d1, d2 = cross(c, d, a), cross(c, d, b)
            d3, d4 = cross(a, b, c), cross(a, b, d)
            if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 * d2 != 0 and d3 * d4 != 0:
                return True
    return False


# --- Building ----------------------------------------------------------------------------------

def _r(v):
    """Rounds for stable output (no 9.900000000000002)."""
    v = round(float(v), 4)
    if v == int(v):
        return int(v)
    return v


def _vec(*vs):
    return [_r(v) for v in vs]


def _object(name, position=None, rotation=None, scale=None, components=None, children=None, layer=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    t = {}
    if position is not None:
        t["position"] = _vec(*position)
    if rotation is not None and any(rotation):
        t["rotation"] = _vec(*rotation)
    if scale is not None:
        t["scale"] = _vec(*scale)
    if t:
        o["transform"] = t
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def _box_visual(color):
    return [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
            {"type": "PrimitiveShape", "primitive": "Box", "color": color}]


def _unit_instance(name, x, z):
    """A squad unit: an instance of the unit template, changed only in its name and position."""
    return {"name": name, "template": UNIT_TEMPLATE, "transform": {"position": _vec(x, 0, z)}}


def build_level(desc):
    length = desc.length
    end = _grass_end(length)
    finish_z = BLOCK_WIDTH * length - FINISH_BEFORE_END
    half = GRASS_HALF_WIDTH * desc.scale
    children = []

    # Start cut: one circle round the whole squad.
    cx = sum(p[0] for p in desc.squad) / len(desc.squad)
    cz = sum(p[1] for p in desc.squad) / len(desc.squad)
    reach = max(math.hypot(x - cx, z - cz) for x, z in desc.squad)
    radius = min(reach + 1.0, half)
    children.append(_object("StartCarve", position=(cx, 0, cz), scale=(radius * 2, 1, radius * 2),
                            components=[{"type": "Carve"}]))

    for i, (x, z) in enumerate(desc.squad):
        children.append(_unit_instance(f"Baby{i}", x, z))

    counters = {}
    bridges = [v for kind, _line, v in desc.items if kind == "bridge"]

    def next_name(kind):
        counters[kind] = counters.get(kind, -1) + 1
        return f"{kind}{counters[kind]}"

    for kind, _line, v in desc.items:
        if kind == "circle":
            children.append(_object(next_name("Circle"), position=(v[0], 0, v[1]), scale=(v[2], 1, v[2]),
                                    components=[{"type": "CircleCarve"}]))
        elif kind == "rect":
            angle = v[4] if len(v) > 4 else 0
            # A rectangular cut is scale x wide and scale y long.
            children.append(_object(next_name("Rect"), position=(v[0], 0, v[1]), rotation=(0, angle, 0),
                                    scale=(v[2], v[3], 1), components=[{"type": "RectangleCarve"}]))
        elif kind == "line":
            width = v[0]
            name = next_name("Line")
            marks = [_object(f"Mark{k}", position=(v[i], 0, v[i + 1]), scale=(width, 1, width),
                             components=[{"type": "Carve"}])
                     for k, i in enumerate(range(1, len(v), 2))]
            children.append(_object(name, position=(0, 0, 0),
                                    components=[{"type": "CarvePoly", "width": _r(width)}], children=marks))
        elif kind == "wall":
            children.append(_wall(next_name("Wall"), v, WALL_COLOR))
        elif kind == "lake":
            pts = [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
            lx = sum(p[0] for p in pts) / len(pts)
            lz = sum(p[1] for p in pts) / len(pts)
            children.append(_object(next_name("Lake"), position=(lx, 0, lz), components=[
                {"type": "Lake", "disableAfterCarve": False,
                 "points": [_vec(x - lx, 0, z - lz) for x, z in pts]}]))
        elif kind == "ditch":
            name = next_name("Ditch")
            children.append(_object(name + "Cut", position=(v[0], 0, v[1]), scale=(v[2], v[3], 1),
                                    components=[{"type": "RectangleCarve"}]))
            children.append(_ditch(name, v, bridges))
        elif kind == "bridge":
            x, z, w, l = v[:4]
            angle = v[4] if len(v) > 4 else 0
            # A deck from just under the ground to 0.08 above it: low enough to walk onto and to
            # pass over a ditch's banks.
            children.append(_object(next_name("Bridge"), position=(x, BRIDGE_TOP - 0.09, z), rotation=(0, angle, 0),
                                    scale=(w, 0.18, l),
                                    components=[{"type": "BoxCollider"}, {"type": "NavElement"}]
                                    + _box_visual(BRIDGE_COLOR)))
        elif kind == "pad":
            x, z, w, l = v
            name = next_name("Pad")
            children.append(_object(name + "Cut", position=(x, 0, z), scale=(w, l, 1),
                                    components=[{"type": "RectangleCarve"}]))
            children.append(_object(name, position=(x, -0.05, z), scale=(w, 0.1, l),
                                    components=[{"type": "BoxCollider"}, {"type": "NavElement"}]
                                    + _box_visual(PAD_COLOR)))

    # Loose bodies (barrels, crates, balls and the pieces they break into) need something to lie
    # on: a floor under the whole field that the navigation build leaves out.
    if any(p.kind in LOOSE_PROPS for p in desc.props):
        floor_end = end + 4.0
        children.append(_object("PropFloor", (0, -0.1, (GRASS_MIN_Z + floor_end) * 0.5),
                                scale=(GRASS_HALF_WIDTH * 2 + 2, 0.2, floor_end - GRASS_MIN_Z),
                                components=[{"type": "BoxCollider"}, {"type": "NavMeshModifier", "ignoreFromBuild": True}]))
    prop_counters = {}
    for p in desc.props:
        n = prop_counters.get(p.kind, 0)
        prop_counters[p.kind] = n + 1
        children.append(_prop(p, f"{PROP_TEMPLATES[p.kind][1]}{n}"))
    guard_counters = {}
    for g in desc.guards:
        n = guard_counters.get(g.kind, 0)
        guard_counters[g.kind] = n + 1
        children.extend(_guard(g, f"{GUARD_NAMES[g.kind]}{n}"))

    if desc.scale < 1.0:
        inner = half
        outer = GRASS_HALF_WIDTH + 1.0  # mown blocks at the edge reach 0.8 past the grass
        width = outer - inner
        zlen = (end + 3.6) - (GRASS_MIN_Z - 0.2)
        zmid = (GRASS_MIN_Z - 0.2 + end + 3.6) * 0.5
        for side, name in ((-1, "HedgeLeft"), (1, "HedgeRight")):
            children.append(_wall(name, [side * (inner + width * 0.5), zmid, width, zlen, 0, 0.6], HEDGE_COLOR))

    counters_pieces = {}
    for keyword, _line, kind, v in desc.pieces:
        n = counters_pieces.get(keyword, 0)
        counters_pieces[keyword] = n + 1
        children.extend(_piece(keyword, n, kind, v))

    # The finish: a trigger just past the grass, and walkable ground under the vehicle.
    finish_width = min(4.5, half * 2 - 0.3)
    children.append(_object("WinTrigger", position=(0, 0.5, end + 0.3), components=[
        {"type": "BoxCollider", "isTrigger": True, "size": _vec(finish_width, 1, 0.6)},
        {"type": "WinCollision"}]))
    ground_from, ground_to = end - 0.2, finish_z + 2.2
    children.append(_object("FinishGround", position=(0, -0.05, (ground_from + ground_to) * 0.5), components=[
        {"type": "BoxCollider", "size": _vec(finish_width, 0.1, ground_to - ground_from)},
        {"type": "NavElement"}], children=[
        _object("Paving", position=(0, 0.045, 0), scale=(finish_width, 0.01, ground_to - ground_from),
                components=_box_visual(FINISH_COLOR))]))

    root = {
        "name": desc.name,
        "components": [
            {"type": "Field", "length": length, "scale": _r(desc.scale), "grassSkin": GRASS_SKIN},
            {"type": "Level", "shipName": "Ship", "field": "", "sideColor": desc.ground},
        ],
        "children": children,
    }
    return {"kind": "template", "root": root}


def _prop(p, name):
    """A prop: an instance of its template with the statement's values as overrides."""
    v = p.values
    x, z = v[0], v[1]
    inst = {"name": name, "template": PROP_TEMPLATES[p.kind][0], "transform": {"position": _vec(x, 0, z)}}
    overrides = {}
    components = {}

    def turn(angle):
        if angle:
            inst["transform"]["rotation"] = _vec(0, angle, 0)

    if p.kind == "latch":
        length = v[2]
        turn(90 + (v[3] if len(v) > 3 else 0))
        mid = LATCH_HEAD_TO_PIN + length * 0.5
        # The latch's own object is its head (a pull moves the object from the head's place), so
        # it stands at the pin's height and its ground points lie below it.
        inst["transform"]["position"] = _vec(x, LATCH_PIN_HEIGHT, z)
        overrides["Pin"] = {"transform": {"position": _vec(0, 0, mid)},
                            "components": {"BoxCollider": {"size": _vec(0.14, 0.6, length)},
                                           "NavMeshModifierVolume": {"size": _vec(0.5, 1.2, length + 0.8)}}}
        overrides["Pin/Bar"] = {"transform": {"scale": _vec(0.14, length * 0.5, 0.14)}}
        overrides["Pin/Tip"] = {"transform": {"position": _vec(0, 0, length * 0.5)}}
        overrides["Pin/Band"] = {"transform": {"position": _vec(0, 0, -length * 0.5 + 0.12)}}
        overrides["End"] = {"transform": {"position": _vec(0, -LATCH_PIN_HEIGHT, LATCH_HEAD_TO_PIN + length)}}
        overrides["GrassFx"] = {"transform": {"position": _vec(0, 0.05 - LATCH_PIN_HEIGHT, mid)}}
    elif p.kind == "door":
        if len(v) > 2:
            components["Door"] = {"time_period": _r(v[2])}
    elif p.kind in ("glass", "glass2"):
        turn(v[3] if len(v) > 3 else 0)
        inst["transform"]["scale"] = _vec(v[2], GLASS_HEIGHT, GLASS_DEPTH)
    elif p.kind in ("vents", "teleport"):
        other = "B" if p.kind == "vents" else "Out"
        overrides[other] = {"transform": {"position": _vec(v[2] - x, 0, v[3] - z)}}
    elif p.kind == "spikes":
        if len(v) > 2:
            components["SpikeTrap"] = {"activeDuration": _r(v[2]), "hideDuration": _r(v[3])}
    elif p.kind == "crane":
        turn(v[2] if len(v) > 2 else 0)
    elif p.kind == "mower":
        first = p.route[0]
        turn(math.degrees(math.atan2(first[0] - x, first[1] - z)))
        # The route is driven in the machine's parent frame (the level's), as offsets from its start.
        fields = {"points": [_vec(px - x, 0, pz - z) for px, pz in p.route],
                  "Type": "Loop" if p.loop else "Once", "Velocity": _r(p.speed), "usingTriger": p.switch is not None}
        components["GrassMachine"] = fields
        if p.switch:
            # The switch is placed in the machine's frame (it moves out from under the machine when
            # the machine is made, keeping its world place).
            angle = math.radians(math.degrees(math.atan2(first[0] - x, first[1] - z)))
            dx, dz = p.switch[0] - x, p.switch[1] - z
            lx = dx * math.cos(angle) - dz * math.sin(angle)
            lz = dx * math.sin(angle) + dz * math.cos(angle)
            overrides["Switch"] = {"transform": {"position": _vec(lx, 0, lz)}}
    if components:
        inst["components"] = components
    if overrides:
        inst["overrides"] = overrides
    return inst
def _clearing(name, x, z, radius):
    return _object(name, position=(x, 0, z), scale=(radius, 1, radius), components=[{"type": "CircleCarve"}])


def _piece(keyword, n, kind, v):
    """A rune, a cage or a jump pad: its template instance and the clearing it stands in."""
    if keyword == "rune":
        name = f"Rune{n}"
        return [_clearing(name + "Clearing", v[0], v[1], RUNE_CLEARING),
                {"name": name, "template": RUNE_KINDS[kind], "transform": {"position": _vec(v[0], 0, v[1])}}]
    if keyword == "cage":
        name = f"Cage{n}"
        inst = {"name": name, "template": CAGE_TEMPLATE, "transform": {"position": _vec(v[0], 0, v[1])}}
        off = {f"White{k}": {"active": False} for k in range(int(v[2]), CAGE_UNITS)}
        if off:
            inst["overrides"] = off
        return [_clearing(name + "Clearing", v[0], v[1], CAGE_CLEARING), inst]
    name = f"JumpPad{n}"
    x, z, tx, tz = v
    inst = {"name": name, "template": JUMP_PAD_TEMPLATE, "transform": {"position": _vec(x, 0, z)},
            "overrides": {"Landing": {"transform": {"position": _vec(tx - x, 0, tz - z)}}}}
    return [_clearing(name + "Clearing", x, z, 1.0), _clearing(name + "LandingClearing", tx, tz, 1.0), inst]


def _cut_line(name, width, points):
    marks = [_object(f"Mark{k}", position=(x, 0, z), scale=(width, 1, width), components=[{"type": "Carve"}])
             for k, (x, z) in enumerate(points)]
    return _object(name, position=(0, 0, 0), components=[{"type": "CarvePoly", "width": _r(width)}], children=marks)


def _guard(g, name):
    """A guard or gunman instance, its clearing and the lanes of its routes."""
    fields = {}
    if "stay" in g.flags:
        fields["stayMan"] = True
    if "left" in g.flags:
        fields["startRotateLeft"] = True
    if "hat" in g.flags:
        fields["health"] = 2
    if "bonus" in g.flags:
        fields["bonusGuy"] = True
    inst = {"name": name, "template": GUARD_TEMPLATES[g.kind],
            "transform": {"position": _vec(g.x, 0, g.z)}}
    if g.facing:
        inst["transform"]["rotation"] = _vec(0, g.facing, 0)
    if fields:
        inst["components"] = {GUARD_COMPONENTS[g.kind]: fields}
    overrides = {}
    # Route points are offsets from the guard's place (its paths sit at its origin).
    def offsets(points):
        return [_vec(x - g.x, 0, z - g.z) for x, z in points]
    if g.route:
        overrides["PatrolPath"] = {"components": {"GamePath": {"editor_points": offsets(g.route)}}}
    if g.alarm:
        overrides["QuickPath"] = {"components": {"GamePath": {"editor_points": offsets(g.alarm)}}}
    if g.sight:
        overrides["View"] = {"components": {"ArcView": {"radius": _r(g.sight[0]), "angle": _r(g.sight[1])}}}
    if "card" in g.flags:
        overrides["Card"] = {"active": True}
    if overrides:
        inst["overrides"] = overrides
    out = [_object(name + "Clearing", position=(g.x, 0, g.z), scale=(GUARD_CLEARING, 1, GUARD_CLEARING),
                   components=[{"type": "CircleCarve"}])]
    for label, route in (("Route", g.route), ("Alarm", g.alarm)):
        if route:
            out.append(_cut_line(name + label, GUARD_LANE, [(g.x, g.z)] + route + [(g.x, g.z)]))
    out.append(inst)
    return out


def _ditch(name, v, bridges):
    """A ditch: off the navigation mesh across its width, except on a deck that spans it; low
    solid banks (left out of the navigation build) stand where no bridge crosses.

    The navigation build counts a low box over walkable ground as walkable (spans closer than
    the climb height merge and keep the walkable area), so the banks cannot do it themselves."""
    x, z, w, l = v
    lo, hi = x - w * 0.5, x + w * 0.5
    gaps = []
    for b in bridges:
        bx, bz, bw, bl = b[:4]
        if bz - bl * 0.5 <= z - l * 0.5 and bz + bl * 0.5 >= z + l * 0.5:  # spans the ditch
            gaps.append((bx - bw * 0.5, bx + bw * 0.5))
    pieces, start = [], lo
    for g0, g1 in sorted(gaps):
        if g0 > start:
            pieces.append((start, min(g0, hi)))
        start = max(start, g1)
    if start < hi:
        pieces.append((start, hi))
    parts = []
    for k, (a, b) in enumerate(p for p in pieces if p[1] - p[0] > 0.01):
        parts.append(_object(f"Bank{k}", layer=LAYER_BLOCK, position=((a + b) * 0.5 - x, DITCH_TOP - 0.2, 0),
                             scale=(b - a, 0.4, l),
                             components=[{"type": "BoxCollider"},
                                         {"type": "NavMeshModifier", "ignoreFromBuild": True}]))
    parts.append(_object("Bed", position=(0, 0.005, 0), scale=(w, 0.01, l), components=_box_visual(DITCH_COLOR)))
    # The navigation: a volume taking the ground off the mesh up to 0.04, below a deck's top.
    volume = {"type": "NavMeshModifierVolume", "center": [0, _r((DITCH_VOLUME_TOP - 0.5) * 0.5), 0],
              "size": _vec(w, DITCH_VOLUME_TOP + 0.5, l), "area": NAV_NOT_WALKABLE}
    return _object(name, position=(x, 0, z), components=[volume], children=parts)


def _wall(name, v, color):
    x, z, w, l = v[:4]
    angle = v[4] if len(v) > 4 else 0
    h = v[5] if len(v) > 5 else 0.8
    return _object(name, layer=LAYER_BLOCK, position=(x, h * 0.5, z), rotation=(0, angle, 0), scale=(w, h, l),
                   components=[{"type": "BoxCollider"},
                               {"type": "NavMeshModifier", "overrideArea": True, "area": NAV_NOT_WALKABLE}]
                   + _box_visual(color))


# --- Files -------------------------------------------------------------------------------------

def dump_json(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def level_list(descs):
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["Level", "Note"])
    for d in descs:
        w.writerow([d.name, d.note])
    return out.getvalue()


def read_descriptions(src):
    if not os.path.isdir(src):
        raise DescriptionError(f"{src}: no description folder")
    names = sorted(n for n in os.listdir(src) if n.endswith(".txt"))
    descs = []
    for n in names:
        if not LEVEL_FILE.match(n):
            raise DescriptionError(f"{n}: a level description is named Level_NNN.txt")
    for expected, n in enumerate(names, start=1):
        if int(LEVEL_FILE.match(n).group(1)) != expected:
            raise DescriptionError(f"{n}: level numbers must run 001, 002, ... without gaps (expected Level_{expected:03d}.txt)")
        path = os.path.join(src, n)
        with open(path, encoding="utf-8") as f:
            descs.append(parse_description(f.read(), path))
    if not descs:
        raise DescriptionError(f"{src}: no level descriptions (Level_NNN.txt)")
    return descs


def generate(content, src):
    """Returns {relative output path: text} for every generated file."""
    # The levels name the unit template; it must be there for them to load.
    unit_path = os.path.join(content, UNIT_TEMPLATE + ".json")
    try:
        with open(unit_path, encoding="utf-8") as f:
            unit = json.load(f)
    except (OSError, ValueError) as e:
        raise DescriptionError(f"{unit_path}: the squad unit template cannot be read: {e}") from None
    if not isinstance(unit, dict) or unit.get("kind") != "template" or not isinstance(unit.get("root"), dict):
        raise DescriptionError(f"{unit_path}: not an object template")
    descs = read_descriptions(src)
    used = sorted({PROP_TEMPLATES[p.kind][0] for d in descs for p in d.props})
    for template in used:
        if not os.path.isfile(os.path.join(content, template + ".json")):
            raise DescriptionError(f"{template}: the prop template a level names is missing")
    files = {f"{d.name}.json": dump_json(build_level(d)) for d in descs}
    files["LevelsList.csv"] = level_list(descs)
    return files


def stale_files(out, files):
    """Generated-looking level files on disk that no description makes any more."""
    if not os.path.isdir(out):
        return []
    return sorted(n for n in os.listdir(out)
                  if re.fullmatch(r"Level_\d{3}\.json", n) and n not in files)


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Generates the level templates and the level list.")
    ap.add_argument("--check", action="store_true", help="fail when a file on disk differs")
    ap.add_argument("--content", default=os.path.normpath(os.path.join(here, "..", "..", "content")))
    ap.add_argument("--src", default=None)
    ap.add_argument("--out", default=None)
    a = ap.parse_args(argv)
    src = a.src or os.path.join(a.content, "Levels", "src")
    out = a.out or os.path.join(a.content, "Levels")
    try:
        files = generate(a.content, src)
    except DescriptionError as e:
        print(f"levelgen: error: {e}", file=sys.stderr)
        return 2
    stale = stale_files(out, files)
    if a.check:
        bad = []
        for name, text in sorted(files.items()):
            path = os.path.join(out, name)
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                bad.append(f"{path}: differs from what the descriptions make (run tools/levelgen/levelgen.py)")
        bad += [f"{os.path.join(out, n)}: no description makes it (stale)" for n in stale]
        for b in bad:
            print(f"levelgen: {b}", file=sys.stderr)
        if bad:
            return 1
        print(f"levelgen: {len(files)} files up to date")
        return 0
    os.makedirs(out, exist_ok=True)
    for name, text in sorted(files.items()):
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    for n in stale:
        os.remove(os.path.join(out, n))
    print(f"levelgen: wrote {len(files)} files" + (f", removed {len(stale)} stale" if stale else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
