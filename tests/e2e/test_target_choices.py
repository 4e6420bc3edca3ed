#!/usr/bin/env python3
"""The choices of the target page of the sample pack (examples/) on a simulated JAWS 2024 that
runs, made with the keyboard only: the shared settings added to the list and chosen, with the
warning box on each Next; the copy action, which preselects « Choix d'un dossier » and closes
the alias field."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import walking as w  # noqa: E402

SHARED_TEXT = ("Vous avez selectionné un dossier de paramètres partagés.\nLes modifications vont "
               "affecter les fonctionnalités \n de tous les utilisateurs de cet ordinateur !")
RUNNING = "Mes paramètres de jaws 2024 en fonctionnement"
SHARED = "Paramètres partagés de jaws 2024 en fonctionnement"
CHOSEN = "Choix d'un dossier"
VERSIONS_WITH_SHARED = [RUNNING, SHARED, "Mes paramètres de jaws 2020",
                        "Paramètres partagés de jaws 2020", "Mes paramètres de jaws 10.0",
                        "Paramètres partagés de jaws 10.0", "Mes paramètres de jaws 5.0", CHOSEN]
INSTALL_PROMPT = "Sélectionner le dossier d'installation : "
COPY_PROMPT = "Sélectionner le dossier pour la copie : "
FOLDER_CONTROLS = ("FolderLabel", "FolderField", "BrowseButton")
LANGUAGE_CONTROLS = ("LanguageLabel", "LanguageCombo")


def summary_target(wizard):
    """The lines of the summary that name the destination and the action."""
    lines = w.text_area(wizard, "ProgressList").split("\n")
    return lines[7:11]


def next_with_shared_warning(wizard, step):
    """Alt+S from the shared entry: the « Info » box, answered with Enter, then the group page
    with its focus."""
    h.key("alt+s")
    w.answer_box(wizard, "Info", SHARED_TEXT, step)
    wizard.wait_page("GroupPage")
    wizard.wait_focus("GroupCombo", timeout=15)
    h.check(h.inspector().window(wizard.hwnd)["foreground"], "the wizard is active again")


def test_shared_settings_warn_on_each_next():
    wizard = w.start()
    w.go(wizard, "alt+s", "ActionPage", "ActionCombo")
    w.go(wizard, "Return", "TargetPage", "VersionCombo")

    # The check box adds the shared settings to the list; the version shown stays.
    h.key("shift+Tab")
    wizard.wait_focus("SharedFoldersCheckBox")
    h.key("space")
    h.wait_for(lambda: wizard.control("SharedFoldersCheckBox")["check"] == 1, 10, "the box ticked")
    h.check_equal(w.combo(wizard, "VersionCombo"), {"items": VERSIONS_WITH_SHARED, "text": RUNNING},
                  "versions with the shared settings")
    h.check_equal(wizard.focus(), "SharedFoldersCheckBox", "focus after ticking")
    h.key("Tab", "Down")
    h.wait_for(lambda: w.combo(wizard, "VersionCombo")["text"] == SHARED, 10, "the shared entry")
    h.check_equal(w.said(wizard), (INSTALL_PROMPT, SHARED), "what the screen reader says")
    h.check_equal(w.combo(wizard, "LanguageCombo")["text"], "Français", "language")
    h.screenshot("01-shared-chosen")

    # Each Next from the shared entry warns; Back does not.
    next_with_shared_warning(wizard, "02-warning")
    w.go(wizard, "alt+p", "TargetPage", "VersionCombo")
    h.check_equal(w.combo(wizard, "VersionCombo")["text"], SHARED, "the entry kept")
    h.check_equal(w.visible_dialogs(wizard.app), [], "dialogs after Back")
    next_with_shared_warning(wizard, "03-warning-again")

    # The summary names the shared folder.
    w.go(wizard, "alt+s", "FilePage", "FileList")
    h.key("alt+s")
    w.answer_box(wizard, "Attention", w.ATTENTION_TEXT, "04-attention")
    wizard.wait_page("ProgressPage")
    wizard.wait_focus("ProgressList", timeout=15)
    w.lines_match("\n".join(summary_target(wizard)), [
        " " + SHARED + ", Français",
        re.compile(r" C:\\ProgramData\\Freedom Scientific\\JAWS\\2024\\Settings\\fra\\"),
        "", "* Installer les fichiers après la sauvegarde des anciens scrips"], "destination")

    # Untick the box on the way back: the first entry is chosen, and Next no longer warns (the
    # group page shows with no box before it).
    for page, focus in [("FilePage", "FileList"), ("GroupPage", "GroupCombo"),
                        ("TargetPage", "VersionCombo")]:
        w.go(wizard, "alt+p", page, focus)
    h.key("shift+Tab", "space")
    h.wait_for(lambda: wizard.control("SharedFoldersCheckBox")["check"] == 0, 10, "the box cleared")
    h.check_equal(w.combo(wizard, "VersionCombo")["text"], RUNNING, "the entry after clearing")
    w.go(wizard, "alt+s", "GroupPage", "GroupCombo")
    h.check_equal(w.visible_dialogs(wizard.app), [], "dialogs on Next from the user's settings")


def test_copy_chooses_a_folder_and_closes_the_alias_field():
    wizard = w.start()
    w.go(wizard, "alt+s", "ActionPage", "ActionCombo")
    h.key("Down")
    h.wait_for(lambda: w.combo(wizard, "ActionCombo")["text"] == "Copier les fichiers dans un dossier",
               10, "the copy action")

    # The target page: the chosen-folder entry, the folder open, the language closed.
    w.go(wizard, "alt+s", "TargetPage", "VersionCombo")
    w.check_page(wizard, "TargetPage", w.MIDDLE_BUTTONS, "VersionCombo", COPY_PROMPT, "01-copy-target")
    h.check_equal(w.said(wizard), (COPY_PROMPT, CHOSEN), "what the screen reader says")
    h.check_equal(w.states(wizard, FOLDER_CONTROLS + LANGUAGE_CONTROLS),
                  {"FolderLabel": (True, True), "FolderField": (True, True),
                   "BrowseButton": (True, True), "LanguageLabel": (True, False),
                   "LanguageCombo": (True, False)}, "visible and enabled")
    h.check_equal(wizard.text("FolderField"), w.setup_folder(wizard), "folder field")
    w.tab_walk(wizard, ["VersionCombo", "FolderField", "BrowseButton", "NextButton", "HelpButton",
                        "BackButton", "CancelButton", "SharedFoldersCheckBox"])

    # The file page: names only, the alias field closed and left out of Tab.
    w.go(wizard, "alt+s", "GroupPage", "GroupCombo")
    heading = "Groupe de fichiers scripts, de Jaws 2024, à copier"
    w.go(wizard, "alt+s", "FilePage", "FileList")
    w.check_page(wizard, "FilePage", w.MIDDLE_BUTTONS, "FileList", heading, "02-copy-files")
    h.check_equal(w.file_rows(wizard), [("Notepad.jkm", False, True), ("Notepad.jsm", True, False),
                                        ("Notepad.jss", True, False),
                                        ("Notepad.velumerge.jss", True, False)], "rows")
    h.check_equal(w.states(wizard, ("AliasLabel", "AliasField")),
                  {"AliasLabel": (True, True), "AliasField": (True, False)}, "alias controls")
    w.tab_walk(wizard, ["FileList", "NextButton", "HelpButton", "BackButton", "CancelButton",
                        "ContextMenuButton"])

    # The progress page: « Copier », into the folder of the folder field.
    h.key("alt+s")
    w.answer_box(wizard, "Attention", w.ATTENTION_TEXT, "03-attention")
    wizard.wait_page("ProgressPage")
    wizard.wait_focus("ProgressList", timeout=15)
    h.check_equal(wizard.text("ActionButton"), "Copier", "action button")
    h.check_equal(summary_target(wizard), [" " + CHOSEN + ", ", " " + w.setup_folder(wizard), "",
                                           "* Copier les fichiers dans un dossier"], "destination")

    # Back to the target page: the choice is the user's; another version chosen there stays
    # through Back, and Next from the action page chooses the folder again.
    for page, focus in [("FilePage", "FileList"), ("GroupPage", "GroupCombo"),
                        ("TargetPage", "VersionCombo")]:
        w.go(wizard, "alt+p", page, focus)
    h.check_equal(w.combo(wizard, "VersionCombo")["text"], CHOSEN, "version after Back")
    h.key("Home")
    h.wait_for(lambda: w.combo(wizard, "VersionCombo")["text"] == RUNNING, 10, "the first version")
    h.check_equal(w.states(wizard, FOLDER_CONTROLS + LANGUAGE_CONTROLS),
                  {"FolderLabel": (True, False), "FolderField": (True, False),
                   "BrowseButton": (True, False), "LanguageLabel": (True, True),
                   "LanguageCombo": (True, True)}, "a version's controls")
    w.go(wizard, "alt+s", "GroupPage", "GroupCombo")
    w.go(wizard, "alt+p", "TargetPage", "VersionCombo")
    h.check_equal(w.combo(wizard, "VersionCombo")["text"], RUNNING, "the user's version kept")
    w.go(wizard, "alt+p", "ActionPage", "ActionCombo")
    w.go(wizard, "alt+s", "TargetPage", "VersionCombo")
    h.check_equal(w.combo(wizard, "VersionCombo")["text"], CHOSEN, "the folder chosen again")

    # Another action opens the alias field again.
    w.go(wizard, "alt+p", "ActionPage", "ActionCombo")
    h.key("Up")
    h.wait_for(lambda: w.combo(wizard, "ActionCombo")["text"] ==
               "Installer les fichiers après la sauvegarde des anciens scrips", 10, "install again")
    for key, page, focus in [("alt+s", "TargetPage", "VersionCombo"),
                             ("alt+s", "GroupPage", "GroupCombo"), ("alt+s", "FilePage", "FileList")]:
        w.go(wizard, key, page, focus)
    h.check_equal(wizard.text("FileListHeading"), "Groupe de fichiers scripts, de Jaws 2024, à installer",
                  "heading")
    h.check(wizard.control("AliasField")["enabled"], "the alias field open again")


if __name__ == "__main__":
    h.main(globals())
