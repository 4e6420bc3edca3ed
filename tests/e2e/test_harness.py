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

    # Keyboard only from here.
    h.activate(hwnd)
    h.key("End")
    h.type_text("z")
    h.wait_for(lambda: h.inspector().window(edit["hwnd"])["title"] == "Élisez", 10,
               "the typed letter in the name field")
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
    save = [c for c in controls if c["text"] == "&Sauvegarder"][0]
    h.key("Tab")
    h.wait_for(lambda: h.inspector().focus(hwnd)["focus"]["hwnd"] == save["hwnd"], 10,
               "focus on the check box")
    h.key("space")
    h.wait_for(lambda: find(h.inspector().controls(hwnd), save["hwnd"])["check"] == 0, 10,
               "the check box cleared")
    h.screenshot("02-edited")
    h.key("Tab")
    h.wait_focus_name(hwnd, "Message")
    h.key("Return")
    box = app.message_box()
    h.screenshot("03-box")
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
