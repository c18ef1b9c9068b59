"""What the UI generators share: the palette, the rectangle components and the writing of a generated file.

Imported by the generators beside it (each is run as python3 tools/uigen/NAME.py, so this folder is on the path).
"""
import json
import os

WHITE = [0.96, 0.97, 0.98, 1]
ORANGE = [0.96, 0.62, 0.16, 1]
BUTTON = [0.22, 0.25, 0.3, 1]

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": [x, y],
            "sizeDelta": [w, h], "pivot": [0.5, 0.5]}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}


def write(relative, content):
    """Writes `content` as JSON to the asset at `relative` (from assets/Resources) and says so."""
    path = os.path.join(ROOT, "assets", "Resources", relative)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(content, out, indent=2, ensure_ascii=False)
        out.write("\n")
    print("wrote", os.path.relpath(path, ROOT))
