#!/usr/bin/env python3
"""Writes the settings dialog's rows (assets/Resources/Popups/SettingsRows.json): the sound column and the play
options column, one row a line in ROWS below, and the help line under them, for a window 1220x600 (it fits the
623 units a 21:9 screen leaves of the 720-high reference canvas). The main menu's settings window and
the settings popup of the other screens both hold this one template, so a row added here shows everywhere.

Run from the repository root: python3 tools/uigen/settings_dialog.py
"""
from widgets import BUTTON, ORANGE, WHITE, fill, rect, write

TITLE_ORANGE = [0.96, 0.66, 0.2, 1]
HELP_TEXT = [0.85, 0.87, 0.9, 1]

# Columns: x of the left edge in the window (1220 wide, centred on 0); a row is 560 wide.
COLUMNS = {"sound": -580, "options": 20}
ROW_Y = [130, 66, 2, -62, -126]  # five slots per column; the sound column has slot 4 free
ROW_HEIGHT = 56
NAME_WIDTH = 290
CONTROL_LEFT = 300  # from the column's left edge
CONTROL_WIDTH = 260
ROW_WIDTH = CONTROL_LEFT + CONTROL_WIDTH
HALF = ROW_WIDTH / 2


def text(value, size, align="MiddleCenter", color=WHITE, word=None, best_fit=False, bold=False):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color}
    if bold:
        t["bold"] = True
    if best_fit:
        t.update({"bestFit": True, "minSize": 14, "maxSize": size})
    out = [t]
    if word:
        out.append({"type": "LanguageItem", "Id": word})
    return out


def call(method, arg=None):
    c = {"target": "@rows", "call": "SettingsPopupController." + method}
    if arg is not None:
        c["arg"] = arg
    return c


def segment(name, x, w, label, handler, selected_id, word=None):
    """One choice of a row: grey, and filled orange with a bold caption while it is the current state."""
    return {"name": name, "components": [rect(x, 0, w, ROW_HEIGHT), {"type": "Image", "imageType": "Sliced", "color": BUTTON},
                                         {"type": "Button", "onClick": [handler]}],
            # The label first: the orange fill of the current state is drawn over it, with its own dark label.
            "children": [
                {"name": "Label", "components": [rect(0, 0, w - 12, ROW_HEIGHT - 8)] + text(label, 22, word=word, best_fit=True)},
                {"name": "Selected", "id": selected_id, "active": False,
                 "components": [fill(), {"type": "Image", "imageType": "Sliced", "color": ORANGE, "raycastTarget": False}],
                 "children": [{"name": "Label", "components": [rect(0, 0, w - 12, ROW_HEIGHT - 8)] +
                               text(label, 22, word=word, best_fit=True, bold=True)}]}]}


def row(name, column, slot, word, controls):
    left = COLUMNS[column]
    centre_x = left + HALF
    return {"name": name, "components": [rect(centre_x, ROW_Y[slot], ROW_WIDTH, ROW_HEIGHT + 8)],
            "children": [{"name": "Name", "components": [rect(NAME_WIDTH / 2 - HALF, 0, NAME_WIDTH, ROW_HEIGHT + 8)] +
                          text(word, 22, "MiddleLeft", word=word, best_fit=True)}] + controls}


def choices(options):
    """Segments side by side over the control area: (name, label, word, handler, selected id)."""
    gap = 4
    w = (CONTROL_WIDTH - gap * (len(options) - 1)) / len(options)
    out = []
    for i, (name, label, word, handler, selected) in enumerate(options):
        x = CONTROL_LEFT - HALF + w / 2 + i * (w + gap)
        out.append(segment(name, x, w, label, handler, selected, word))
    return out


def on_off(on_handler, off_handler, on_id, off_id):
    return choices([("OnButton", "On", "On", on_handler, on_id), ("OffButton", "Off", "Off", off_handler, off_id)])


def stepper(value_id):
    x0 = CONTROL_LEFT - HALF
    def button(name, x, label, handler):
        return {"name": name, "components": [rect(x, 0, 64, ROW_HEIGHT), {"type": "Image", "imageType": "Sliced", "color": BUTTON},
                                             {"type": "Button", "onClick": [handler]}],
                "children": [{"name": "Label", "components": [rect(0, 0, 64, ROW_HEIGHT)] + text(label, 34, bold=True)}]}
    return [button("DownButton", x0 + 32, "-", call("LookSpeedDown")),
            {"name": "Value", "id": value_id, "components": [rect(x0 + CONTROL_WIDTH / 2, 0, 130, ROW_HEIGHT)] + text("1x", 24, bold=True)},
            button("UpButton", x0 + CONTROL_WIDTH - 32, "+", call("LookSpeedUp"))]


