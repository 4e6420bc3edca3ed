"""Walking the wizard by keyboard: the sample pack (examples/) on the simulated JAWS, each page
checked as a screen reader user meets it.

Used by the test files that walk the wizard's pages (test_walk.py, test_file_page.py,
test_choices.py). Every wait polls with a deadline; a key whose effect cannot be seen (one that
must do nothing) is followed by a marker key whose effect can: keys are handled in order, so once
the marker has acted, the key before it has been handled too.
"""

import os
import re
import time

import harness as h

TITLE = "VeLu pour Bloc-notes"
WELCOME_BUTTONS = ["NextButton", "HelpButton", "CancelButton"]
MIDDLE_BUTTONS = ["NextButton", "HelpButton", "BackButton", "CancelButton"]
PROGRESS_BUTTONS = ["ActionButton", "HelpButton", "BackButton", "CancelButton"]
SIDE_BUTTONS = ["BackButton"]

ATTENTION_TEXT = ("Detection de l'utilisation de fonction sensible à la sécurité.\nEtes-vous sur de "
                  "l'intégrité de ces scripts ?")
MAKER_NOTICE = "VeLu, © 2026 l'équipe VeLu."

_setup = None


def sample_setup():
    """The sample pack packed once per test file, on a simulated JAWS 2024 that runs, laid out
    once per test file: the walks install nothing, so they can share both."""
    global _setup
    if _setup is None:
        setup = h.build_setup(h.example_manifest())
        h.install_sim("--running", "2024")
        _setup = setup
    return _setup


def start():
    """Starts the sample installer and waits for its welcome page with the focus on « Suivant »;
    the window is active, ready for keys."""
    app = h.App(sample_setup(), copy_as="Setup.exe")
    window = app.window(TITLE, timeout=60)
    wizard = h.Wizard(app, window["hwnd"])
    wizard.wait_page("WelcomePage", timeout=30)
    wizard.wait_focus("NextButton", timeout=30)
    h.activate(wizard.hwnd)
    return wizard


def stays(predicate, seconds, what):
    """Checks, polling, that predicate() holds for `seconds` on end: for what must not change by
    itself (the focus a user took must not be moved once the program's own moment has passed)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        h.check(predicate(), f"{what} did not stay")
        time.sleep(h.POLL_SECONDS)


def arrival(wizard, event):
    """A focus event of the reader as the name of the wizard's control it reached ("window" for
    the wizard window itself, the class and text of any other window, a box's button say)."""
    if event["hwnd"] == wizard.hwnd:
        return "window"
    # The wizard's controls are numbered from 1000 on; a box's own are not.
    name = h.CONTROL_NAME.get(event["id"])
    return name if name else f"{event['class']} {event['text']!r}"


def arrivals(reader, wizard, since):
    """The wizard's focus events since a mark of the reader, by control."""
    return [arrival(wizard, e) for e in reader.events(wizard.app.pid, since)]


def setup_folder(wizard):
    """The folder of the started Setup.exe as Windows names it, with its final separator."""
    return "Z:" + os.path.dirname(os.path.abspath(wizard.app.exe)).replace("/", "\\") + "\\"


def said(wizard):
    """What a screen reader announces on the focused control: its name (a field's label, a
    button's caption) and, for a field, its value."""
    control = h.focused(wizard.hwnd)
    if control is None:
        return None
    value = None
    if control["class"] == "ComboBox":
        value = h.inspector().combo(control["hwnd"])["text"]
    elif control["class"] == "SysListView32":
        rows = h.inspector().listview(control["hwnd"])["rows"]
        value = next((r["texts"][0] for r in rows if r["selected"]), None)
    elif control["class"] == "Edit":
        value = control["text"]
    return control["name"], value


def combo(wizard, name):
    """The items and the shown text of a combo of the wizard."""
    answer = h.inspector().combo(wizard.control(name)["hwnd"])
    return {"items": answer["items"], "text": answer["text"]}


def text_area(wizard, name):
    """The text of a text area, its line ends made plain "\n"."""
    text = h.inspector().richtext(wizard.control(name)["hwnd"])
    return text.replace("\r\n", "\n").replace("\r", "\n")


