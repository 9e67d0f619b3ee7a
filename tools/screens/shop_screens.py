#!/usr/bin/env python3
"""Writes the shop's content: both screen variants, the scene that holds the chosen one, the
preview character and its animator.

  python3 tools/screens/shop_screens.py        # from anywhere; writes into content/

  content/screens/ShopA.json        variant A (UIShop2, CharacterItemView2 / WeaponItemView2 cells)
  content/screens/ShopB.json        variant B (UIShop, CharacterItemView1 / WeaponItemView1 cells)
  content/screens/ShopCellA.json, ShopCellB.json   the look of one cell of each variant; the
                                    screens hold one instance per catalogue entry
  content/scenes/Shop2.scene.json   the scene "Shop2": a ShopVariant that puts one variant in it
  content/Characters/ShopPreview.json  the preview character: the unit's model (copied from
                                    content/Characters/Baby.json, so regenerate after a model
                                    change) with a skin and a weapon slot, on layer Result
  content/Animators/ShopPreview.json   its animator: Idle, "Preview" (a wave), "PreviewAttack"

Layout (720 x 1280 reference units): the gem count and the close button on top, the preview
character in the upper half (drawn by the screen's own camera, which clears to the shop's
backdrop colour and sees only the preview's layers), the two tabs, the cell grid of the visible
tab, then the buy / unlock and the video buttons. The cell count per kind is the catalogue's.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
RESULT, ARMOR = 12, 27
PREVIEW_AT = [0, -1000, 0]


def rt(amin, amax=None, pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def img(sprite=None, color="#FFFFFF", ray=False):
    d = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        d["sprite"] = sprite
    return d


def txt(t, size=32, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color}


def button(target, component, method):
    return {"type": "Button", "onClick": [{"target": target, "component": component, "method": method}]}


def obj(name, components, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = components
    if children:
        o["children"] = children
    return o


def catalogue():
    scene = json.load(open(os.path.join(CONTENT, "scenes", "GameManager.scene.json")))
    for root in scene["roots"]:
        for c in root.get("components", []):
            if c.get("type") == "ShopData":
                return c["characterSkins"], c["weaponSkins"]
    raise SystemExit("no ShopData in the boot scene")


def preview_character():
    baby = json.load(open(os.path.join(CONTENT, "Characters", "Baby.json")))
    model = copy.deepcopy([c for c in baby["root"]["children"] if c["name"] == "Model"][0])
    for c in model["components"]:
        if c["type"] == "AnimatorSetup":
            c["controller"] = "Animators/ShopPreview"

    def layer(o):
        o["layer"] = RESULT
        for ch in o.get("children", []):
            layer(ch)
    layer(model)
    root = obj("ShopPreview", [
        {"type": "SkinController", "model": "Model"},
        {"type": "WeaponController", "weaponHolder": "Model/Hand/WeaponHolder",
         "animator": "Model", "equipOnCreate": False}], [model], layer=RESULT)
    return {"kind": "template", "root": root}


def preview_animator():
    states = [
        {"name": "Idle", "clip": "idle", "length": 1.0, "loop": True, "pose": "idle"},
        {"name": "Preview", "clip": "wave", "length": 1.0, "loop": False, "pose": "victory"},
        {"name": "PreviewAttack", "clip": "attack", "length": 0.6, "loop": False, "pose": "attack"},
    ]
    any_state = [{"to": s, "duration": 0.05, "conditions": [{"parameter": s, "mode": "if"}]}
                 for s in ("Preview", "PreviewAttack")]
    back = [{"from": s, "to": "Idle", "hasExitTime": True, "exitTime": 1.0, "duration": 0.1}
            for s in ("Preview", "PreviewAttack")]
    return {"name": "ShopPreview",
            "parameters": [{"name": "Preview", "type": "trigger"}, {"name": "PreviewAttack", "type": "trigger"}],
            "defaultState": "Idle", "states": states, "transitions": back, "anyState": any_state}


def cell_template(variant):
    """The look of one cell: the body (Panel) with the icon, the locked overlay and (A) the price
    tag; the equipped / selected mark; the select control over the whole cell (each instance
    adds its ShopItemView and binds the control to its "Select")."""
    children = [
        obj("Selected", [rt((0.5, 0.5), size=(170, 170)), img("panel", "#FFD54A")], active=False),
        obj("Panel", [rt((0.5, 0.5), size=(150, 150)), img("panel", "#2D3A56")], [
            obj("Icon", [rt((0.5, 0.5), pos=(0, 8), size=(116, 116)), img()]),
            obj("Unknown", [rt((0.5, 0.5), pos=(0, 8), size=(80, 80)), img("unknown", "#FFFFFFD0")], active=False),
        ]),
        obj("Sparkle", [{"type": "ParticleSystem", "main": {
            "duration": 0.6, "loop": False, "playOnAwake": False, "startLifetime": {"min": 0.3, "max": 0.5},
            "startSpeed": {"min": 60, "max": 120}, "startSize": {"min": 8, "max": 16},
            "startColor": {"min": "#FFD23A", "max": "#FFFFFF"}, "maxParticles": 24},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 16}]},
            "shape": {"shape": "Circle", "radius": 40}}]),
        obj("Select", [rt((0.5, 0.5), size=(160, 160)), img(None, "#00000000", True), {"type": "Button"}]),
    ]
    if variant == "A":
        children[1]["children"].append(
            obj("PriceTag", [rt((0.5, 0), pos=(0, 14), size=(130, 40)), img("panel", "#101624")], [
                obj("Gem", [rt((0, 0.5), pos=(22, 0), size=(30, 30)), img("gem")]),
                obj("Price", [rt((0.5, 0.5), pos=(14, 0), size=(90, 36)), txt("", 26, "#FFE066")]),
            ], active=False))
    return {"kind": "template", "root": obj("Cell", [rt((0.5, 1), size=(160, 160))], children)}


def cell(kind_path, i, item, variant, kind):
    """An instance of the variant's cell template with the cell component of its kind."""
    path = "%s/Content/Cell%d" % (kind_path, i)
    comp = {"type": item, "image": path + "/Panel/Icon", "selectButton": path + "/Select",
            "selectedIcon": path + "/Selected", "unknown": path + "/Panel/Unknown", "panel": path + "/Panel",
            "particle": path + "/Sparkle"}
    if variant == "A":
        comp["priceText"] = path + "/Panel/PriceTag/Price"
        if kind == "skin" and i == 0:
            comp["isDefaultCharacter"] = True
    col, row = i % 4, i // 4
    return {"template": "screens/ShopCell" + variant, "name": "Cell%d" % i,
            "components": {"RectTransform": {"anchoredPosition": [-255 + 170 * col, -95 - 175 * row]}},
            "addComponents": [comp],
            "overrides": {"Select": {"components": {"Button": {
                "onClick": [{"target": path, "component": "ShopItemView", "method": "Select"}]}}}}}


