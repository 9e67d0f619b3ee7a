#!/usr/bin/env python3
"""Writes the rune pickup templates content/Runes/*.json.

Every rune stands on a flat glowing disc in its kind's colour and carries a spinning icon built
from primitive shapes, so each kind reads at a glance: the extra mates, the angel's halo, the
armour shield, the bomb, the gem coin, the snowflake and the lightning bolt of the two freezes,
the giant's arrow, the gun, the ghost of invisibility, the speed shoe and the skis, and the
mower. Run from the repository root: python3 tools/content/make_runes.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Runes")


def shape(name, primitive, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, children=None):
    o = {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
         "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                        {"type": "PrimitiveShape", "primitive": primitive, "color": color}]}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if children:
        o["children"] = children
    return o


def rune(name, kind, color, text, icon, fields=None, duration=10.0, sound="power_up", extra_children=None):
    comp = {"type": kind, "FloatText": text, "Duration": duration, "soundFxName": sound}
    comp.update(fields or {})
    children = [
        shape("Base", "Cylinder", color, pos=(0, 0.02, 0), scale=(0.8, 0.02, 0.8)),
        shape("Glow", "Cylinder", "#FFFFFF", pos=(0, 0.03, 0), scale=(0.55, 0.02, 0.55)),
        {"name": "Icon", "transform": {"position": [0, 0.55, 0]},
         "components": [{"type": "Rotate", "speed": [0, 120, 0]}], "children": icon},
    ]
    children += extra_children or []
    return {"kind": "template", "root": {
        "name": name,
        "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.45, "center": [0, 0.45, 0]}, comp],
        "children": children}}


def mate(x, color):
    return shape("Mate", "Capsule", color, pos=(x, 0, 0), scale=(0.16, 0.22, 0.16),
                 children=[shape("Eyes", "Box", "#FFFFFF", pos=(0, 0.45, 0.4), scale=(0.7, 0.15, 0.2))])


RUNES = {
    "AddBaby": rune("AddBabyRune", "AddBabyRune", "#3A8DFF", "+2 MATES",
                    [mate(-0.13, "#3A8DFF"), mate(0.13, "#3A8DFF"),
                     shape("Plus", "Box", "#FFFFFF", pos=(0, 0.3, 0), scale=(0.16, 0.04, 0.04)),
                     shape("PlusV", "Box", "#FFFFFF", pos=(0, 0.3, 0), scale=(0.04, 0.16, 0.04))]),
    "Angel": rune("AngelRune", "AngelRune", "#FFF3B0", "ANGEL",
                  [shape("Halo", "Cylinder", "#FFD54A", pos=(0, 0.18, 0), scale=(0.34, 0.015, 0.34)),
                   shape("HaloHole", "Cylinder", "#FFF8E1", pos=(0, 0.19, 0), scale=(0.24, 0.016, 0.24)),
                   shape("Soul", "Sphere", "#FFFFFF", pos=(0, -0.02, 0), scale=(0.22, 0.22, 0.22)),
                   shape("WingL", "Box", "#FFFFFF", pos=(-0.18, 0.02, 0), scale=(0.16, 0.1, 0.02), rot=(0, 0, 20)),
                   shape("WingR", "Box", "#FFFFFF", pos=(0.18, 0.02, 0), scale=(0.16, 0.1, 0.02), rot=(0, 0, -20))]),
    "Armor": rune("ArmorRune", "ArmorRune", "#8FA3B8", "ARMOR",
                  [shape("Shield", "Box", "#9EA7B3", scale=(0.32, 0.38, 0.06)),
                   shape("Rim", "Box", "#5D6B7A", pos=(0, 0, -0.01), scale=(0.36, 0.42, 0.05)),
                   shape("CrossV", "Box", "#FFD54A", pos=(0, 0, 0.035), scale=(0.06, 0.3, 0.02)),
                   shape("CrossH", "Box", "#FFD54A", pos=(0, 0.05, 0.035), scale=(0.24, 0.06, 0.02))]),
    "Bomb": rune("BombRune", "BombRune", "#FF7043", "BOMB",
                 [shape("Ball", "Sphere", "#263238", scale=(0.3, 0.3, 0.3)),
                  shape("Cap", "Cylinder", "#546E7A", pos=(0, 0.16, 0), scale=(0.1, 0.03, 0.1)),
                  shape("Fuse", "Cylinder", "#A1887F", pos=(0.03, 0.22, 0), scale=(0.02, 0.05, 0.02), rot=(0, 0, -25)),
                  shape("Spark", "Sphere", "#FFC400", pos=(0.06, 0.28, 0), scale=(0.07, 0.07, 0.07))]),
    "Coin": rune("CoinRune", "CoinRune", "#FFC400", "LUCKY!",
                 [shape("Coin", "Cylinder", "#FFC400", rot=(90, 0, 0), scale=(0.34, 0.03, 0.34)),
                  shape("Gem", "Box", "#00E5FF", pos=(0, 0, 0.035), rot=(0, 0, 45), scale=(0.12, 0.12, 0.02))],
                 sound="gem03"),
    "FreezeSnow": rune("FreezeRune", "FreezeRune", "#8FE3FF", "FREEZE!",
                       [shape("Arm0", "Box", "#E1F5FE", scale=(0.44, 0.05, 0.05)),
                        shape("Arm1", "Box", "#E1F5FE", rot=(0, 0, 60), scale=(0.44, 0.05, 0.05)),
                        shape("Arm2", "Box", "#E1F5FE", rot=(0, 0, -60), scale=(0.44, 0.05, 0.05)),
                        shape("Core", "Sphere", "#4FC3F7", scale=(0.12, 0.12, 0.12))],
                       fields={"freezeType": "Snow"}),
    "FreezeElectric": rune("FreezeElectricRune", "FreezeRune", "#FFE14D", "SHOCK!",
                           [shape("Bolt0", "Box", "#FFEB3B", pos=(0.04, 0.12, 0), rot=(0, 0, -30), scale=(0.07, 0.2, 0.04)),
                            shape("Bolt1", "Box", "#FFEB3B", pos=(-0.02, 0.0, 0), rot=(0, 0, 60), scale=(0.07, 0.16, 0.04)),
                            shape("Bolt2", "Box", "#FFEB3B", pos=(-0.05, -0.12, 0), rot=(0, 0, -30), scale=(0.07, 0.2, 0.04))],
                           fields={"freezeType": "Electric"}),
    "Giant": rune("GiantRune", "GiantRune", "#E53935", "GIANT!",
                  [shape("Body", "Capsule", "#E53935", pos=(0, -0.05, 0), scale=(0.22, 0.3, 0.22)),
                   shape("Arrow", "Box", "#FFFFFF", pos=(0, 0.3, 0), scale=(0.06, 0.18, 0.06)),
                   shape("ArrowL", "Box", "#FFFFFF", pos=(-0.04, 0.36, 0), rot=(0, 0, -45), scale=(0.05, 0.12, 0.05)),
                   shape("ArrowR", "Box", "#FFFFFF", pos=(0.04, 0.36, 0), rot=(0, 0, 45), scale=(0.05, 0.12, 0.05))],
                  duration=8.0),
    "Gun": rune("GunRune", "GunRune", "#607D8B", "GUN!",
                [shape("Body", "Box", "#37474F", scale=(0.34, 0.1, 0.08)),
                 shape("Grip", "Box", "#5D4037", pos=(-0.1, -0.1, 0), rot=(0, 0, 15), scale=(0.08, 0.16, 0.07)),
                 shape("Barrel", "Cylinder", "#263238", pos=(0.2, 0.02, 0), rot=(0, 0, 90), scale=(0.05, 0.06, 0.05))],
                fields={"gunName": "Gun"}, sound="rune_gunshot"),
    "Invisible": rune("InvisibleRune", "InvisibleRune", "#B388FF", "INVISIBLE",
                      [shape("Ghost", "Capsule", "#D1C4E9", scale=(0.26, 0.3, 0.26)),
                       shape("EyeL", "Sphere", "#311B92", pos=(-0.05, 0.06, 0.11), scale=(0.05, 0.07, 0.03)),
                       shape("EyeR", "Sphere", "#311B92", pos=(0.05, 0.06, 0.11), scale=(0.05, 0.07, 0.03))],
                      duration=8.0),
    "Speed": rune("SpeedupRune", "SpeedupRune", "#43D15B", "SPEED UP!",
                  [shape("Sole", "Box", "#FFFFFF", pos=(0, -0.1, 0.02), scale=(0.16, 0.04, 0.34)),
                   shape("Shoe", "Box", "#43D15B", pos=(0, -0.02, -0.03), scale=(0.15, 0.14, 0.24)),
                   shape("Toe", "Box", "#43D15B", pos=(0, -0.05, 0.12), scale=(0.15, 0.08, 0.12)),
                   shape("Wing", "Box", "#FFFFFF", pos=(0.1, 0.04, -0.05), rot=(0, 0, -30), scale=(0.02, 0.12, 0.14))],
                  fields={"speedType": "Shoes", "bonusSpeed": 0.3}),
    "Skiing": rune("SkiingRune", "SpeedupRune", "#00BCD4", "SKIING!",
                   [shape("SkiL", "Box", "#00BCD4", pos=(-0.07, -0.1, 0), scale=(0.06, 0.02, 0.46)),
                    shape("SkiR", "Box", "#00BCD4", pos=(0.07, -0.1, 0), scale=(0.06, 0.02, 0.46)),
                    shape("TipL", "Box", "#00BCD4", pos=(-0.07, -0.06, 0.24), rot=(-40, 0, 0), scale=(0.06, 0.02, 0.1)),
                    shape("TipR", "Box", "#00BCD4", pos=(0.07, -0.06, 0.24), rot=(-40, 0, 0), scale=(0.06, 0.02, 0.1)),
                    shape("Pole", "Cylinder", "#ECEFF1", pos=(0, 0.05, 0), rot=(0, 0, 20), scale=(0.02, 0.2, 0.02))],
                   fields={"speedType": "Skiing", "bonusSpeed": 0.3}),
}


def mower_rune():
    """The mower: the pickup shows a small mower; the same model carries the driver when picked."""
    icon = [shape("MiniDeck", "Box", "#FF8F00", scale=(0.3, 0.1, 0.36)),
            shape("MiniEngine", "Box", "#424242", pos=(0, 0.09, -0.05), scale=(0.16, 0.1, 0.14)),
            shape("MiniBar", "Box", "#212121", pos=(0, 0.16, -0.18), rot=(30, 0, 0), scale=(0.24, 0.03, 0.03))]
    wheels = []
    for i, (x, z) in enumerate(((-0.75, 0.55), (0.75, 0.55), (-0.75, -0.55), (0.75, -0.55))):
        wheels.append(shape(f"Wheel{i}", "Cylinder", "#212121", pos=(x, 1.55, z), rot=(0, 0, 90), scale=(0.45, 0.12, 0.45)))
    # The model's origin sits under the driver; the machine itself stands 1.13 higher, so at scale 0.6
    # below a driver raised 0.67 it meets the ground.
    model = {"name": "Mower", "tag": "Car", "active": False, "components": [
        {"type": "FadeLoop", "loop": 5, "duration": 0.2, "alpha": 0.2},
        {"type": "Animator", "controller": "Animators/Mower"}],
        "children": [
            shape("Deck", "Box", "#FF8F00", pos=(0, 1.75, 0), scale=(1.5, 0.35, 1.7)),
            shape("Blade", "Cylinder", "#B0BEC5", pos=(0, 1.55, 0), scale=(1.3, 0.04, 1.3)),
            shape("Engine", "Box", "#424242", pos=(0, 2.1, -0.3), scale=(0.8, 0.4, 0.6)),
            shape("Seat", "Box", "#212121", pos=(0, 2.3, 0.25), scale=(0.6, 0.12, 0.5)),
            shape("Stripe", "Box", "#FFFFFF", pos=(0, 1.93, 0.86), scale=(1.2, 0.08, 0.02)),
            {"name": "Blades", "transform": {"position": [0, 1.6, 0], "scale": [1.4, 0.3, 1.4]},
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}]},
            {"name": "Smoke", "transform": {"position": [0, 2.5, -0.5]}, "active": False,
             "components": [{"type": "ParticleSystem", "main": {
                 "duration": 1.0, "loop": True, "playOnAwake": True,
                 "startLifetime": {"min": 0.6, "max": 0.9}, "startSpeed": {"min": 0.4, "max": 0.8},
                 "startSize": {"min": 0.12, "max": 0.22}, "startColor": {"min": "#9E9E9E", "max": "#E0E0E0"},
                 "gravityModifier": -0.2, "simulationSpace": "World", "maxParticles": 60},
                 "emission": {"rateOverTime": 14.0}, "shape": {"shape": "Sphere", "radius": 0.05},
                 "colorOverLifetime": {"enabled": True, "start": "#FFFFFFFF", "end": "#FFFFFF00"},
                 "useAutoRandomSeed": False, "randomSeed": 37}]},
        ] + wheels}
    r = rune("GrassMachineRune", "GrassMachineRune", "#FF8F00", "MOWER!", icon,
             fields={"model": "Mower", "smokeFx": "Mower/Smoke", "fadeLoop": "Mower",
                     "carCollider": "Mower/Blades", "carAnimator": "Mower"},
             extra_children=[model])
    return r


RUNES["GrassMachine"] = mower_rune()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, t in RUNES.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
    print(f"wrote {len(RUNES)} runes to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