def file_rows(wizard):
    """The rows of the file list: (text, checked, selected). The selected row must also be the
    focused one, the row a screen reader announces and Space toggles: a row where the two differ
    shows both states instead of a plain True or False."""
    rows = h.inspector().listview(wizard.control("FileList")["hwnd"])["rows"]
    return [(r["texts"][0], r["checked"],
             r["selected"] if r["selected"] == r["focused"] else
             f"selected {r['selected']}, focused {r['focused']}") for r in rows]


def wait_rows(wizard, expected, what):
    return h.wait_for(lambda: file_rows(wizard) == expected, 10, what,
                      lambda: f"the rows are {file_rows(wizard)!r}")


def states(wizard, names):
    """Visible and enabled state of some controls, by name."""
    controls = wizard.controls()
    return {n: (wizard.control(n, controls)["visible"], wizard.control(n, controls)["enabled"])
            for n in names}


BS_TYPEMASK, BS_DEFPUSHBUTTON = 0x0F, 0x01


def default_buttons(wizard):
    """The visible buttons styled as the default one (what a screen reader announces « par
    défaut »): « Suivant » alone while it is shown and enabled, none otherwise."""
    return [h.CONTROL_NAME.get(c["id"]) for c in wizard.controls()
            if c["class"] == "Button" and c["visible"] and c["style"] & BS_TYPEMASK == BS_DEFPUSHBUTTON]


def check_default_button(wizard, where):
    shown = {c["id"]: c for c in wizard.controls() if c["visible"]}
    next_button = shown.get(h.CONTROL["NextButton"])
    expected = ["NextButton"] if next_button and next_button["enabled"] else []
    h.check_equal(default_buttons(wizard), expected, f"the default button {where}")


def check_page(wizard, page, buttons, focus, name, step, title=TITLE):
    """The page shown, its bottom buttons (« Suivant », when shown, the default one), the control
    the focus settles on and the name a screen reader gives it, the window title, labels, overlap
    and cut texts; then a screenshot."""
    wizard.wait_page(page)
    wizard.wait_focus(focus, timeout=15)
    h.check_equal(wizard.buttons(), buttons, f"buttons of {page}")
    check_default_button(wizard, f"on {page}")
    h.check_equal(h.focused(wizard.hwnd)["name"], name, f"name of the focused {focus}")
    h.check_equal(wizard.title(), title, f"title on {page}")
    h.check_equal(wizard.status(), "VeLu", f"status bar on {page}")
    h.check_equal(wizard.label_faults(), [], f"fields without a label on {page}")
    h.check_equal(wizard.layout_faults(), [], f"controls overlapping or outside on {page}")
    h.check_equal(wizard.clipped_faults(), [], f"texts cut off on {page}")
    h.screenshot(step)


def go(wizard, key, page, focus):
    """A key that changes the page; waits for the page and for the focus to settle."""
    h.key(key)
    wizard.wait_page(page)
    wizard.wait_focus(focus, timeout=15)


def tab_walk(wizard, order):
    """From order[0], which has the focus, Tab visits every control of order and comes back to
    order[0]; Shift+Tab visits them in the reverse order. A control that keeps Tab for itself
    (a text area, say) would trap the walk there. « Suivant » stays the one default button
    wherever the focus is."""
    h.check_equal(wizard.focus(), order[0], "focus before Tab")
    for name in order[1:] + order[:1]:
        h.key("Tab")
        wizard.wait_focus(name, timeout=5)
        check_default_button(wizard, f"with the focus on {name}")
    for name in reversed(order):
        h.key("shift+Tab")
        wizard.wait_focus(name, timeout=5)
        check_default_button(wizard, f"with the focus on {name}")