def cell_list(name, item, entries, variant, kind, visible):
    path = "Canvas/" + name
    rows = (len(entries) + 3) // 4
    cells = [cell(path, i, item, variant, kind) for i in range(len(entries))]
    content = obj("Content", [rt((0, 1), (1, 1), pos=(0, 0), size=(0, 20 + 175 * rows))], cells)
    scroll = {"type": "ScrollRect", "content": path + "/Content", "horizontal": False, "vertical": True}
    return obj(name, [rt((0.5, 0), pos=(0, 330), size=(700, 380)), img(None, "#00000000", True),
                      {"type": "RectMask2D"}, scroll], [content], active=visible)


def tab(root, name, label, method, index):
    return obj(name, [rt((0.5, 0.5), pos=(-150 + 300 * index, 0), size=(280, 80)), img(None, "#00000000", True),
                      button(root, "ShopScreen", method)], [
        obj("On", [rt((0.5, 0.5), size=(280, 80)), img("panel", "#FFD54A")],
            [obj("Label", [rt((0.5, 0.5), size=(260, 70)), txt(label, 34, "#1B2440")])], active=index == 0),
        obj("Off", [rt((0.5, 0.5), size=(280, 80)), img("panel", "#3B4A6B")],
            [obj("Label", [rt((0.5, 0.5), size=(260, 70)), txt(label, 34, "#C8D0E0")])], active=index != 0),
    ])


