#!/usr/bin/env python3
"""Writes assets/Scenes/WeaponScreen.json: the weapon screen's showroom, its panels and their bindings.

The layout is kept here as code so that rows, buttons and bindings stay consistent; run it from the repository
root after changing it and commit its output. The rifle list follows assets/Resources/weapons.json.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The house look (engine/render/Theme.h and the shared popups).
PANEL = [0.12, 0.14, 0.18, 0.94]
PANEL_DARK = [0.08, 0.09, 0.12, 0.9]
ACCENT = [0.96, 0.62, 0.16, 1]
BUTTON = [0.22, 0.25, 0.31, 1]
BUTTON_GREY = [0.4, 0.42, 0.47, 1]
TEXT = [0.96, 0.97, 0.98, 1]
TEXT_DIM = [0.68, 0.72, 0.78, 1]
GAIN = [0.42, 0.88, 0.5, 1]
TRACK = [0.22, 0.25, 0.3, 1]
COIN = [0.98, 0.78, 0.2, 1]
DIAMOND = [0.45, 0.85, 0.98, 1]
SCREEN = "@screen"
ENTRY_TEMPLATE = "UI/WeaponEntry"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(color, sliced=True, raycast=True):
    c = {"type": "Image", "color": color}
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, color=TEXT, align="MiddleCenter", bold=False, word=None, fit=False, wrap=True):
    comps = [{"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "bold": bold}]
    if not wrap:
        comps[0]["wrap"] = False
    if fit:
        comps[0].update({"bestFit": True, "minSize": max(10, size - 10), "maxSize": size})
    if word:
        comps.append({"type": "LanguageItem", "Id": word})
    return comps


def obj(name, components, children=None, id=None, active=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, value, size, rt, **kw):
    return obj(name, [rt] + text(value, size, **kw))


def call(method, arg=None, target=SCREEN):
    h = {"target": target, "call": method}
    if arg is not None:
        h["arg"] = arg
    return h


def button(name, rt, caption, word, handlers, color=BUTTON, size=24, id=None, active=None, extra=None):
    children = [label("Label", caption, size, stretch(), bold=True, word=word, fit=True)]
    children += extra or []
    return obj(name, [rt, image(color), {"type": "Button", "onClick": handlers}], children, id=id, active=active)


def tweener(closed, opened, speed=0.45, ease="OutCubic", at_start=False):
    return {"type": "UITweener", "fromPositipon": [closed[0], closed[1], 0], "toPosition": [opened[0], opened[1], 0],
            "Move": True, "moveSpeed": speed, "easeType": ease, "AnimateAtStart": at_start}


def coin_icon(name, x, color, diamond=False, active=None):
    """A small round coin, or a diamond (a square turned a quarter), beside a price."""
    rt = rect((0.5, 0.5), (x, 0), (22, 22))
    if diamond:
        rt["rotation"] = 45
        rt["sizeDelta"] = [18, 18]
        return obj(name, [rt, image(color, sliced=False, raycast=False)], active=active)
    return obj(name, [rt, image(color, raycast=False)], active=active)


# ---------------------------------------------------------------- showroom

def cube(name, pos, scale, color, lit=True, rot=None, mesh="Cube"):
    t = {"position": list(pos), "scale": list(scale)}
    if rot:
        t["rotation"] = list(rot)
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color, "lit": lit}]}


def showroom():
    camera = {"name": "Main Camera", "id": "camera", "transform": {"position": [0, 0, -1000]},
              "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 10, "farClipPlane": 5000,
                              "backgroundColor": [0.07, 0.08, 0.1, 1]}]}
    light = {"name": "Key Light", "transform": {"rotation": [38, -28, 0]},
             "components": [{"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1.05}]}
    # No fog: the showroom is small, and the shader's fog distance loses range at a thousand units.
    settings = {"name": "Render Settings",
                "components": [{"type": "RenderSettings", "ambientLight": [0.42, 0.44, 0.5, 1]}]}
    room = {"name": "Showroom", "children": [
        cube("Floor", [0, -420, 600], [500, 1, 320], [0.1, 0.11, 0.13, 1], mesh="Plane"),
        cube("BackWall", [0, 600, 1100], [600, 1, 200], [0.12, 0.13, 0.16, 1], rot=[-90, 0, 0], mesh="Plane"),
        # The stand the rifles rest on: the bipods' feet reach down to its top.
        cube("Plinth", [230, -150, 60], [1300, 26, 440], [0.18, 0.19, 0.23, 1]),
        cube("PlinthEdge", [230, -136, -161], [1300, 3, 3], [0.96, 0.62, 0.16, 1], lit=False),
        cube("StripHigh", [0, 380, 1090], [6000, 8, 2], [0.24, 0.27, 0.34, 1], lit=False),
        cube("StripLow", [0, -120, 1090], [6000, 4, 2], [0.18, 0.2, 0.25, 1], lit=False),
    ]}
    return [camera, light, settings, room]


# ---------------------------------------------------------------- stats

STATS = [("Damage", "Damage", 220), ("Range", "Range", 1600), ("Stability", "Stability", 100),
         ("MaxZoom", "Zoom", 20), ("ClipSize", "ClipSize", 20), ("Reload", "Reload", 6)]
ENGLISH = {"Damage": "Damage", "Range": "Range", "Stability": "Stability", "Zoom": "Zoom", "ClipSize": "Clip Size",
           "Reload": "Reload"}


def stat_row(index, key, word, max_value):
    y = 118 - index * 56
    slider = obj(f"{key}Slider", [
        rect((0, 0.5), (20, -12), (220, 12), pivot=(0, 0.5)),
        image(TRACK, raycast=False),
        {"type": "Slider", "minValue": 0, "maxValue": max_value, "interactable": False,
         "disabledColor": [1, 1, 1, 1], "fillRect": f"@fill{key}", "handleRect": f"@handle{key}"},
    ], [
        obj("Fill Area", [stretch()], [
            obj("Upgrade", [rect((0, 0.5), (0, 0), (0, 6), pivot=(0, 0.5)), image(GAIN, raycast=False)]),
            obj("Fill", [stretch(), image(ACCENT, raycast=False)], id=f"fill{key}"),
        ]),
        obj("Handle", [rect((0, 0.5), (0, 0), (0, 0)), image([0, 0, 0, 0], sliced=False, raycast=False)],
            id=f"handle{key}"),
    ], id=f"slider{key}")
    return obj(f"{key}Row", [rect((0.5, 1), (0, -78 - index * 56), (370, 52), pivot=(0.5, 1))], [
        label("Label", ENGLISH[word], 18, rect((0, 0.5), (20, 12), (220, 24), pivot=(0, 0.5)),
              color=TEXT_DIM, align="MiddleLeft", word=word, fit=True),
        slider,
        label("Value", "0", 22, rect((1, 0.5), (-18, 10), (100, 26), pivot=(1, 0.5)), align="MiddleRight", bold=True),
        label("UpgradeValue", "", 18, rect((1, 0.5), (-18, -14), (100, 22), pivot=(1, 0.5)), color=GAIN,
              align="MiddleRight", bold=True),
    ])


def stat_panel():
    rows = [stat_row(i, key, word, mx) for i, (key, word, mx) in enumerate(STATS)]
    hud = {"type": "WeaponStatHudController", "Name": "@weaponName"}
    for key, _, _ in STATS:
        hud[f"{key}Slider"] = f"@slider{key}"
    # Raised clear of the upgrade panel, which rises to 550 px from the top on a 720 px screen.
    return obj("StatPanel", [rect((0, 0.5), (28, 30), (370, 420), pivot=(0, 0.5)), image(PANEL), hud], [
        obj("WeaponName", [rect((0.5, 1), (0, -16), (340, 44), pivot=(0.5, 1))] +
            text("Dragunov SVD", 30, bold=True, fit=True), id="weaponName"),
        obj("Rule", [rect((0.5, 1), (0, -66), (330, 2), pivot=(0.5, 1)), image(ACCENT, sliced=False, raycast=False)]),
    ] + rows, id="stats")


# ---------------------------------------------------------------- panels

def bottom_menu():
    entries = [("WeaponsButton", "Weapons", "Weapons", [call("WeaponsScreenController.OpenWeaponBuyScreen")], BUTTON),
               ("UpgradeButton", "Upgrade", "Upgrade", [call("WeaponsScreenController.OnClickAction", "OpenUpgradePanel")], BUTTON),
               ("VideoButton", "Watch Video", "WatchVideo", [call("WeaponsScreenController.WatchVideoClicked")], BUTTON),
               ("SettingsButton", "Settings", "Settings", [call("WeaponsScreenController.OpenSettingsPopup")], BUTTON),
               ("PlayButton", "Play", "Play", [call("WeaponsScreenController.GoToMissionScreen")], ACCENT)]
    buttons = []
    for i, (name, caption, word, handlers, color) in enumerate(entries):
        rt = rect((0.5, 0.5), (-360 + i * 180, 0), (168, 78))
        if name != "VideoButton":
            buttons.append(button(name, rt, caption, word, handlers, color=color, size=22))
            continue
        # The reward under the caption, so the player knows what the video pays.
        # Hidden, with the row closing up, in a build without adverts.
        buttons.append(obj(name, [{"type": "AdsOnly"}, rt, image(color), {"type": "Button", "onClick": handlers}], [
            label("Label", caption, 20, rect((0, 0.42), (0, 0), (-12, 0), anchor_max=(1, 1)), bold=True, word=word, fit=True,
                  wrap=False),
            label("Reward", "+100", 18, rect((0.5, 0), (10, 18), (80, 22)), color=COIN, bold=True),
            obj("Coin", [rect((0.5, 0), (-26, 18), (16, 16)), image(COIN, raycast=False)]),
        ]))
    return obj("BottomMenu", [rect((0.5, 0), (64, -160), (920, 100)), image(PANEL_DARK),
                              tweener((64, -160), (64, 66), 0.4, "OutBack", at_start=True)], buttons, id="bottomMenu")


def back_button():
    return button("BackButton", rect((0, 0), (98, 66), (140, 78)), "Back", "Back",
                  [call("WeaponsScreenController.BackClicked")], color=BUTTON_GREY, size=24)


PARTS = [("Muzzle", 0), ("Ammo", 1), ("Body", 2), ("Grip", 3), ("Scope", 4), ("Clip", 5)]


def price_button(name, id, word, caption, handlers, icons, rt):
    children = [label("Caption", caption, 22, rect((0, 0.5), (16, 0), (96, 44), pivot=(0, 0.5)), align="MiddleLeft",
                      bold=True, word=word, fit=True),
                label("Text", "0", 24, rect((1, 0.5), (-14, 0), (80, 44), pivot=(1, 0.5)), align="MiddleRight", bold=True)]
    children += icons
    return obj(name, [rt, image(ACCENT), {"type": "Button", "onClick": handlers}], children, id=id, active=False)


def bottom_panel(name, id, components, children, active=False):
    """A panel in the bottom menu's place, so the rifle above it stays in view."""
    closed, opened = (70, -200), (70, 92)
    return obj(name, [rect((0.5, 0), closed, (970, 156)), image(PANEL)] + components + [tweener(closed, opened)],
               children, id=id, active=active)


