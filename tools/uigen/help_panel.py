#!/usr/bin/env python3
"""Writes the controls help panel (assets/Resources/PlayScreen/HelpPanel.json): a title, three tabs (touch first,
then mouse and keyboard, then gamepad), one page of rows per tab, and a close button. Sized to fit the reference
canvas at every screen from 4:3 to 21:9: a page holds at most PAGE_ROWS rows, one line per row in PAGES below.

Run from the repository root: python3 tools/uigen/help_panel.py
"""
from widgets import BUTTON, ORANGE, WHITE, fill, rect, write

ROW_TEXT = [0.88, 0.9, 0.93, 1]

PANEL = (900, 560)  # fits the 623 units a 21:9 screen leaves of the 720-high reference canvas
PAGE_ROWS = 5
ROW_STEP = 62
ROW_HEIGHT = 58
PAGE_TOP = 128

# Each page: its object, its tab's caption word, and its rows (word ids, one line each).
PAGES = [
    ("TouchPage", "touchPage", "TouchTab", "touchTab", "ControlsTouch", ["TouchLook", "TouchZoom", "TouchFire", "TouchPause"]),
    ("MousePage", "mousePage", "MouseTab", "mouseTab", "ControlsMouse", ["KeyLook", "KeyZoom", "KeyFire", "KeyReload", "KeyPause"]),
    ("PadPage", "padPage", "PadTab", "padTab", "ControlsPad", ["PadLook", "PadMenus"]),
]


def text(word, size, color=WHITE, bold=False, align="MiddleCenter"):
    t = {"type": "Text", "text": word, "fontSize": size, "alignment": align, "color": color, "bestFit": True,
         "minSize": 12, "maxSize": size}
    if bold:
        t["bold"] = True
    return [t, {"type": "LanguageItem", "Id": word}]


def tab(name, selected_id, word, index, x, w):
    return {"name": name, "components": [rect(x, 0, w, 52), {"type": "Image", "imageType": "Sliced", "color": BUTTON},
                                         {"type": "Button", "onClick": [{"target": "@help", "call": "OptionsHelpPanel.ShowPage", "arg": index}]}],
            "children": [
                {"name": "Label", "components": [rect(0, 0, w - 16, 46)] + text(word, 22)},
                {"name": "Selected", "id": selected_id, "active": index == 0,
                 "components": [fill(), {"type": "Image", "imageType": "Sliced", "color": ORANGE, "raycastTarget": False}],
                 "children": [{"name": "Label", "components": [rect(0, 0, w - 16, 46)] + text(word, 22, bold=True)}]}]}


def page(name, page_id, rows, index):
    assert len(rows) <= PAGE_ROWS, name
    return {"name": name, "id": page_id, "active": index == 0, "components": [rect(0, -20, 840, PAGE_ROWS * ROW_STEP)],
            "children": [{"name": word, "components": [rect(0, PAGE_TOP - i * ROW_STEP - (PAGE_ROWS * ROW_STEP) / 2 + 150, 820, ROW_HEIGHT)]
                          + text(word, 24, ROW_TEXT)} for i, word in enumerate(rows)]}


def panel():
    w, h = PANEL
    tab_w = 270
    tabs = {"name": "Tabs", "components": [rect(0, h / 2 - 112, 3 * tab_w + 40, 56)],
            "children": [tab(t, tid, word, i, (i - 1) * (tab_w + 20), tab_w) for i, (_, _, t, tid, word, _) in enumerate(PAGES)]}
    controller = {"type": "OptionsHelpPanel"}
    for _, pid, _, tid, _, _ in PAGES:
        controller[pid] = "@" + pid
        controller[tid] = "@" + tid
    return {"name": "HelpPanel", "id": "help",
            "components": [fill(), {"type": "Image", "color": [0, 0, 0, 0.72]}, controller],
            "children": [{"name": "Panel", "components": [rect(0, 0, w, h), {"type": "Image", "imageType": "Sliced", "color": [0.12, 0.14, 0.18, 1]}],
                          "children": [
                              {"name": "Accent", "components": [dict(rect(0, 0, w, 6, (0.5, 1)), pivot=[0.5, 1]), {"type": "Image", "color": ORANGE, "raycastTarget": False}]},
                              {"name": "Title", "components": [rect(0, h / 2 - 48, 800, 52)] + text("Controls", 36, bold=True)},
                              tabs]
                          + [page(name, pid, rows, i) for i, (name, pid, _, _, _, rows) in enumerate(PAGES)]
                          + [{"name": "CloseButton", "components": [rect(0, -h / 2 + 46, 240, 60), {"type": "Image", "imageType": "Sliced", "color": ORANGE},
                                                                  {"type": "Button", "onClick": [{"target": "@help", "call": "OptionsHelpPanel.Close"}]}],
                              "children": [{"name": "Label", "components": [rect(0, 0, 220, 56)] + text("Close", 26)}]}]}]}


if __name__ == "__main__":
    write("PlayScreen/HelpPanel.json", panel())
