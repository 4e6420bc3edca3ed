#!/usr/bin/env python3
"""With nothing appended to the executable, the installer says its data are damaged and ends
cleanly once the user confirms."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402


def test_error_box_then_clean_exit():
    app = h.App(h.Settings.velu, copy_as="Setup.exe")
    box = app.message_box()
    h.screenshot("01-error-box")
    h.check_equal(box["title"], "Erreur", "box title")
    h.check_equal(box["text"], "Les données du fichier d'installation sont érronées !", "box text")
    h.check_equal([b["text"] for b in box["buttons"]], ["OK"], "box buttons")

    h.activate(box["hwnd"])
    h.wait_focus_name(box["hwnd"], "OK")  # what a screen reader announces before Return
    h.key("Return")
    h.check_equal(app.wait_exit(30), 0, "exit code")
    h.screenshot("02-ended")
    h.check(all(p["pid"] != app.pid for p in h.inspector().processes()),
            "the process is still listed")
    h.check(not h.inspector().window(box["hwnd"])["exists"], "the box is still there")


if __name__ == "__main__":
    h.main(globals())
