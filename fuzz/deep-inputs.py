#!/usr/bin/env python3
# Writes the deep inputs under fuzz/crashes/: each harness's document with one value nested 20,000 levels
# deep where its loader would quote it in a message, or walk it (a scene's children), so every path that
# still recurses over nesting meets it. Without the depth guard in engine/reflect/JsonText.cpp each one
# overflows the 1 MiB stack the replay gives it (about 10,000 levels do); with it they are refused at once.
#   python3 fuzz/deep-inputs.py     (then commit what it writes)
import os

DEPTH = 20000
HERE = os.path.dirname(os.path.abspath(__file__))


def nested_list(depth):
    return "[" * depth + "]" * depth


INPUTS = {
    "campaign/deep-quoted-id.json": '{"Cities":[{"Id":%s}]}' % nested_list(DEPTH),
    "languages/deep-quoted-name.json": '{"Languages":[{"Name":%s,"Words":{}}]}' % nested_list(DEPTH),
    "rifles/deep-quoted-name.json": '{"Weapons":[{"Name":%s}]}' % nested_list(DEPTH),
    "upgrades_save/deep-quoted-name.json": '{"Weapons":[{"Name":%s}]}' % nested_list(DEPTH),
    "save_text/deep-list.json": nested_list(DEPTH),
    "scene/deep-child-objects.json": '{"objects":[' + '{"children":[' * DEPTH + ']}' * DEPTH + ']}',
}


def main():
    for name, text in INPUTS.items():
        path = os.path.join(HERE, "crashes", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
