#!/usr/bin/env python3
"""A second copy started while the first runs leaves at once; the first carries on."""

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

    h.activate(box["hwnd"])
    h.wait_focus_name(box["hwnd"], "OK")
    h.key("Return")
    h.check_equal(first.wait_exit(30), 0, "exit code of the first copy")


if __name__ == "__main__":
    h.main(globals())
