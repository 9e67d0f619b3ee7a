#!/usr/bin/env python3
"""Writes the shop's icons into content/ui/icons from the catalogue and the skin definitions.

  python3 tools/icons/shop_icons.py            # from the repository root

For every skin entry of the ShopManager's catalogue (content/scenes/GameManager.scene.json):
  UISkins_<image>.json   shop B's cell: the character on a round badge in the skin's colour
  UISkins5_<image>.json  shop A's cell (character index 5): the same character on a card
and UISkins5_baby_red.json (the default character in red); for every weapon entry
UIWeapons_<image>.json: the weapon's HUD icon on a badge. Icon names carry no separators, so the
resource "UISkins/baby3" is the icon "UISkins_baby3".
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
ICONS = os.path.join(CONTENT, "ui", "icons")

# The character (the HUD's "character" icon), drawn in the skin's colour, with its face.
BODY = "M 18 60 Q 14 40 20 34 L 44 34 Q 50 40 46 60 Z"
ARMS = ["M 10 40 L 18 36 L 20 46 L 12 48 Z", "M 54 40 L 46 36 L 44 46 L 52 48 Z"]
# One head feature per skin index, so the skins tell apart at a glance.
FEATURES = [
    [],                                                                  # baby: plain
    [{"path": "M 20 10 L 26 2 L 30 10 Z"}, {"path": "M 34 10 L 38 2 L 44 10 Z"}],  # baby1: horns
    [{"circle": [18, 12, 6]}, {"circle": [46, 12, 6]}],                  # baby2: round ears
    [{"path": "M 16 14 L 14 0 L 26 8 Z"}, {"path": "M 48 14 L 50 0 L 38 8 Z"}],  # baby3: cat ears
    [{"path": "M 22 6 Q 32 -4 42 6 L 40 9 Q 32 2 24 9 Z"}],              # baby4: hair band
    [{"path": "M 29 6 L 32 -2 L 35 6 Z"}],                               # baby5: antenna tip
    [{"path": "M 14 18 Q 8 10 16 6 Q 18 14 20 16 Z"}, {"path": "M 50 18 Q 56 10 48 6 Q 46 14 44 16 Z"}],  # baby6: floppy ears
    [{"path": "M 20 8 L 24 0 L 28 8 L 32 0 L 36 8 L 40 0 L 44 8 Z"}],   # baby7: crown
]


def shade(colour, factor):
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(v * factor))) for v in (r, g, b))


def character(colour, index):
    layers = [{"fill": colour, "path": BODY}, {"fill": colour, "circle": [32, 22, 17]}]
    layers += [{"fill": colour, "path": p} for p in ARMS]
    layers += [dict(f, fill=shade(colour, 0.7)) for f in FEATURES[index % len(FEATURES)]]
    layers += [{"fill": "#202840", "circle": [26, 21, 3]}, {"fill": "#202840", "circle": [38, 21, 3]},
               {"fill": "#00000030", "path": "M 24 29 Q 32 34 40 29 Q 32 31 24 29 Z"}]
    return layers


def write(name, layers):
    with open(os.path.join(ICONS, name + ".json"), "w") as f:
        f.write('{"size": [64, 64], "layers": [\n  ')
        f.write(",\n  ".join(json.dumps(l) for l in layers))
        f.write("]}\n")


def main():
    scene = json.load(open(os.path.join(CONTENT, "scenes", "GameManager.scene.json")))
    data = None
    for root in scene["roots"]:
        for c in root.get("components", []):
            if c.get("type") == "ShopData":
                data = c
    badge = {"fill": "#1b2440", "circle": [32, 32, 31]}
    card = {"fill": "#1b2440", "path": "M 8 1 L 56 1 Q 63 1 63 8 L 63 56 Q 63 63 56 63 L 8 63 Q 1 63 1 56 L 1 8 Q 1 1 8 1 Z"}
    for index, entry in enumerate(data["characterSkins"]):
        skin = json.load(open(os.path.join(CONTENT, "Skins", entry["id"] + ".json")))
        colour = skin.get("Color", "#3a7bff")
        write("UISkins_" + entry["image"], [badge] + character(colour, index))
        write("UISkins5_" + entry["image"], [card] + character(colour, index))
    write("UISkins5_baby_red", [card] + character("#e53935", 0))
    for entry in data["weaponSkins"]:
        hud = {"Default": "weapon", "DragonKick": "kick", "BombWeapon": "bomb"}.get(entry["image"], "weapon")
        source = json.load(open(os.path.join(ICONS, hud + ".json")))
        write("UIWeapons_" + entry["image"], [badge] + source["layers"])


if __name__ == "__main__":
    main()