def column_title(name, column, word):
    return {"name": name, "components": [rect(COLUMNS[column] + HALF, 190, 540, 40)] + text(word, 28, color=TITLE_ORANGE, word=word)}


# One line a row: name, column, slot, caption word, its controls.
ROWS = [
    row("MusicRow", "sound", 0, "Music", on_off(call("MusicOn"), call("MusicOFF"), "musicOn", "musicOff")),
    row("SoundRow", "sound", 1, "Sound", on_off(call("SoundOn"), call("SoundOFF"), "soundOn", "soundOff")),
    row("BloodRow", "sound", 2, "Blood", on_off(call("SetBlood", True), call("SetBlood", False), "bloodOn", "bloodOff")),
    row("GraphicsRow", "sound", 3, "Graphics",
        choices([("LowButton", "Low", "GraphicsLow", call("SetGraphics", False), "graphicsLow"),
                 ("HighButton", "High", "GraphicsHigh", call("SetGraphics", True), "graphicsHigh")])),
    row("InvertLookRow", "options", 0, "InvertLook",
        on_off(call("SetInvertLook", True), call("SetInvertLook", False), "invertLookOn", "invertLookOff")),
    row("LookSpeedRow", "options", 1, "LookSpeed", stepper("lookSpeedValue")),
    row("LeftHandedRow", "options", 2, "LeftHanded",
        on_off(call("SetLeftHanded", True), call("SetLeftHanded", False), "leftHandedOn", "leftHandedOff")),
    row("TextSizeRow", "options", 3, "TextSize",
        choices([("Size100", "100%", None, call("SetTextSize", 100), "textSize100"),
                 ("Size125", "125%", None, call("SetTextSize", 125), "textSize125"),
                 ("Size150", "150%", None, call("SetTextSize", 150), "textSize150")])),
    row("ColourSafeRow", "options", 4, "ColourSafePeople",
        on_off(call("SetColourSafePeople", True), call("SetColourSafePeople", False), "colourSafeOn", "colourSafeOff")),
]

# Help lines: (object id and name, word). The controller shows the one for the option last touched, in its state.
HELP = [("invertLookHelp", "InvertLookHelp"), ("invertLookHelpOff", "InvertLookHelpOff"),
        ("lookSpeedHelp", "LookSpeedHelp"),
        ("leftHandedHelp", "LeftHandedHelp"), ("leftHandedHelpOff", "LeftHandedHelpOff"),
        ("textSizeHelp", "TextSizeHelp"),
        ("colourSafeHelp", "ColourSafePeopleHelp"), ("colourSafeHelpOff", "ColourSafePeopleHelpOff"),
        ("graphicsHelp", "GraphicsHelp"), ("graphicsHelpHigh", "GraphicsHelpHigh")]


def controller():
    c = {"type": "SettingsPopupController"}
    for field, ref in [("musicOn", "musicOn"), ("musicOff", "musicOff"), ("soundOn", "soundOn"), ("soundOff", "soundOff"),
                       ("BloodObject", "bloodOff"), ("blood", "bloodOn"),
                       ("invertLookOn", "invertLookOn"), ("invertLookOff", "invertLookOff"),
                       ("leftHandedOn", "leftHandedOn"), ("leftHandedOff", "leftHandedOff"),
                       ("colourSafeOn", "colourSafeOn"), ("colourSafeOff", "colourSafeOff"),
                       ("graphicsLow", "graphicsLow"), ("graphicsHigh", "graphicsHigh"),
                       ("lookSpeedValue", "lookSpeedValue"),
                       ("textSize100", "textSize100"), ("textSize125", "textSize125"), ("textSize150", "textSize150")]:
        c[field] = "@" + ref
    for ref, _ in HELP:
        c[ref] = "@" + ref
    return c


def dialog():
    help_box = {"name": "Help", "components": [rect(0, -200, 1160, 60), {"type": "Image", "imageType": "Sliced", "color": [1, 1, 1, 0.06]}],
                "children": [{"name": word, "id": ref, "active": False,
                              "components": [rect(0, 0, 1120, 56)] + text(word, 21, color=HELP_TEXT, word=word)}
                             for ref, word in HELP]}
    divider = {"name": "Divider", "components": [rect(0, 2, 2, 300), {"type": "Image", "color": [1, 1, 1, 0.12]}]}
    return {"name": "Rows", "id": "rows", "components": [fill(), controller()],
            "children": [column_title("SoundTitle", "sound", "Sound"), column_title("OptionsTitle", "options", "Options"), divider]
            + ROWS + [help_box]}


if __name__ == "__main__":
    write("Popups/SettingsRows.json", dialog())
