#!/usr/bin/env python3
"""The sample pack (examples/) on a simulated JAWS 2024 that runs, walked with the keyboard only:
welcome → action → target → group → file → progress with Alt+S and Enter, then back with Alt+P.
On every page: its texts and choices, its buttons, where the focus settles and what a screen
reader names it, Tab and Shift+Tab through every control, the help of the page (F1, then Alt+P),
no overlap or cut text, a screenshot. The log (Alt+F1) and the help asked from it. Registered at
96 and at 144 DPI."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import walking as w  # noqa: E402

ACTIONS = ["Installer les fichiers",
           "Installer les fichiers après la sauvegarde des anciens scrips",
           "Copier les fichiers dans un dossier",
           "Retirer l'association du Default.JSS"]
VERSIONS = ["Mes paramètres de jaws 2024 en fonctionnement", "Mes paramètres de jaws 2020",
            "Mes paramètres de jaws 10.0", "Mes paramètres de jaws 5.0", "Choix d'un dossier"]
GROUP_EXPLANATION = (
    "Des différences de comportements et de fonctionnalitées obligent parfois l'auteur à concevoir "
    "des groupes de scripts spécifiques à des versions de JAWS.\nSi aucune version de groupe de "
    "script ne correspondent à la version de votre logiciel JAWS, vous pouvez essayé de "
    "sélectionner celle imédiatement inférieure.")
FILE_ROWS = [
    ("Notepad.jkm, optionnel", False, True),
    ("Notepad.jsm", True, False),
    ("Notepad.jss, A compiler en premier", True, False),
    ("Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 0ème",
     True, False),
]
SUMMARY = [
    "* Déscription du groupe de fichiers scripts :",
    " Pour l'application : Bloc-notes 11",
    " Version : 1.2",
    " Auteur  : Élise Martin",
    " Fonctionnant avec Jaws 2024",
    "",
    "* Dossier de destination : ",
    " Mes paramètres de jaws 2024 en fonctionnement, Français",
    re.compile(r" C:\\users\\[^\\]+\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\fra\\"),
    "",
    "* Installer les fichiers après la sauvegarde des anciens scrips",
    "",
    # The sample's merge file adds three lines to the end of KeyPressedEvent: the scan says so
    # under the summary, once a line.
    "",
    "- Adaptation de fonctions sensible à la sécurité par Notepad.velumerge.jss",
    "Function KeyPressedEvent",
    "Function KeyPressedEvent",
    "Function KeyPressedEvent",
    "",
]


def enter_progress_page(wizard, key, step):
    """The key that enters the progress page: the sensitive-function box comes first, is answered
    with Enter, and the focus then lands on the progress text."""
    h.key(key)
    w.answer_box(wizard, "Attention", w.ATTENTION_TEXT, step)
    wizard.wait_page("ProgressPage")
    wizard.wait_focus("ProgressList", timeout=15)
    h.check(h.inspector().window(wizard.hwnd)["foreground"], "the wizard is active again")


def test_forward_and_back_by_keyboard():
    wizard = w.start()

    # Welcome page (its texts are test_welcome's): its help is the introduction and the licence.
    w.check_page(wizard, "WelcomePage", w.WELCOME_BUTTONS, "NextButton", "Suivant", "01-welcome")
    text = w.help_round_trip(wizard, "WelcomePage", "NextButton",
                             "Ce programme installe sur votre ordinateur des scripts", "01-welcome-help")
    h.check("Licence d'utilisation de VeLu" in text and "%1" not in text,
            "the licence names the program")

    # Action page: the four actions, the one with a backup chosen, the restart box ticked by the
    # package's default.
    w.go(wizard, "alt+s", "ActionPage", "ActionCombo")
    w.check_page(wizard, "ActionPage", w.MIDDLE_BUTTONS, "ActionCombo",
                 "Sélectioner une action à réaliser : ", "02-action")
    h.check_equal(w.said(wizard), ("Sélectioner une action à réaliser : ", ACTIONS[1]),
                  "what the screen reader says on the action combo")
    h.check_equal(w.combo(wizard, "ActionCombo"), {"items": ACTIONS, "text": ACTIONS[1]},
                  "action combo")
    restart = wizard.control("RestartCheckBox")
    h.check_equal((restart["text"], restart["check"]), ("Redémarer Jaws en fin d'opération", 1),
                  "restart check box")
    w.tab_walk(wizard, ["ActionCombo", "RestartCheckBox", "NextButton", "HelpButton",
                        "BackButton", "CancelButton"])
    # The file menu and Ctrl+A belong to the file page: here they do nothing (Tab after them
    # moves the focus on the same page, which an open menu would have taken).
    h.key("Menu", "shift+F10", "ctrl+a", "Tab")
    wizard.wait_focus("RestartCheckBox")
    h.check_equal((wizard.page(), h.inspector().menus(wizard.app.pid)), ("ActionPage", []),
                  "page and menus after the file page's keys")
    h.key("shift+Tab")
    wizard.wait_focus("ActionCombo")
    w.help_round_trip(wizard, "ActionPage", "ActionCombo", " Page des Opérations\n", "02-action-help")

    # Target page, by Enter: the running JAWS's own settings preselected, in French.
    w.go(wizard, "Return", "TargetPage", "VersionCombo")
    w.check_page(wizard, "TargetPage", w.MIDDLE_BUTTONS, "VersionCombo",
                 "Sélectionner le dossier d'installation : ", "03-target")
    h.check_equal(w.said(wizard), ("Sélectionner le dossier d'installation : ", VERSIONS[0]),
                  "what the screen reader says on the version combo")
    h.check_equal(w.combo(wizard, "VersionCombo"), {"items": VERSIONS, "text": VERSIONS[0]},
                  "version combo")
    languages = w.combo(wizard, "LanguageCombo")
    h.check_equal((sorted(languages["items"]), languages["text"]),
                  (["Américain", "Français", "deu"], "Français"), "language combo")
    controls = wizard.controls()
    h.check_equal({n: (wizard.control(n, controls)["text"], wizard.control(n, controls)["enabled"])
                   for n in ("SharedFoldersCheckBox", "LanguageLabel", "FolderLabel", "FolderField",
                             "BrowseButton")},
                  {"SharedFoldersCheckBox":
                   ("Ajouter les dossier des \"paramètres partagés\" à la liste", True),
                   "LanguageLabel": ("Sélectionner la langue de jaws", True),
                   "FolderLabel": ("Choix du dossier : ", False),
                   "FolderField": (w.setup_folder(wizard), False),
                   "BrowseButton": ("Parcourir", False)}, "target page controls")
    h.check_equal(wizard.control("SharedFoldersCheckBox", controls)["check"], 0, "shared box")
    w.tab_walk(wizard, ["VersionCombo", "LanguageCombo", "NextButton", "HelpButton", "BackButton",
                        "CancelButton", "SharedFoldersCheckBox"])
    w.help_round_trip(wizard, "TargetPage", "VersionCombo", " Page du dossier\n", "03-target-help")

    # Group page: the explanation is read first, then the focus moves to the group made for the
    # running JAWS.
    w.go(wizard, "alt+s", "GroupPage", "GroupCombo")
    w.check_page(wizard, "GroupPage", w.MIDDLE_BUTTONS, "GroupCombo",
                 "Sélectionner un groupe de fichier script pour :", "04-group")
    h.check_equal(wizard.text("GroupExplanation"), GROUP_EXPLANATION, "group explanation")
    h.check_equal(w.combo(wizard, "GroupCombo"), {"items": ["Jaws 2024", "Jaws 2020"],
                                                  "text": "Jaws 2024"}, "group combo")
    w.tab_walk(wizard, ["GroupCombo", "NextButton", "HelpButton", "BackButton", "CancelButton"])
    w.help_round_trip(wizard, "GroupPage", "GroupCombo", " Page des groupes de fichiers\n",
                      "04-group-help")

    # File page: the group's files in order, the optional one unticked, the first row selected
    # and announced. The user leaves the window as the page opens and comes back: the focus is
    # on the list, not on the heading that had it for a moment.
    other, other_hwnd = w.other_window(wizard)
    w.key_then_leave("alt+s", other_hwnd)
    wizard.wait_page("FilePage")
    h.activate(wizard.hwnd)
    wizard.wait_focus("FileList", timeout=15)
    other.stop()
    heading = "Groupe de fichiers scripts, de Jaws 2024, à installer"
    w.check_page(wizard, "FilePage", w.MIDDLE_BUTTONS, "FileList", heading, "05-file")
    h.check_equal(w.said(wizard), (heading, FILE_ROWS[0][0]), "what the screen reader says on the list")
    h.check_equal(w.file_rows(wizard), FILE_ROWS, "file rows")
    h.check_equal({n: wizard.text(n) for n in ("ContextMenuButton", "AliasLabel", "AliasField")},
                  {"ContextMenuButton": "Afficher menu contextuel", "AliasLabel": "Alias ",
                   "AliasField": "notepad;bloc-notes"}, "file page texts")
    h.check(wizard.control("AliasField")["enabled"], "the alias field is open for an installation")
    w.tab_walk(wizard, ["FileList", "AliasField", "NextButton", "HelpButton", "BackButton",
                        "CancelButton", "ContextMenuButton"])
    w.help_round_trip(wizard, "FilePage", "FileList", " La page des fichiers :\n", "05-file-help")

    # Progress page: the warning of the scan, then the summary read from its first line.
    enter_progress_page(wizard, "alt+s", "06-attention")
    w.check_page(wizard, "ProgressPage", w.PROGRESS_BUTTONS, "ProgressList",
                 "Déroulement des opérations : ", "06-progress")
    h.check_equal(wizard.text("ActionButton"), "Installer", "action button")
    w.lines_match(w.text_area(wizard, "ProgressList"), SUMMARY, "summary")
    # The text area lets Tab and Shift+Tab go on, in both directions.
    w.tab_walk(wizard, ["ProgressList", "ActionButton", "HelpButton", "BackButton", "CancelButton"])
    # Enter does not start the operations: it means Next, which does nothing here.
    h.key("Return", "Tab")
    wizard.wait_focus("ActionButton")
    h.check_equal((wizard.page(), wizard.text("ActionButton")), ("ProgressPage", "Installer"),
                  "Enter on the progress page")
    h.key("shift+Tab")
    wizard.wait_focus("ProgressList")
    # Back from its help, the page is entered again: the scan warns again.
    w.go(wizard, "F1", "ViewerPage", "ViewerText")
    h.check(w.text_area(wizard, "ViewerText").startswith(" La page d'installation :\n"),
            "help of the progress page")
    enter_progress_page(wizard, "alt+p", "06-attention-again")
    w.lines_match(w.text_area(wizard, "ProgressList"), SUMMARY, "summary written again")

    # The log: only « Précédent »; help asked there is the progress page's; Back from that help
    # goes to the progress page, not to the log.
    w.go(wizard, "alt+F1", "LogPage", "LogList")
    w.check_page(wizard, "LogPage", w.SIDE_BUTTONS, "LogList", "Log", "07-log", title="VeLu - Log")
    h.check_equal(wizard.text("BackButton"), "&Précédent", "the log's one button")
    log = w.text_area(wizard, "LogList")
    h.check("Main Exe in Use : " + w.setup_folder(wizard) + "Setup.exe" in log,
            f"the log names the program: {log[:300]!r}")
    w.tab_walk(wizard, ["LogList", "BackButton"])
    # Enter and Alt+S mean nothing on the log page.
    h.key("Return", "alt+s", "Tab")
    wizard.wait_focus("BackButton")
    h.check_equal(wizard.page(), "LogPage", "page after Enter and Alt+S on the log")
    h.key("shift+Tab")
    wizard.wait_focus("LogList")
    w.go(wizard, "F1", "ViewerPage", "ViewerText")
    h.check_equal(wizard.title(), "VeLu - Aide ", "title of help from the log")
    h.check(w.text_area(wizard, "ViewerText").startswith(" La page d'installation :\n"),
            "help from the log is the progress page's")
    w.tab_walk(wizard, ["ViewerText", "BackButton", "ViewerNameField"])
    h.key("Return", "alt+s", "Tab")
    wizard.wait_focus("BackButton")
    h.check_equal(wizard.page(), "ViewerPage", "page after Enter and Alt+S on the help")
    h.key("shift+Tab")
    wizard.wait_focus("ViewerText")
    enter_progress_page(wizard, "alt+p", "07-attention-from-help")
    h.check_equal(wizard.title(), w.TITLE, "title back on the progress page")

    # Back to the welcome page with Alt+P, each page with its buttons and its focus.
    for page, buttons, focus, step in [
            ("FilePage", w.MIDDLE_BUTTONS, "FileList", "08-back-file"),
            ("GroupPage", w.MIDDLE_BUTTONS, "GroupCombo", "09-back-group"),
            ("TargetPage", w.MIDDLE_BUTTONS, "VersionCombo", "10-back-target"),
            ("ActionPage", w.MIDDLE_BUTTONS, "ActionCombo", "11-back-action"),
            ("WelcomePage", w.WELCOME_BUTTONS, "NextButton", "12-back-welcome")]:
        w.go(wizard, "alt+p", page, focus)
        h.check_equal(wizard.buttons(), buttons, f"buttons of {page} on the way back")
        h.screenshot(step)
    # What was chosen is still chosen after the way back.
    h.check_equal(w.file_rows(wizard), FILE_ROWS, "file rows after the way back")
    h.check_equal(w.combo(wizard, "VersionCombo")["text"], VERSIONS[0], "version after the way back")
    # Alt+P on the welcome page does nothing (Tab then shows the focus moving on the same page).
    h.key("alt+p", "Tab")
    wizard.wait_focus("HelpButton")
    h.check_equal(wizard.page(), "WelcomePage", "page after Alt+P on the welcome page")
    h.check(wizard.app.running(), "the wizard runs")


if __name__ == "__main__":
    h.main(globals())
