#!/usr/bin/env python3
"""The harness on a window of our own: reading every kind of control, the keyboard, a
message box, and the exit code."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

TITLE = "Échantillon E2E"


def find(controls, hwnd):
    return next(c for c in controls if c["hwnd"] == hwnd)


def by_class(controls, cls):
    return [c for c in controls if c["class"] == cls]


def test_label_rule_flags_an_unnamed_field():
    controls = [
        {"hwnd": 1, "id": 10, "class": "Static", "text": "&Nom :", "visible": True, "parent": 9, "prev": 0},
        {"hwnd": 2, "id": 11, "class": "Edit", "text": "", "visible": True, "parent": 9, "prev": 1},
        {"hwnd": 3, "id": 12, "class": "Static", "text": "", "visible": True, "parent": 9, "prev": 2},
        {"hwnd": 4, "id": 13, "class": "ComboBox", "text": "", "visible": True, "parent": 9, "prev": 3},
        {"hwnd": 5, "id": 14, "class": "Static", "text": "Liste", "visible": False, "parent": 9, "prev": 4},
        {"hwnd": 6, "id": 15, "class": "SysListView32", "text": "", "visible": True, "parent": 9, "prev": 5},
        {"hwnd": 7, "id": 16, "class": "Button", "text": "OK", "visible": True, "parent": 9, "prev": 6},
        {"hwnd": 8, "id": 17, "class": "RichEdit50W", "text": "", "visible": True, "parent": 9, "prev": 7},
    ]
    faults = h.label_faults(controls)
    h.check_equal(len(faults), 3, f"faults found in {faults}")
    for field_id in (13, 15, 17):
        h.check(any(f"id {field_id} " in f for f in faults), f"id {field_id} not flagged: {faults}")
    h.check_equal(h.field_name(controls, controls[1]), "Nom :", "name of the edit")


def test_layout_and_text_checks_find_faults():
    page = {"hwnd": 10, "id": 1001, "class": h.PAGE_CLASS, "text": "", "visible": True, "parent": 1,
            "rect": [10, 10, 590, 425]}
    controls = [
        page,
        {"hwnd": 11, "id": 1071, "class": "Static", "text": "Liste", "visible": True, "parent": 10,
         "rect": [10, 42, 590, 66]},
        {"hwnd": 12, "id": 1072, "class": "SysListView32", "text": "", "visible": True, "parent": 10,
         "rect": [10, 64, 590, 334]},
        {"hwnd": 13, "id": 9, "class": "SysHeader32", "text": "", "visible": True, "parent": 12,
         "rect": [10, 64, 590, 90]},  # part of the list: not a control of its own
        {"hwnd": 14, "id": 1111, "class": "Button", "text": "&Suivant", "visible": True, "parent": 1,
         "rect": [480, 425, 605, 450]},
        {"hwnd": 15, "id": 1110, "class": "Button", "text": "Installer", "visible": False, "parent": 1,
         "rect": [480, 425, 590, 450]},  # hidden: shares the place
    ]
    faults = h.overlap_faults(1, [0, 0, 600, 480], controls)
    h.check_equal(len(faults), 2, f"faults found in {faults}")
    h.check("FileListHeading" in faults[1] and "FileList" in faults[1], faults[1])
    h.check("NextButton" in faults[0] and "past the client area" in faults[0], faults[0])
    measures = [{"hwnd": 11, "need": [40, 16], "have": [580, 24]},
                {"hwnd": 14, "need": [130, 16], "have": [125, 25]},
                {"hwnd": 15, "need": [900, 90], "have": [110, 25]}]
    faults = h.cut_text_faults(controls, measures)
    h.check_equal(len(faults), 1, f"cut texts found in {faults}")
    h.check("NextButton" in faults[0], faults[0])


def test_reads_and_drives_the_sample_window():
    app = h.App(h.Settings.sample)
    window = app.window(TITLE)
    hwnd = window["hwnd"]
    h.screenshot("01-shown")

    controls = h.inspector().controls(hwnd)
    h.check_equal(h.label_faults(controls), [], "fields without a label")
    edit = by_class(controls, "Edit")[0]
    combo = by_class(controls, "ComboBox")[0]
    listview = by_class(controls, "SysListView32")[0]
    notes = by_class(controls, "RichEdit50W")[0]
    names = [h.field_name(controls, c) for c in (edit, combo, listview, notes)]
    h.check_equal(names, ["Nom :", "Choix :", "Fichiers :", "Notes :"], "field names")
    h.check_equal(edit["text"], "Élise", "edit text")

    h.check_equal(h.wait_focus_name(hwnd, "Nom :")["hwnd"], edit["hwnd"], "focused field")
    h.check_equal(h.inspector().combo(combo["hwnd"])["items"],
                  ["Premier", "Deuxième", "Troisième"], "combo items")
    h.check_equal(h.inspector().combo(combo["hwnd"])["selection"], 0, "combo selection")
    rows = h.inspector().listview(listview["hwnd"])["rows"]
    h.check_equal([r["texts"] for r in rows], [["a.jss", "12"], ["b.jsb", "340"], ["ç.ini", "7"]],
                  "list rows")
    h.check_equal([r["checked"] for r in rows], [False, True, False], "check marks")
    h.check_equal(h.inspector().richtext(notes["hwnd"]), "Ligne un\r\nLigne deux — fin",
                  "notes")
    h.check_equal([c.get("check") for c in controls if c["class"] == "Button"], [1, None],
                  "check box then push button")
    h.check_equal(by_class(controls, "msctls_progress32")[0]["progress"], [80, 0, 200],
                  "progress bar")
    measured = {m["hwnd"] for m in h.inspector().ask(f"fits {hwnd}")["controls"]}
    h.check(all(c["hwnd"] in measured for c in by_class(controls, "Static") if c["text"]),
            "every label measured in its font")
    h.check_equal(h.clipped_faults(hwnd), [], "texts cut off in the sample")

    # Keyboard only from here. Accented letters are typed whole.
    h.activate(hwnd)
    h.key("End")
    h.type_text("z")
    h.wait_for(lambda: h.inspector().window(edit["hwnd"])["title"] == "Élisez", 10,
               "the typed letter in the name field")
    h.key("End", "shift+Home")
    h.type_text("Clé-2024")
    h.wait_for(lambda: h.inspector().window(edit["hwnd"])["title"] == "Clé-2024", 10,
               "Clé-2024 typed in the name field")
    h.key("Tab")
    h.wait_for(lambda: h.inspector().focus(hwnd)["focus"]["hwnd"] == combo["hwnd"], 10,
               "focus on the combo")
    h.key("Down")
    h.wait_for(lambda: h.inspector().combo(combo["hwnd"])["selection"] == 1, 10,
               "the second combo item")
    h.key("Tab")
    h.wait_for(lambda: h.inspector().focus(hwnd)["focus"]["hwnd"] == listview["hwnd"], 10,
               "focus on the list")
    h.key("space")
    h.wait_for(lambda: h.inspector().listview(listview["hwnd"])["rows"][0]["checked"], 10,
               "the first row checked")
    # The Applications key opens the list's menu; the harness reads it and its highlight.
    h.key("Menu")
    menu = h.wait_for(lambda: h.inspector().menus(app.pid), 10, "the popup menu")[0]
    h.check_equal([(i["text"], i["separator"], i["greyed"]) for i in menu["items"]],
                  [("Visualiser", False, False), ("", True, False), ("Ne pas compiler", False, True)],
                  "menu items")
    h.check_equal([i["highlighted"] for i in menu["items"]], [False, False, False], "highlight")
    h.key("Down")
    h.wait_for(lambda: [i["highlighted"] for i in h.inspector().menus(app.pid)[0]["items"]]
               == [True, False, False], 10, "the first item highlighted")
    h.screenshot("02-menu")
    h.key("Escape")
    h.wait_for(lambda: not h.inspector().menus(app.pid), 10, "the menu closed")
    save = [c for c in controls if c["text"] == "&Sauvegarder"][0]
    h.key("Tab")
    h.wait_for(lambda: h.inspector().focus(hwnd)["focus"]["hwnd"] == save["hwnd"], 10,
               "focus on the check box")
    h.key("space")
    h.wait_for(lambda: find(h.inspector().controls(hwnd), save["hwnd"])["check"] == 0, 10,
               "the check box cleared")
    h.screenshot("03-edited")
    h.key("Tab")
    h.wait_focus_name(hwnd, "Message")
    h.key("Return")
    box = app.message_box()
    h.screenshot("04-box")
    h.check_equal(box["title"], "Question", "box title")
    h.check_equal(box["text"], "Voulez-vous continuer ?", "box text")
    h.check_equal([b["text"] for b in box["buttons"]], ["OK", "Annuler"], "box buttons")
    h.activate(box["hwnd"])
    h.key("Escape")
    h.wait_for(lambda: not h.inspector().message_boxes(app.pid), 10, "the box closed")
    h.activate(hwnd)
    h.key("alt+F4")
    h.check_equal(app.wait_exit(30), 2, "exit code (the box was cancelled)")


if __name__ == "__main__":
    h.main(globals())
