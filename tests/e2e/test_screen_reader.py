#!/usr/bin/env python3
"""What a screen reader hears, read by one of our own from another process (e2e_reader: the
focus events through a WinEvent hook out of context, and for each the focused object through
Active Accessibility): the sample pack (examples/) on a simulated JAWS 2024 that runs, walked by
keyboard through every page, the help (F1), the log (Alt+F1), « Visualiser », the « Attention »
box, an installation with its restart question and final box. At every arrival: one focus event,
on the control meant (never the window itself, never a control about to be hidden); a name for
every focused control; the page's explanation as the description of the control the focus moves
to.

What Wine cannot show, and how the test stands in for Windows:
- Wine's standard accessible objects name a control by its own window text (a field by its
  content) instead of by the label before it: a field's name is checked by Windows' label rule
  (the reader's "label"), and the objects' own names only where the program gives one itself
  (the help, the log, a viewed file), which comes through Wine as through Windows.
- Wine's standard objects give no description: the descriptions heard are the program's own.
- Wine's standard objects give every control the role « client »: a role is only checked to be
  there (the program's wrapped objects pass their control's own on, as the backend test checks
  against the object without the program's texts); on Windows it is the control's kind.
- Dynamic Annotation (IAccPropServices) is not implemented by Wine: the names and descriptions
  come through the controls' own objects instead, on Windows as here.
- Wine focuses a message box itself for a moment as it destroys it; that event names a window
  already gone when a screen reader asks about it, and is left out."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import installer_runs as runs  # noqa: E402
import walking as w  # noqa: E402

WELCOME = ("Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !\n"
           "Cet assistant va vous guider durant l'installation des scripts, version 1.2, de "
           "Élise Martin, permétant l'amélioration de l'accéssibilité de l'application "
           "Bloc-notes version 11. Recommandé pour Jaws 2024 avec Windows 11.\n"
           "Commentaires : Lecture de la position du curseur (Insert+Ctrl+L).\n"
           "Annonce de la fin du document.")
GROUP_EXPLANATION = (
    "Des différences de comportements et de fonctionnalitées obligent parfois l'auteur à concevoir "
    "des groupes de scripts spécifiques à des versions de JAWS.\nSi aucune version de groupe de "
    "script ne correspondent à la version de votre logiciel JAWS, vous pouvez essayé de "
    "sélectionner celle imédiatement inférieure.")
HEADING = "Groupe de fichiers scripts, de Jaws 2024, à installer"
PROGRESS = "Déroulement des opérations : "
ACTION_PROMPT = "Sélectioner une action à réaliser : "
DESTINATION_PROMPT = "Sélectionner le dossier d'installation : "
GROUP_PROMPT = "Sélectionner un groupe de fichier script pour :"

# Fields a screen reader names by the label before them (Windows' rule), and the text areas,
# which have none and are named by the program.
LABELLED = {"Edit", "ComboBox", "SysListView32", "RICHEDIT50W", "RichEdit50W", "richedit50w"}


def heard(wizard, event):
    """(control, name, description) as a screen reader on Windows would say them."""
    control = w.arrival(wizard, event)
    if event["class"] in LABELLED:
        name = event["label"] if event["label"] is not None else event["name"]
    else:
        name = event["text"].replace("&", "", 1)
    return control, name, event["description"] or None


def readable(reader, wizard, since):
    """The wizard's focus events since the mark that a screen reader can read: Wine focuses a
    message box itself for a moment as it destroys it, an event on a window gone by the time it
    is asked about (no class, no object), which no screen reader can say anything of."""
    return [e for e in reader.events(wizard.app.pid, since) if e["class"]]


def settle(reader, wizard, since, last):
    """Waits until the wizard's focus events since the mark end on `last` (a control's name) and
    the stream has been quiet a moment (an extra event would come within milliseconds); returns
    what was heard. Every focused object answers with a role (the wrapped ones pass on their
    control's)."""
    def done():
        events = readable(reader, wizard, since)
        return (events and w.arrival(wizard, events[-1]) == last and reader.quiet_for(0.5)
                and events)
    events = h.wait_for(done, 20, f"the focus to arrive on {last}",
                        lambda: f"heard {[heard(wizard, e) for e in readable(reader, wizard, since)]}")
    for e in events:
        h.check(e["role"] is not None, f"{w.arrival(wizard, e)} gives no role")
    return [heard(wizard, e) for e in events]


def step(reader, wizard, keys, expected, what):
    """Presses the keys and checks what is heard: exactly `expected`, a list of (control, name,
    description) in order, one per arrival."""
    mark = reader.mark()
    if keys:
        h.key(*keys)
    got = settle(reader, wizard, mark, expected[-1][0])
    h.check_equal(got, expected, f"what the screen reader hears: {what}")
    for control, name, _ in got:
        h.check(name, f"{control} has no name ({what})")


def test_every_arrival_heard_once_named_and_described():
    reader = h.Reader()
    # Before the program starts, so that its first focus is heard too.
    app = h.App(w.sample_setup(), copy_as="Setup.exe")
    window = app.window(w.TITLE, timeout=60)
    wizard = h.Wizard(app, window["hwnd"])
    got = settle(reader, wizard, 0, "NextButton")
    h.check_equal(got, [("WelcomeText", WELCOME, None), ("NextButton", "Suivant", WELCOME)],
                  "what the screen reader hears at start")
    h.activate(wizard.hwnd)

    step(reader, wizard, ["alt+s"], [("ActionCombo", ACTION_PROMPT, None)], "the action page")
    # F1 from « Suivant », which the help page hides: straight to the help.
    step(reader, wizard, ["Tab", "Tab"], [("RestartCheckBox", "Redémarer Jaws en fin d'opération", None),
                                          ("NextButton", "Suivant", None)], "Tab to « Suivant »")
    step(reader, wizard, ["F1"], [("ViewerText", "Aide", None)], "the help from « Suivant »")
    step(reader, wizard, ["alt+p"], [("ActionCombo", ACTION_PROMPT, None)], "back from the help")
    step(reader, wizard, ["Return"], [("VersionCombo", DESTINATION_PROMPT, None)], "the target page")
    step(reader, wizard, ["alt+s"], [("GroupExplanation", GROUP_EXPLANATION, None),
                                     ("GroupCombo", GROUP_PROMPT, GROUP_EXPLANATION)], "the group page")
    # The list at once, named by the heading before it (a stop on the heading first would have
    # the heading said twice).
    file_page = [("FileList", HEADING, None)]
    step(reader, wizard, ["alt+s"], file_page, "the file page")

    # The help, the file menu's « Visualiser », the log: each text named, and back.
    step(reader, wizard, ["F1"], [("ViewerText", "Aide", None)], "the help")
    step(reader, wizard, ["alt+p"], file_page, "back from the help")
    h.key("shift+F10")
    h.check_equal(w.menu(wizard)[0], ("Visualiser", False, True), "the menu's first item")
    step(reader, wizard, ["Return"], [("ViewerText", "Notepad.jkm", None)], "a file viewed")
    step(reader, wizard, ["alt+p"], file_page, "back from the file")
    step(reader, wizard, ["alt+F1"], [("LogList", "Log", None)], "the log")
    step(reader, wizard, ["alt+p"], file_page, "back from the log")

    # The progress page: the scan's « Attention » box opens on it, its text focused (named by the
    # heading), and the focus comes straight back there.
    mark = reader.mark()
    h.key("alt+s")
    box = wizard.app.message_box()
    h.check_equal(box["title"], "Attention", "the box on the way to the progress page")
    runs.close_box(box)
    got = settle(reader, wizard, mark, "ProgressList")
    h.check_equal(got, [("ProgressList", PROGRESS, None), ("Button 'OK'", "OK", None),
                        ("ProgressList", PROGRESS, None)],
                  "what the screen reader hears on the way to the progress page")
    h.screenshot("01-progress")

    # The installation: the restart question (answered « Non » by Tab and Entrée), back on
    # « Installer » while the run ends, « Fermer » before the final box opens, the box, and
    # straight back to « Fermer » (never the window, never the disabled « Installer »).
    step(reader, wizard, ["Tab"], [("ActionButton", "Installer", None)], "the action button")
    mark = reader.mark()
    box, _ = runs.run_action(wizard, restart="Non")
    h.check_equal(box["text"], runs.SUCCESS_TEXT, "the final box")
    runs.close_box(box)
    got = settle(reader, wizard, mark, "CancelButton")
    h.check_equal(got, [("Button '&Oui'", "Oui", None), ("Button '&Non'", "Non", None),
                        ("ActionButton", "Installer", None), ("CancelButton", "Fermer", None),
                        ("Button 'OK'", "OK", None), ("CancelButton", "Fermer", None)],
                  "what the screen reader hears through the run")
    h.screenshot("02-end")


if __name__ == "__main__":
    h.main(globals())
