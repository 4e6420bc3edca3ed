#!/usr/bin/env python3
"""The file page of the sample pack (examples/) on a simulated JAWS 2024 that runs, used with the
keyboard only: Space, Ctrl+A, the file menu by Shift+F10, the Applications key and its button,
« Visualiser », a switch of the menu; the marks the user set and the alias typed kept through
the menu, Help and Back, and the group's own after another group; a merge file unticked leaves
the progress page without its warning; the password (Alt+F2): its dialog, a wrong one and its
pause that drops the keys typed meanwhile, a cancelled one, the right one showing the protected
file. Registered at 96 and at 144 DPI."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import walking as w  # noqa: E402

HEADING = "Groupe de fichiers scripts, de Jaws 2024, à installer"
JKM = "Notepad.jkm, optionnel"
JSM = "Notepad.jsm"
JSS = "Notepad.jss, A compiler en premier"
JSS_NOT_COMPILED = "Notepad.jss, Ne pas compiler"
MERGE = "Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 0ème"
DEV = "NotepadDev.jss, A compiler en 2ème"
ASSOCIATION = "Ne pas autoriser l'association avec le Default.JSS"


def to_file_page(wizard):
    w.go(wizard, "alt+s", "ActionPage", "ActionCombo")
    w.go(wizard, "Return", "TargetPage", "VersionCombo")
    w.go(wizard, "alt+s", "GroupPage", "GroupCombo")
    w.go(wizard, "alt+s", "FilePage", "FileList")


def rows(texts, checks, selected):
    return [(t, c, i == selected) for i, (t, c) in enumerate(zip(texts, checks))]


def press_until(key, done, timeout, what):
    """Presses `key` until done() holds: for a key that the program drops while it pauses."""
    deadline = time.monotonic() + timeout
    while True:
        h.key(key)
        try:
            return h.wait_for(done, 0.5, what)
        except h.E2EFailure:
            if time.monotonic() >= deadline:
                raise


def test_rows_menu_viewer_and_kept_marks():
    wizard = w.start()
    to_file_page(wizard)
    texts = [JKM, JSM, JSS, MERGE]

    # Space unticks the selected row, which the screen reader names.
    h.key("Down")
    w.wait_rows(wizard, rows(texts, [False, True, True, True], 1), "Notepad.jsm selected")
    h.key("space")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 1), "Notepad.jsm unticked")
    h.check_equal(w.said(wizard), (HEADING, JSM), "what the screen reader says on the list")

    # Shift+F10: the menu of a file that is neither compiled nor merged, « Visualiser »
    # highlighted so that it is read at once; Escape gives the focus back to the row.
    h.key("shift+F10")
    h.check_equal(w.menu(wizard), [("Visualiser", False, True), ("-", False, False),
                                   ("Ne pas compiler", True, False), (ASSOCIATION, True, False)],
                  "menu of Notepad.jsm")
    h.screenshot("01-menu-shift-f10")
    h.key("Escape")
    w.wait_menu_closed(wizard)
    wizard.wait_focus("FileList")
    h.check_equal(w.said(wizard), (HEADING, JSM), "the row after the menu")

    # The Applications key on a compiled script: its compile switch is open.
    h.key("Down")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 2), "Notepad.jss selected")
    h.key("Menu")
    h.check_equal(w.menu(wizard), [("Visualiser", False, True), ("-", False, False),
                                   ("Ne pas compiler", False, False), (ASSOCIATION, True, False)],
                  "menu of Notepad.jss")
    h.screenshot("02-menu-applications-key")

    # Enter on « Visualiser »: the file as packed, read from its first line, « Précédent » only.
    h.key("Return")
    w.wait_menu_closed(wizard)
    # The text is named after the file for a screen reader (no label comes before it).
    w.check_page(wizard, "ViewerPage", w.SIDE_BUTTONS, "ViewerText", "Notepad.jss", "03-viewer",
                 title="VeLu - Visualisation de fichier")
    h.check_equal((wizard.text("ViewerCaption"), wizard.text("ViewerNameField")),
                  ("Fichier interne :", "Notepad.jss"), "viewer caption and name")
    h.check_equal(w.text_area(wizard, "ViewerText"), w.source_text("notepad/2024/Notepad.jss"),
                  "the file shown")
    w.tab_walk(wizard, ["ViewerText", "BackButton", "ViewerNameField"])
    # Back on the file page, the row unticked is still unticked, and the file viewed is the one
    # selected, so that the user goes on where they were.
    w.go(wizard, "alt+p", "FilePage", "FileList")
    h.check_equal(wizard.title(), w.TITLE, "title back on the file page")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 2), "the marks and the row after the viewer")

    # The button « Afficher menu contextuel » (Space) opens the same menu; « Ne pas compiler »
    # switches the file's compilation off, the file stays selected and the marks stay.
    h.key("shift+Tab")
    wizard.wait_focus("ContextMenuButton")
    h.key("space")
    h.check_equal(w.menu(wizard)[2], ("Ne pas compiler", False, False), "compile switch")
    h.key("Down")
    h.wait_for(lambda: w.menu(wizard)[2] == ("Ne pas compiler", False, True), 10,
               "« Ne pas compiler » highlighted")
    h.key("Return")
    w.wait_menu_closed(wizard)
    texts = [JKM, JSM, JSS_NOT_COMPILED, MERGE]
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 2), "compilation switched off")
    wizard.wait_focus("ContextMenuButton")
    h.key("Menu")
    h.check_equal(w.menu(wizard)[2], ("A compiler", False, False), "the switch now switches back")
    h.key("Escape")
    w.wait_menu_closed(wizard)
    wizard.wait_focus("ContextMenuButton")

    # Help and Back, the group page and Next: the marks and the switch stay.
    h.key("F1")
    wizard.wait_page("ViewerPage")
    w.go(wizard, "alt+p", "FilePage", "FileList")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 2), "the marks after Help")
    w.go(wizard, "alt+p", "GroupPage", "GroupCombo")
    w.go(wizard, "alt+s", "FilePage", "FileList")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 2), "the marks after Back")

    # Ctrl+A ticks every row, the optional one included.
    h.key("ctrl+a")
    w.wait_rows(wizard, rows(texts, [True, True, True, True], 2), "every row ticked")

    # The merge file unticked: the scan has nothing to report, the progress page opens without
    # its box; back from it, the mark is still off.
    h.key("End", "space")
    w.wait_rows(wizard, rows(texts, [True, True, True, False], 3), "the merge file unticked")
    h.key("alt+s")
    wizard.wait_page("ProgressPage")
    wizard.wait_focus("ProgressList", timeout=15)
    h.check_equal(w.visible_dialogs(wizard.app), [], "dialogs on the progress page")
    h.check("KeyPressedEvent" not in w.text_area(wizard, "ProgressList"),
            "no sensitive function reported for an unticked merge file")
    w.go(wizard, "alt+p", "FilePage", "FileList")
    w.wait_rows(wizard, rows(texts, [True, True, True, False], 3), "the marks after the progress page")


def test_alias_and_marks_follow_the_group():
    wizard = w.start()
    to_file_page(wizard)
    texts = [JKM, JSM, JSS, MERGE]

    # An alias typed by the user and a row unticked stay through Help and Back.
    h.key("Down", "space", "Tab")
    wizard.wait_focus("AliasField")
    h.check_equal(w.said(wizard), ("Alias ", "notepad;bloc-notes"), "the alias field as read")
    h.key("End")
    h.type_text(";np")
    h.wait_for(lambda: wizard.text("AliasField") == "notepad;bloc-notes;np", 10, "the alias typed")
    # Ctrl+A in the field selects its text, which typing replaces; the unticked row stays so.
    h.key("ctrl+a")
    h.type_text("bloc-notes;np")
    h.wait_for(lambda: wizard.text("AliasField") == "bloc-notes;np", 10, "the alias replaced")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 1), "the marks after Ctrl+A in the field")
    w.go(wizard, "F1", "ViewerPage", "ViewerText")
    w.go(wizard, "alt+p", "FilePage", "FileList")
    w.go(wizard, "alt+p", "GroupPage", "GroupCombo")
    w.go(wizard, "alt+s", "FilePage", "FileList")
    h.check_equal(wizard.text("AliasField"), "bloc-notes;np", "the typed alias kept")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 1), "the marks and the row kept")

    # Another group: its own files with their default marks, and its own aliases.
    w.go(wizard, "alt+p", "GroupPage", "GroupCombo")
    h.key("Down")
    h.wait_for(lambda: w.combo(wizard, "GroupCombo")["text"] == "Jaws 2020", 10, "the 2020 group")
    w.go(wizard, "alt+s", "FilePage", "FileList")
    h.check_equal(wizard.text("FileListHeading"),
                  "Groupe de fichiers scripts, de Jaws 2020, à installer", "heading")
    w.wait_rows(wizard, rows([JSM, JSS, MERGE], [True, True, True], 0), "the 2020 files")
    h.check_equal(wizard.text("AliasField"), "notepad", "the 2020 aliases")

    # Back to the first group: a group chosen again starts afresh.
    w.go(wizard, "alt+p", "GroupPage", "GroupCombo")
    h.key("Up")
    h.wait_for(lambda: w.combo(wizard, "GroupCombo")["text"] == "Jaws 2024", 10, "the 2024 group")
    w.go(wizard, "alt+s", "FilePage", "FileList")
    w.wait_rows(wizard, rows(texts, [False, True, True, True], 0), "the 2024 defaults")
    h.check_equal(wizard.text("AliasField"), "notepad;bloc-notes", "the 2024 aliases")


def test_password():
    wizard = w.start()
    to_file_page(wizard)
    texts = [JKM, JSM, JSS, MERGE]
    h.key("Down", "space")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 1), "Notepad.jsm unticked")

    # Alt+F2: the dialog's prompt names its field, which has the focus.
    h.key("alt+F2")
    dialog = w.dialog(wizard.app, "Protection des fichiers")
    controls = h.inspector().controls(dialog["hwnd"])
    h.check_equal([(c["class"], c["text"]) for c in controls],
                  [("Static", "Saisissez le mot de passe"), ("Edit", ""), ("Button", "OK"),
                   ("Button", "Annuler")], "the password dialog")
    h.check_equal(h.label_faults(controls), [], "fields without a label in the dialog")
    field = h.wait_focus_name(dialog["hwnd"], "Saisissez le mot de passe")
    h.check_equal(field["class"], "Edit", "focused control of the dialog")
    h.check_equal(h.overlap_faults(dialog["hwnd"], h.inspector().window(dialog["hwnd"])["client"],
                                   controls), [], "dialog controls overlapping or outside")
    h.check_equal(h.clipped_faults(dialog["hwnd"]), [], "dialog texts cut off")
    h.check(not h.inspector().window(wizard.hwnd)["enabled"], "the wizard is disabled behind")

    # A wrong one (the password is case-sensitive): the error box, then the focus back on the row
    # it was on, and a pause in which keys are dropped.
    h.type_text("clé-2024")
    h.wait_for(lambda: h.inspector().window(field["hwnd"])["title"] == "clé-2024", 10,
               "the password typed")
    h.screenshot("01-password")
    h.key("Return")
    w.answer_box(wizard, "Erreur", "Le mot de passe est Incorrect !", "02-wrong-password")
    h.key("alt+p")  # during the pause: must not reach the wizard afterwards
    wizard.wait_focus("FileList")
    h.check_equal(w.said(wizard), (HEADING, JSM), "the row focused after the box")
    # Once the pause is over, F1 works; the help is the file page's: Alt+P was dropped.
    press_until("F1", lambda: wizard.page() == "ViewerPage", 10, "help after the pause")
    h.check(w.text_area(wizard, "ViewerText").startswith(" La page des fichiers :\n"),
            "the page in use is still the file page")
    w.go(wizard, "alt+p", "FilePage", "FileList")
    w.wait_rows(wizard, rows(texts, [False, False, True, True], 1), "nothing listed after a wrong one")

    # Escape cancels the dialog: the empty entry is refused like a wrong one.
    h.key("alt+F2")
    w.dialog(wizard.app, "Protection des fichiers")
    h.key("Escape")
    w.answer_box(wizard, "Erreur", "Le mot de passe est Incorrect !", "03-cancelled")
    wizard.wait_focus("FileList")

    # The right one, typed after the pause: the protected file is listed, ticked, and the user's
    # marks stay.
    press_until("alt+F2", lambda: len(w.visible_dialogs(wizard.app)) == 1, 10,
                "the dialog after the pause")
    w.dialog(wizard.app, "Protection des fichiers")
    h.type_text("Clé-2024")
    h.key("Return")
    w.wait_rows(wizard, rows(texts + [DEV], [False, False, True, True, True], 1),
                "the protected file listed")
    h.check_equal(w.visible_dialogs(wizard.app), [], "dialogs after the right password")
    wizard.wait_focus("FileList")
    h.screenshot("04-unlocked")

    # Unlocked, Alt+F2 asks nothing more (F1 after it reaches the wizard, not a dialog).
    h.key("alt+F2", "F1")
    wizard.wait_page("ViewerPage")
    h.check_equal(w.visible_dialogs(wizard.app), [], "dialogs after Alt+F2 once unlocked")
    w.go(wizard, "alt+p", "FilePage", "FileList")

    # The protected file can be viewed now that it is listed.
    h.key("End", "Menu")
    w.menu(wizard)
    h.key("Return")
    wizard.wait_page("ViewerPage")
    h.check_equal(wizard.text("ViewerNameField"), "NotepadDev.jss", "file shown")
    h.check_equal(w.text_area(wizard, "ViewerText"), w.source_text("notepad/2024/NotepadDev.jss"),
                  "the protected file's text")


if __name__ == "__main__":
    h.main(globals())