def screen(variant, skins, weapons):
    root = "ShopA" if variant == "A" else "ShopB"
    cls = "UIShop2" if variant == "A" else "UIShop"
    skin_item = "CharacterItemView2" if variant == "A" else "CharacterItemView1"
    weapon_item = "WeaponItemView2" if variant == "A" else "WeaponItemView1"
    name = root
    root = ""  # references inside a template start below its root; "" is the root itself
    c = "Canvas/"
    comp = {"type": cls, "tabButtons": [c + "Tabs/Skins", c + "Tabs/Weapons"],
            "scrollCharacter": c + "Skins", "scrollWeapon": c + "Weapons",
            "skinController": "Preview", "weaponController": "Preview",
            "coinText": c + "Top/Gems/Amount", "characterAnimator": "Preview/Model",
            "appearParticle": "Preview/Appear", "adsGemButton": c + "Bottom/AdsGem",
            "gemGroup": c + "Bottom/AdsGem/GemGroup", "gemPoint": c + "Top/Gems/Icon",
            "characterItemViews": [c + "Skins/Content/Cell%d" % i for i in range(len(skins))],
            "weaponItemViews": [c + "Weapons/Content/Cell%d" % i for i in range(len(weapons))]}
    bottom = []
    if variant == "A":
        comp["buyButton"] = c + "Bottom/Buy"
        comp["adsGemText"] = c + "Bottom/AdsGem/Label"
        bottom.append(obj("Buy", [rt((0.5, 0.5), pos=(-170, 0), size=(300, 110)), img("panel", "#3DBE5A", True),
                                  button(root, "UIShop2", "OnBuyClicked")],
                          [obj("Label", [rt((0.5, 0.5), size=(280, 90)), txt("BUY", 44)])], active=False))
    else:
        comp["unlockButton"] = c + "Bottom/Unlock"
        comp["priceText"] = c + "Bottom/Unlock/Price"
        bottom.append(obj("Unlock", [rt((0.5, 0.5), pos=(-170, 0), size=(300, 110)), img("panel", "#3DBE5A", True),
                                     {"type": "Button"}], [
            obj("Label", [rt((0.5, 1), pos=(0, -28), size=(280, 44)), txt("UNLOCK RANDOM", 26)]),
            obj("Gem", [rt((0.5, 0), pos=(-50, 32), size=(40, 40)), img("gem")]),
            obj("Price", [rt((0.5, 0), pos=(20, 32), size=(120, 44)), txt("", 34, "#FFE066")])]))
    gems = [obj("Gem%d" % i, [rt((0.5, 0.5), size=(44, 44)), img("gem")], active=False) for i in range(8)]
    bottom.append(obj("AdsGem", [rt((0.5, 0.5), pos=(170, 0), size=(300, 110)), img("panel", "#7B4DFF", True),
                                 button(root, "ShopScreen", "AdsGem")], [
        obj("Play", [rt((0, 0.5), pos=(50, 0), size=(60, 60)), img("play")]),
        obj("Gem", [rt((0.5, 0.5), pos=(70, 0), size=(44, 44)), img("gem")]),
        obj("Label", [rt((0.5, 0.5), pos=(-10, 0), size=(140, 80)), txt("+500" if variant == "B" else "", 38)]),
        obj("GemGroup", [rt((0.5, 0.5), size=(0, 0))], gems)]))
    canvas = obj("Canvas", [{"type": "Canvas"}, rt((0, 0), (1, 1))], [
        # Takes every touch the controls do not: none reaches the level behind the shop.
        obj("Blocker", [rt((0, 0), (1, 1)), img(None, "#00000000", True)]),
        obj("Top", [rt((0, 1), (1, 1), pos=(0, -70), size=(0, 140)), img(None, "#1B2440E0")], [
            obj("Title", [rt((0.5, 0.5), size=(300, 80)), txt("SHOP", 52, "#FFD54A")]),
            obj("Gems", [rt((0, 0.5), pos=(130, 0), size=(220, 80)), img("panel", "#101624")], [
                obj("Icon", [rt((0, 0.5), pos=(36, 0), size=(56, 56)), img("gem")]),
                obj("Amount", [rt((0.5, 0.5), pos=(26, 0), size=(150, 70)), txt("0", 38, align="MiddleLeft")])]),
            obj("Close", [rt((1, 0.5), pos=(-70, 0), size=(90, 90)), img("close", ray=True),
                          button(root, "ShopScreen", "OnBackButtonPressed")])]),
        obj("Lower", [rt((0, 0), (1, 0), pos=(0, 310), size=(0, 620)), img(None, "#1B2440F0", True)]),
        obj("Tabs", [rt((0.5, 0), pos=(0, 570), size=(600, 80))],
            [tab(root, "Skins", "SKINS", "ShowCharacterTab", 0), tab(root, "Weapons", "WEAPONS", "ShowWeaponTab", 1)]),
        cell_list("Skins", skin_item, skins, variant, "skin", True),
        cell_list("Weapons", weapon_item, weapons, variant, "weapon", False),
        obj("Bottom", [rt((0.5, 0), pos=(0, 80), size=(680, 120))], bottom),
    ])
    preview = {"template": "Characters/ShopPreview", "name": "Preview",
               "transform": {"position": PREVIEW_AT, "rotation": [0, 200, 0]}, "children": []}
    preview["children"].append(obj("Appear", [{"type": "ParticleSystem", "main": {
        "duration": 0.8, "loop": False, "playOnAwake": False, "startLifetime": {"min": 0.4, "max": 0.8},
        "startSpeed": {"min": 0.6, "max": 1.6}, "startSize": {"min": 0.05, "max": 0.12},
        "startColor": {"min": "#FFD23A", "max": "#FFFFFF"}, "simulationSpace": "World", "maxParticles": 60},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
        "shape": {"shape": "Sphere", "radius": 0.3}}], layer=RESULT, transform={"position": [0, 0.4, 0]}))
    camera = obj("PreviewCamera", [{"type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.1, "farClipPlane": 20,
                                    "cullingMask": (1 << RESULT) | (1 << ARMOR), "clearFlags": "SolidColor",
                                    "backgroundColor": "#24305A", "depth": 5}],
                 transform={"position": [0, PREVIEW_AT[1] + 0.1, 3.0], "rotation": [0, 180, 0]})
    box = obj("RotateBox", [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.45, 0], "size": [1.2, 1.2, 1.2]}],
              layer=RESULT, transform={"position": PREVIEW_AT})
    comp_rotate = {"type": "RotateCharacterUI", "camera": "PreviewCamera", "hitLayer": 1 << RESULT,
                   "babyPreview": "Preview", "rotateBox": "RotateBox"}
    return {"kind": "template", "root": obj(name, [comp, comp_rotate], [preview, camera, box, canvas], layer=5)}


def dump(path, data):
    with open(os.path.join(CONTENT, path), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    skins, weapons = catalogue()
    dump(os.path.join("Animators", "ShopPreview.json"), preview_animator())
    dump(os.path.join("Characters", "ShopPreview.json"), preview_character())
    dump(os.path.join("screens", "ShopCellA.json"), cell_template("A"))
    dump(os.path.join("screens", "ShopCellB.json"), cell_template("B"))
    dump(os.path.join("screens", "ShopA.json"), screen("A", skins, weapons))
    dump(os.path.join("screens", "ShopB.json"), screen("B", skins, weapons))
    dump(os.path.join("scenes", "Shop2.scene.json"), {"kind": "scene", "roots": [
        obj("Shop2", [{"type": "ShopVariant", "variantA": "screens/ShopA", "variantB": "screens/ShopB"}], layer=5)]})


if __name__ == "__main__":
    main()