def help_round_trip(wizard, page, focus, heading, step):
    """F1 shows the help of the page in use: « Source », « Aide logicielle », its section
    beginning with `heading` and the maker notice, with only « Précédent »; Alt+P returns to the
    page and its focus. Returns the help text."""
    go(wizard, "F1", "ViewerPage", "ViewerText")
    check_page(wizard, "ViewerPage", SIDE_BUTTONS, "ViewerText", "Aide", step, title="VeLu - Aide ")
    h.check_equal((wizard.text("ViewerCaption"), wizard.text("ViewerNameField")),
                  ("Source", "Aide logicielle"), "viewer caption and name")
    text = text_area(wizard, "ViewerText")
    h.check(text.startswith(heading), f"the help of {page} begins with {heading!r}: {text[:120]!r}")
    h.check(text.endswith(MAKER_NOTICE), f"the help ends with the maker notice: {text[-80:]!r}")
    go(wizard, "alt+p", page, focus)
    h.check_equal(wizard.title(), TITLE, f"title back on {page}")
    return text


def visible_dialogs(app):
    return [w for w in h.inspector().windows()
            if w["pid"] == app.pid and w["visible"] and w["class"] == "#32770"]


def dialog(app, title, timeout=15):
    """Waits for the one visible dialog of the program (message box, input dialog) and checks
    its title; returns it."""
    found = h.wait_for(lambda: (lambda d: d if len(d) == 1 else None)(visible_dialogs(app)),
                       timeout, f"the dialog {title!r}", lambda: f"it shows {app.shown()}")[0]
    h.check_equal(found["title"], title, "dialog title")
    return found


def answer_box(wizard, title, text, step, key="Return"):
    """Waits for a message box of the wizard with one OK button, focused, checks its title and
    text, photographs it and closes it with `key`. The box must be the only window the user can
    reach: the wizard window is disabled behind it."""
    box = wizard.app.message_box()
    h.check_equal((box["title"], box["text"]), (title, text), "message box")
    h.check_equal([b["text"] for b in box["buttons"]], ["OK"], "message box buttons")
    h.check_equal(h.focused(box["hwnd"])["name"], "OK", "focus in the message box")
    h.check(not h.inspector().window(wizard.hwnd)["enabled"], "the wizard is disabled behind its box")
    h.screenshot(step)
    h.activate(box["hwnd"])
    h.key(key)
    h.wait_for(lambda: not visible_dialogs(wizard.app), 10, f"the box {title!r} closed")
    return box


def menu(wizard):
    """The open popup menu of the wizard: its items as (text, greyed, highlighted), separators as
    "-"."""
    def read():
        menus = h.inspector().menus(wizard.app.pid)
        return menus[0]["items"] if len(menus) == 1 else None
    items = h.wait_for(read, 10, "the file menu open")
    return [("-" if i["separator"] else i["text"], i["greyed"], i["highlighted"]) for i in items]


def wait_menu_closed(wizard):
    h.wait_for(lambda: not h.inspector().menus(wizard.app.pid), 10, "the menu closed")


def source_text(relative):
    """A file of examples/ as the viewer shows it: Windows-1252 text, plain line ends."""
    with open(os.path.join(h.SOURCE_DIR, "examples", relative), "rb") as f:
        data = f.read()
    data = data.split(b"\0", 1)[0]
    return data.decode("cp1252").replace("\r\n", "\n").replace("\r", "\n")


def lines_match(actual, expected, what):
    """Compares lines; an expected line given as a compiled pattern must match the whole line."""
    lines = actual.split("\n")
    ok = len(lines) == len(expected) and all(
        (e.fullmatch(a) if isinstance(e, re.Pattern) else a == e) for a, e in zip(lines, expected))
    if not ok:
        raise h.E2EFailure(f"{what}: expected {expected!r}, got {lines!r}")


def other_window(wizard):
    """Another program's window to switch to (the harness's sample window); the wizard is made
    active again. Returns the program (stop() ends it) and its window's handle."""
    h.check(h.Settings.sample, "--sample is required")
    other = h.App(h.Settings.sample)
    hwnd = other.window("Échantillon E2E")["hwnd"]
    h.activate(wizard.hwnd)
    return other, hwnd


def key_then_leave(key, other_hwnd):
    """A key, and at once another window activated: the user leaves the wizard while it answers
    the key (one xdotool call, so that nothing comes between)."""
    xwindow = h.inspector().window(other_hwnd)["xwindow"]
    code, out = h._xdotool("key", key, "windowactivate", "--sync", str(xwindow))
    h.check(code == 0, f"xdotool key {key} windowactivate failed: {out}")
