#!/usr/bin/env python3
"""A second copy started while the first runs leaves at once; the first carries on, and what its
user finds is unchanged: no half-built window uncovered, no focus moved."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402


def test_second_copy_ends_and_first_keeps_its_box():
    first = h.App(h.Settings.velu, copy_as="Setup.exe")
    box = first.message_box()
    h.screenshot("01-first-box")

    second = h.App(first.exe)
    h.check_equal(second.wait_exit(30), 0, "exit code of the second copy")
    h.screenshot("02-after-second")
    h.check(first.running(), "the first copy ended")
    boxes = h.inspector().message_boxes(first.pid)
    h.check_equal([(b["hwnd"], b["title"], b["text"], b["visible"]) for b in boxes],
                  [(box["hwnd"], box["title"], box["text"], True)], "message boxes of the first copy")
    # Behind its box, the first copy's wizard window (still titled "VeLu") was never shown: it
    # would show eight pages on top of each other.
    wizards = [w for w in h.inspector().windows() if w["pid"] == first.pid and w["class"] == "VeLuWizard"]
    h.check_equal([(w["title"], w["visible"]) for w in wizards], [("VeLu", False)],
                  "the first copy's wizard window")

    h.activate(box["hwnd"])
    h.wait_focus_name(box["hwnd"], "OK")
    h.key("Return")
    h.check_equal(first.wait_exit(30), 0, "exit code of the first copy")


def test_second_copy_leaves_the_running_wizard_as_it_is():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024")
    first = h.App(setup, copy_as="Setup.exe")
    window = first.window("VeLu pour Bloc-notes", timeout=60)
    wizard = h.Wizard(first, window["hwnd"])
    wizard.wait_focus("NextButton", timeout=30)
    before = h.inspector().window(wizard.hwnd)

    second = h.App(first.exe)
    h.check_equal(second.wait_exit(30), 0, "exit code of the second copy")
    h.screenshot("01-after-second")
    h.check(first.running(), "the first copy ended")
    after = h.inspector().window(wizard.hwnd)
    h.check_equal((after["title"], after["visible"], after["iconic"], after["rect"]),
                  (before["title"], True, False, before["rect"]), "the first copy's window")
    h.check_equal(wizard.page(), "WelcomePage", "page of the first copy")
    h.check_equal(wizard.focus(), "NextButton", "focus in the first copy")
    h.activate(wizard.hwnd)
    h.key("alt+F4")
    h.check_equal(first.wait_exit(30), 0, "exit code of the first copy")


if __name__ == "__main__":
    h.main(globals())