def grid(col, row):
    """Cells of the bottom panels: four columns, two rows."""
    return (-345 + col * 230, 34 - row * 66)


def upgrade_panel():
    buttons = []
    for i, (part, number) in enumerate(PARTS):
        x, y = grid(i % 4, i // 4)
        b = button(f"{part}Button", rect((0.5, 0.5), (x, y), (218, 56)), part, part,
                   [call("UpgradeMenuControler.ShowUpgradeInfo", number, target="@upgradeMenu")], size=20, id=f"part{part}",
                   extra=[label("Level", "", 15, rect((0.5, 0), (0, 12), (200, 18)), color=TEXT_DIM, bold=True),
                          obj("Picked", [rect((0.5, 0), (0, 2), (180, 4)), image(ACCENT, sliced=False, raycast=False)],
                              active=False)])
        b["children"][0]["components"][0] = rect((0, 0.4), (0, 0), (-12, 0), anchor_max=(1, 1))
        buttons.append(b)
    x, y = grid(2, 1)
    buy = price_button("BuyButton", "buyUpgrade", "Upgrade", "Upgrade",
                       [call("UpgradeMenuControler.BuyUpgrade", target="@upgradeMenu")],
                       [coin_icon("CoinIcon", 30, COIN)], rect((0.5, 0.5), (x + 115, y), (448, 56)))
    buy["children"][0]["components"][0]["sizeDelta"] = [220, 44]
    buy["children"][1]["components"][0]["sizeDelta"] = [140, 44]
    buy["children"][2]["components"][0]["anchoredPosition"] = [100, 0]
    menu = {"type": "UpgradeMenuControler", "BuyBtn": "@buyUpgrade", "StatController": "@stats",
            "WeaponScreenController": SCREEN, "StorePopup": "@storePopup"}
    for part, _ in PARTS:
        menu[f"{part}Btn"] = f"@part{part}"
    return bottom_panel("UpgradePanel", "upgradeMenu", [menu], buttons + [buy])


def weapon_entry():
    """One cell of the rifle grid, as a template: the list makes one per rifle of the catalogue when it starts,
    names the caption and binds the press, so a rifle added to weapons.json appears without a change here."""
    return obj("Entry", [rect((0.5, 0.5), (0, 0), (218, 56)), image(BUTTON), {"type": "Button"}],
               [label("Name", "", 20, rect((0, 0.4), (0, 0), (-16, 0), anchor_max=(1, 1)), bold=True, fit=True),
                label("Status", "", 16, rect((0.5, 0), (6, 14), (120, 20)), color=TEXT_DIM, bold=True),
                obj("CoinIcon", [rect((0.5, 0), (-32, 14), (14, 14)), image(COIN, raycast=False)], active=False),
                obj("DiamondIcon", [dict(rect((0.5, 0), (-32, 14), (12, 12)), rotation=45),
                                    image(DIAMOND, sliced=False, raycast=False)], active=False)])


def page_button(name, x, caption, method):
    """A tall strip at the panel's edge, in the room beside the grid, that turns its page; hidden on one page."""
    return button(name, rect((0.5, 0.5), (x, 0), (28, 122)), caption, None,
                  [call("WeaponListController." + method, target="@weaponList")], size=30, active=False)


def weapon_list_panel():
    x, y = grid(3, 1)
    buy = price_button("BuyButton", "buyWeapon", "Buy", "Buy", [call("WeaponListController.BuySelectedWeapon", target="@weaponList")],
                       [coin_icon("CoinIcon", 4, COIN), coin_icon("DiamondIcon", 4, DIAMOND, diamond=True, active=False)],
                       rect((0.5, 0.5), (x, y), (218, 56)))
    select = obj("SelectButton", [rect((0.5, 0.5), (x, y), (218, 56)), image([0.3, 0.62, 0.4, 1]),
                                  {"type": "Button", "onClick": [call("WeaponListController.ChangeWeapon", target="@weaponList")]}],
                 [label("Label", "Select", 24, stretch(), bold=True, word="Select", fit=True)], id="selectWeapon", active=False)
    first_x, first_y = grid(0, 0)
    pitch_x, pitch_y = grid(1, 1)
    controller = {"type": "WeaponListController", "BuyBtn": "@buyWeapon", "SelectBtn": "@selectWeapon",
                  "WeaponScrnCtrl": SCREEN, "StorePopup": "@storePopup", "EntryTemplate": ENTRY_TEMPLATE,
                  "FirstCell": [first_x, first_y], "CellPitch": [pitch_x - first_x, first_y - pitch_y],
                  "PreviousPageBtn": "@previousRifles", "NextPageBtn": "@nextRifles"}
    previous = page_button("PreviousPage", -470, "<", "PreviousPage")
    previous["id"] = "previousRifles"
    following = page_button("NextPage", 470, ">", "NextPage")
    following["id"] = "nextRifles"
    return bottom_panel("WeaponListPanel", "weaponList", [controller], [buy, select, previous, following])


def loading_overlay():
    return obj("Loading", [stretch(), image([0.04, 0.05, 0.07, 0.94], sliced=False),
                           {"type": "ProgressSceneLoader", "progressText": "@loadingPercent", "loading": "@loadingBar"}], [
        label("Caption", "LOADING", 34, rect((0.5, 0.5), (0, 70), (600, 60)), bold=True, word="Loading"),
        obj("BarBack", [rect((0.5, 0.5), (0, 0), (640, 22)), image([0.16, 0.18, 0.22, 1], sliced=False)]),
        obj("Bar", [rect((0.5, 0.5), (0, 0), (636, 18)),
                    {"type": "Image", "imageType": "Filled", "color": ACCENT, "fillMethod": "Horizontal", "fillAmount": 0.0}],
            id="loadingBar"),
        label("Percent", "0 %", 24, rect((0.5, 0.5), (0, -46), (300, 40)), color=[0.85, 0.87, 0.9, 1]),
    ], id="loading", active=False)


def canvas():
    screen = {"type": "WeaponsScreenController", "Camera": "@camera", "loading": "@loading", "StatController": "@stats",
              "UpgradeGunsPanel": "@upgradeMenu", "UpgradeMenuRect": "@upgradeMenu", "UpgradeMenuToPosition": [70, 92, 0],
              "WeaponListPanel": "@weaponList", "BottomMenuPanel": "@bottomMenu", "StorePopup": "@storePopup",
              "BuyUpgradeBtn": "@buyUpgrade", "BuyWeaponBtn": "@buyWeapon", "ChangeWeaponBtn": "@selectWeapon",
              "StorePopupTemplate": "Popups/StorePopup", "SettingsPopup": "Popups/SettingsPopup",
              "TopBarTemplate": "UI/TopBar", "TopBarParent": "@topBarSlot", "UiRoot": "@overlay"}
    loading = loading_overlay()
    loading["children"][3]["id"] = "loadingPercent"
    # The shared top bar keeps its readouts on the right; the screen's title sits at its left, drawn over it.
    top_bar = obj("TopBarSlot", [stretch()], id="topBarSlot")
    title = label("Title", "ARSENAL", 34, rect((0, 1), (36, -42), (360, 56), pivot=(0, 0.5)), bold=True, word="Arsenal",
                  align="MiddleLeft")
    store = {"name": "StorePopup", "id": "storePopup", "active": False, "template": "Popups/StorePopup"}
    overlay = obj("Overlay", [stretch()], [store], id="overlay")
    return obj("Canvas", [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                           "match": 0.5}, stretch(), screen],
               [top_bar, title, stat_panel(), bottom_menu(), back_button(), upgrade_panel(), weapon_list_panel(), overlay, loading],
               id="screen")


def write(document, path):
    out = os.path.join(ROOT, "assets", path)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", out)


def main():
    write({"objects": showroom() + [canvas()]}, "Scenes/WeaponScreen.json")
    write(weapon_entry(), "Resources/" + ENTRY_TEMPLATE + ".json")
    return 0


if __name__ == "__main__":
    sys.exit(main())
