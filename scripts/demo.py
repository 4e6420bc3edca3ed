#!/usr/bin/env python3
"""What ./run.sh shows: the installer started under Wine on the simulated JAWS, driven with the
keyboard only, with a screenshot of each step and what the screen shows printed.

    demo.py --velu VeLu.exe --setup Setup.exe --inspector e2e_inspector.exe --build-dir DIR
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as h  # noqa: E402


def show_box(app, step):
    box = app.message_box()
    shot = h.screenshot(step)
    print(f"  message box « {box['title']} »: {box['text']}")
    print(f"  buttons: {', '.join(b['text'] for b in box['buttons'])}   (screenshot: {shot})")
    return box


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velu", required=True)
    parser.add_argument("--setup", required=True)
    parser.add_argument("--inspector", required=True)
    parser.add_argument("--build-dir", required=True)
    options = parser.parse_args()
    h.Settings.velu = options.velu
    h.Settings.inspector = options.inspector
    h.Settings.build_dir = options.build_dir
    h.Settings.test_name = "run"
    try:
        print("* VeLu.exe with no package appended:")
        app = h.App(options.velu, copy_as="VeLu.exe")
        box = show_box(app, "01-no-package")
        h.activate(box["hwnd"])
        h.key("Return")
        print(f"  Entrée pressed: the program ended with exit code {app.wait_exit(30)}")

        print("* Setup.exe (examples/ packed by velupack) on the simulated JAWS:")
        setup = h.App(options.setup, copy_as="Setup.exe")
        code = setup.wait_exit(120)
        print(f"  the program read its package and its environment and ended with exit code {code}")
        print("  (the wizard window comes with the next issues)")
    finally:
        h.stop_all()
        h.inspector().close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
