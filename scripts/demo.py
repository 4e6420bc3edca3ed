#!/usr/bin/env python3
"""What ./run.sh shows: the installer started under Wine on the simulated JAWS and walked with
the keyboard only, printing after each key the page, the buttons and what a screen reader
would read first (the focused control), with a screenshot of each step.

    demo.py --velu VeLu.exe --setup Setup.exe --inspector e2e_inspector.exe --build-dir DIR
    demo.py --setup Setup.exe --interactive      # on the user's display: open it and wait

The walk goes as far as the wizard goes: a key that does not reach the page expected ends it.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as h  # noqa: E402

TITLE = "VeLu pour Bloc-notes"
# (key, what it is, the page it leads to)
WALK = [
    ("alt+s", "Alt+S", "ActionPage"),
    ("Return", "Entrée", "TargetPage"),
    ("alt+s", "Alt+S", "GroupPage"),
    ("alt+s", "Alt+S", "FilePage"),
    ("F1", "F1 (aide)", "ViewerPage"),
    ("alt+p", "Alt+P", "FilePage"),
    ("alt+F1", "Alt+F1 (journal)", "LogPage"),
    ("alt+p", "Alt+P", "FilePage"),
    ("alt+s", "Alt+S", "ProgressPage"),
]


def show_box(app, step):
    box = app.message_box()
    shot = h.screenshot(step)
    print(f"  message box « {box['title']} »: {box['text']}")
    print(f"  buttons: {', '.join(b['text'] for b in box['buttons'])}   (screenshot: {shot})")
    return box


def clean(text):
    return text.replace("&", "")


def describe(wizard, step):
    """Prints the page as a user meets it once the focus has settled."""
    controls = wizard.controls()
    by_id = {c["id"]: c for c in controls}
    buttons = [clean(by_id[h.CONTROL[b]]["text"]) for b in wizard.buttons()]
    print(f"  « {wizard.title()} », page {wizard.page()}, boutons : {', '.join(buttons)}")
    focused = h.focused(wizard.hwnd)
    if focused:
        name = focused.get("name") or ""
        value = focused["text"] if focused["class"] not in ("Button", "Static") else ""
        if focused["class"] == "ComboBox":
            value = h.inspector().combo(focused["hwnd"])["text"]
        said = " — ".join(part.strip() for part in (name, value) if part and part.strip())
        said = " ".join(said.split())
        print(f"  focus : {h.CONTROL_NAME.get(focused['id'], focused['class'])} — le lecteur "
              f"d'écran lit « {said[:150]} »")
    shot = h.screenshot(step)
    print(f"  (capture : {shot})")


def settle(wizard):
    """Waits until the focus stays on the same control for a moment (the wizard moves it to the
    page's control a few ticks after the page shows)."""
    last = [None, 0]

    def stable():
        now = wizard.focus()
        if now == last[0]:
            last[1] += 1
        else:
            last[0], last[1] = now, 0
        return last[1] >= 5
    h.wait_for(stable, 10, "the focus to settle")


def _visible_boxes(app):
    return [b for b in h.inspector().message_boxes(app.pid) if b["visible"] and b["text"]]


def _arrival(wizard, page, timeout=15):
    """"page" when the page shows, the message box when one opens first, None after the time."""
    def seen():
        if wizard.page() == page:
            return "page"
        boxes = _visible_boxes(wizard.app)
        return boxes[0] if boxes else None
    try:
        return h.wait_for(seen, timeout, f"the page {page}")
    except h.E2EFailure:
        return None


def walk(setup):
    app = h.App(setup, copy_as="Setup.exe")
    window = app.window(TITLE, timeout=60)
    wizard = h.Wizard(app, window["hwnd"])
    wizard.wait_focus("NextButton", timeout=30)
    print("* Welcome page:")
    describe(wizard, "02-welcome")
    h.activate(wizard.hwnd)
    for number, (key, label, page) in enumerate(WALK, start=3):
        print(f"* {label}:")
        h.key(key)
        # The page, or a message box on the way to it (read, then closed with Entrée).
        outcome = _arrival(wizard, page)
        if outcome is None:
            print(f"  the wizard stays on {wizard.page()}: the walk stops here")
            h.screenshot(f"{number:02d}-stopped")
            break
        if outcome != "page":
            box = show_box(app, f"{number:02d}-box")
            h.activate(box["hwnd"])
            h.key("Return")
            print("  Entrée pressed")
            wizard.wait_page(page, timeout=15)
        settle(wizard)
        describe(wizard, f"{number:02d}-{page}")
    print("* Alt+F4:")
    h.activate(wizard.hwnd)
    h.key("alt+F4")
    print(f"  the program ended with exit code {app.wait_exit(30)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velu")
    parser.add_argument("--setup", required=True)
    parser.add_argument("--inspector")
    parser.add_argument("--build-dir")
    parser.add_argument("--interactive", action="store_true")
    options = parser.parse_args()
    if options.interactive:
        # The user's own display: the wizard is theirs to use.
        import subprocess
        folder = os.path.dirname(os.path.abspath(options.setup))
        log = os.path.join(folder, "Setup.log")
        print(f"  (Wine's messages: {log})")
        with open(log, "wb") as out:
            return subprocess.run([h.WINE64, options.setup], cwd=folder, env=h.ENV,
                                  stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT).returncode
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

        print("* Setup.exe (examples/ packed by velupack) on the simulated JAWS, keyboard only:")
        walk(options.setup)
    finally:
        h.stop_all()
        h.inspector().close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
