#!/usr/bin/env python3
"""What ./run.sh shows: the installer started under Wine on the simulated JAWS 2024 (running)
and used with the keyboard only, as a user would, to install the sample pack after backing up
the user's older script: every page with what a screen reader reads first, the help and the log
on the way, each message box, then the progress list, the final message and what the run
changed in Default.Jss, with a screenshot of each step.

    demo.py --velu VeLu.exe --setup Setup.exe --inspector e2e_inspector.exe --build-dir DIR
    demo.py --setup Setup.exe --interactive      # on the user's display: open it and wait

A key that does not reach the page expected ends the walk.
"""

import argparse
import difflib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as h  # noqa: E402
import installer_runs as r  # noqa: E402

TITLE = "VeLu pour Bloc-notes"
OLD_SCRIPT = b"; Notepad.jss de l'utilisateur, version 1.0\r\nScript SayLine ()\r\n\tSayLine ()\r\nEndScript\r\n"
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


def show_box(box, step):
    shot = h.screenshot(step)
    print(f"  message box « {box['title']} »: {box['text']}")
    print(f"  buttons: {', '.join(b['text'] for b in box['buttons'])}   (screenshot: {shot})")


def clean(text):
    return text.replace("&", "")


def describe(wizard, step):
    """Prints the page as a user meets it once the focus has settled."""
    controls = wizard.controls()
    by_id = {c["id"]: c for c in controls}
    buttons = [clean(by_id[h.CONTROL[b]]["text"]) + ("" if by_id[h.CONTROL[b]]["enabled"] else " (grisé)")
               for b in wizard.buttons()]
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
    return [b for b in h.inspector().message_boxes(app.pid) if b["visible"] and b["text"] and b["buttons"]]


def _arrival(wizard, page, timeout=15):
    """"page" when the page shows, the message box when one opens before it, None after the
    time."""
    def seen():
        boxes = _visible_boxes(wizard.app)
        if boxes:
            return boxes[0]
        return "page" if wizard.page() == page else None
    try:
        return h.wait_for(seen, timeout, f"the page {page}")
    except h.E2EFailure:
        return None


def walk_pages(wizard):
    """The pages from the welcome page to the progress page; False when a key went nowhere."""
    for number, (key, label, page) in enumerate(WALK, start=3):
        print(f"* {label}:")
        h.activate(wizard.hwnd)
        h.key(key)
        # The page, or a message box on the way to it (read, then closed with Entrée).
        outcome = _arrival(wizard, page)
        if outcome is None:
            print(f"  the wizard stays on {wizard.page()}: the walk stops here")
            h.screenshot(f"{number:02d}-stopped")
            return False
        if outcome != "page":
            show_box(outcome, f"{number:02d}-box")
            r.close_box(outcome)
            print("  Entrée pressed")
            wizard.wait_page(page, timeout=15)
        settle(wizard)
        # A box that opens on the page it concerns (the « Attention » of the progress page).
        boxes = _visible_boxes(wizard.app)
        if boxes:
            show_box(boxes[0], f"{number:02d}-box")
            r.close_box(boxes[0])
            print("  Entrée pressed")
            settle(wizard)
        describe(wizard, f"{number:02d}-{page}")
    return True


def run_installation(wizard, sim):
    """« Installer » by keyboard, the boxes of the run answered, then what the run did."""
    print("* Tab jusqu'au bouton « Installer »:")
    h.activate(wizard.hwnd)
    r.tab_to(wizard, "ActionButton")
    describe(wizard, "12-action-button")
    print("* Espace:")
    h.key("space")
    step = 13
    while True:
        box = h.wait_for(lambda: (lambda b: b[0] if b else None)(_visible_boxes(wizard.app)), 180,
                         "a message box of the run")
        show_box(box, f"{step}-box")
        step += 1
        if box["text"] == r.RESTART_QUESTION:
            r.close_box(box, "Oui")
            print("  « Oui » chosen with Entrée: JAWS is restarted")
            continue
        final = box
        break
    r.close_box(final)
    print("  Entrée pressed")
    settle(wizard)
    describe(wizard, f"{step}-ProgressPage-done")
    lines = r.progress_lines(wizard)
    print("* The progress list of the run:")
    for line in lines[lines.index("*** Début des opérations "):]:
        print(f"  | {line}")
    print(f"* The final message: « {final['title']} » {final['text']}")

    print("* What the run changed in Default.Jss (the shared original, brought into the user's "
          "settings, against the result):")
    shared, mine = r.windows_path(os.path.join(sim.shared, "Default.Jss")), r.windows_path(sim.user_file("Default.Jss"))
    for line in difflib.unified_diff(r.lines_of(sim.read_shared("Default.Jss")),
                                     r.lines_of(sim.read_user("Default.Jss")), shared, mine, lineterm=""):
        print(f"  {line}")
    bak = sim.user_file(os.path.join("Bak", "Notepad"))
    print(f"* Saved before being replaced, in {r.windows_path(bak)}: {', '.join(sorted(os.listdir(bak)))}")
    try:
        sim.wait_jfw_ready(2, timeout=30)
    except h.E2EFailure as error:
        print(f"  ({error})")
    loaded = [l for l in sim.jfw_log() if l.startswith(("start", "ready"))]
    print(f"* jfw.exe's log (the simulated JAWS): {'; '.join(loaded)}")


def walk(setup):
    sim = r.Sim()
    with open(sim.user_file("Notepad.jss"), "wb") as f:
        f.write(OLD_SCRIPT)
    print(f"* The user's settings of the running JAWS 2024 ({r.windows_path(sim.user)}) hold an older "
          "Notepad.jss of their own")
    wizard = r.start(setup, TITLE)
    print("* Welcome page:")
    describe(wizard, "02-welcome")
    if walk_pages(wizard):
        run_installation(wizard, sim)
    print("* Espace sur « Fermer »:")
    h.activate(wizard.hwnd)
    if wizard.focus() == "CancelButton":
        h.key("space")
    else:
        h.key("alt+F4")
    print(f"  the program ended with exit code {wizard.app.wait_exit(30)}")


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
    screens = os.path.join(options.build_dir, "e2e-screens")
    if os.path.isdir(screens):  # the screenshots of an earlier run would mislead
        for name in os.listdir(screens):
            os.remove(os.path.join(screens, name))
    try:
        print("* VeLu.exe with no package appended:")
        app = h.App(options.velu, copy_as="VeLu.exe")
        box = app.message_box()
        show_box(box, "01-no-package")
        r.close_box(box)
        print(f"  Entrée pressed: the program ended with exit code {app.wait_exit(30)}")

        print("* Setup.exe (examples/ packed by velupack) on the simulated JAWS, keyboard only:")
        walk(options.setup)
    finally:
        h.stop_all()
        h.inspector().close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
