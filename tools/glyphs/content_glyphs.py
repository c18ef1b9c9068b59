#!/usr/bin/env python3
"""Lists every character the language tables and campaign files use, as glyph ranges for the font atlases
(engine/render/Font.cpp includes the output), so a word like "№" is drawn rather than shown as "?".

The build runs it: content_glyphs.py OUTPUT.inc FILE.json...
"""
import json
import os
import sys


def characters(value, out):
    if isinstance(value, str):
        out.update(ord(c) for c in value)
    elif isinstance(value, dict):
        for k, v in value.items():
            characters(k, out)
            characters(v, out)
    elif isinstance(value, list):
        for v in value:
            characters(v, out)


def ranges(points):
    out = []
    for p in sorted(points):
        if out and out[-1][0] + out[-1][1] == p:
            out[-1][1] += 1
        else:
            out.append([p, 1])
    return out


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    used = set()
    for path in argv[2:]:
        try:
            with open(path, encoding="utf-8") as f:
                characters(json.load(f), used)
        except (OSError, ValueError) as e:
            # The content checker reports a broken file; the font still gets the rest.
            sys.stderr.write(f"content_glyphs.py: {path}: {e}\n")
    used = {p for p in used if p >= 0x20}  # control characters are layout, not glyphs
    lines = ["// Written by tools/glyphs/content_glyphs.py at build time: the characters of the language tables and",
             "// campaign files, as {first code point, count}. Do not edit."]
    lines += ["{0x%X, %d}," % (first, count) for first, count in ranges(used)]
    text = "\n".join(lines) + "\n"
    try:
        with open(argv[1], encoding="utf-8") as f:
            if f.read() == text:
                return 0  # unchanged: nothing that includes it needs rebuilding
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
