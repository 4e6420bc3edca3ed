#!/usr/bin/env python3
"""The wizard in English, on a Windows whose display language is English (a prefix of its own,
LANG=en_US.UTF-8): the sample pack built with InstallerLanguage = auto, on a simulated JAWS 2024
that runs, walked with the keyboard only from the welcome page to the final box. On every page:
its texts, where the focus settles and the name a screen reader gives it, Alt+N and Alt+B, the
help of a page, no overlap or cut text, a screenshot; then the run, its progress lines and its
boxes in English."""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import installer_runs as r  # noqa: E402
import walking as w  # noqa: E402

TITLE = "VeLu for Bloc-notes"
ACTIONS = ["Install the files",
           "Install the files after backing up the old scripts",
           "Copy the files to a folder",
           "Remove the package's code from Default.JSS"]
VERSIONS = ["My JAWS 2024 settings (running)", "My JAWS 2020 settings", "My JAWS 10.0 settings",
            "My JAWS 5.0 settings", "A folder of your choice"]
GROUP_EXPLANATION = (
    "Because JAWS versions differ in behaviour and features, the author sometimes has to make "
    "separate script groups for particular JAWS versions.\nIf no group matches your version of "
    "JAWS, try the one made for the next lower version.")
FILE_ROWS = [
    ("Notepad.jkm, optional", False, True),
    ("Notepad.jsm", True, False),
    ("Notepad.jss, compiled first", True, False),
    ("Notepad.velumerge.jss, merged into Default.JSS and compiled 0th", True, False),
]
WARNING = ("These scripts add code to a security-sensitive JAWS function.\nMake sure you trust these "
           "scripts before you go on.")
SUMMARY = [
    "* About the script group:",
    " For the application: Bloc-notes 11",
    " Version: 1.2",
    " Author: Élise Martin",
    " Works with JAWS 2024",
    "",
    "* Destination folder:",
    " My JAWS 2024 settings (running), American English",
    re.compile(r" C:\\users\\[^\\]+\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\enu\\"),
    "",
    "* Install the files after backing up the old scripts",
    "",
    "",
    "- Security-sensitive function extended by Notepad.velumerge.jss",
    "Function KeyPressedEvent",
    "Function KeyPressedEvent",
    "Function KeyPressedEvent",
    "",
]
RESTART_QUESTION = ("The author recommends restarting JAWS so that the changes take effect.\nDo you "
                    "want to restart JAWS 2024 now?")
RUN_LINES = [
    "*** Start of the operations",
    "",
    "* Installing the files after backing up the old scripts",
    "- File Notepad.jkm", " Not selected.",
    "- File Notepad.jsm", " Installed successfully.",
    "- File Notepad.jss", " Installed successfully.",
    "- File Notepad.velumerge.jss", " Installed successfully.",
    "",
    "* Updating Default.Jss",
    "- File Default.Jss", " File loaded.",
    "- Merge file Notepad.velumerge.jss", " File loaded.", " Code merged.",
    "- Saving Default.Jss", " File saved.",
    "",
    "* Compiling the scripts",
    "- Script Default.Jss", " Compiled successfully.",
    "- Script Notepad.jss", " Compiled successfully.",
    "",
    "* Updating the aliases in ConfigNames.Ini",
    "",
    "* Restarting JAWS",
    "- Closing JAWS and starting it again",
    " JAWS restarted.",
    "",
    "All the operations were completed successfully.",
]


def english_setup():
    """The sample pack with InstallerLanguage = auto: the wizard follows Windows' language."""
    folder = h.work_dir("pack")
    shutil.copytree(os.path.join(h.SOURCE_DIR, "examples"), os.path.join(folder, "examples"))
    manifest = os.path.join(folder, "examples", "notepad.ini")
    with open(manifest, encoding="utf-8") as f:
        text = f.read()
    h.check("[Package]\n" in text, "the sample manifest has a [Package] section")
    with open(manifest, "w", encoding="utf-8") as f:
        f.write(text.replace("[Package]\n", "[Package]\nInstallerLanguage = auto\n", 1))
    return h.build_setup(manifest)


def check_page(wizard, page, buttons, focus, name, step, title=TITLE):
    w.check_page(wizard, page, buttons, focus, name, step, title=title)


def help_round_trip(wizard, page, focus, heading, step):
    """F1 shows the page's help in English; Alt+B comes back to the page and its focus."""
    w.go(wizard, "F1", "ViewerPage", "ViewerText")
    check_page(wizard, "ViewerPage", w.SIDE_BUTTONS, "ViewerText", "Help", step, title="VeLu - Help")
    h.check_equal((wizard.text("ViewerCaption"), wizard.text("ViewerNameField"), wizard.text("BackButton")),
                  ("Source", "VeLu help", "&Back"), "viewer caption, name and button")
    text = w.text_area(wizard, "ViewerText")
    h.check(text.startswith(heading), f"the help of {page} begins with {heading!r}: {text[:120]!r}")
    h.check(text.endswith("VeLu, © 2026 The VeLu team."), f"the maker notice: {text[-80:]!r}")
    w.go(wizard, "alt+b", page, focus)
    h.check_equal(wizard.title(), TITLE, f"title back on {page}")
    return text


def test_walk_in_english_to_the_final_box():
    setup = english_setup()
    h.install_sim("--running", "2024")
    sim = r.Sim("2024", "enu")
    wizard = r.start(setup, TITLE)
    h.activate(wizard.hwnd)

    # Welcome page: the texts built from the package, the buttons' captions, the licence.
    check_page(wizard, "WelcomePage", w.WELCOME_BUTTONS, "NextButton", "Next", "01-welcome")
    h.check_equal(wizard.text("WelcomeText"),
                  "Welcome to the installation wizard for JAWS screen reader scripts.\nThis wizard will "
                  "guide you through installing the scripts, version 1.2, by Élise Martin, which make "
                  "Bloc-notes version 11 more accessible. Recommended for JAWS 2024 with Windows 11.\n"
                  "Comments: Lecture de la position du curseur (Insert+Ctrl+L).\nAnnonce de la fin du "
                  "document.", "welcome text")
    h.check_equal({n: wizard.text(n) for n in ("ScriptLabel", "AuthorLabel", "ContactLabel",
                                               "RecommendationLabel", "AuthorSiteButton",
                                               "ApplicationSiteButton", "VersionCheckButton",
                                               "NextButton", "HelpButton", "CancelButton")},
                  {"ScriptLabel": "Scripts ", "AuthorLabel": "Author ", "ContactLabel": "Contact ",
                   "RecommendationLabel": "Recommended ", "AuthorSiteButton": "Author's website",
                   "ApplicationSiteButton": "Application's website",
                   "VersionCheckButton": "Check for a newer version", "NextButton": "&Next",
                   "HelpButton": "Help", "CancelButton": "Cancel"}, "welcome page captions")
    text = help_round_trip(wizard, "WelcomePage", "NextButton",
                           "This program installs scripts for the JAWS screen reader", "01-welcome-help")
    h.check("Licence of VeLu" in text and "Permission is hereby granted" in text and "%1" not in text,
            "the MIT licence in English")

    # Action page, by Alt+N.
    w.go(wizard, "alt+n", "ActionPage", "ActionCombo")
    check_page(wizard, "ActionPage", w.MIDDLE_BUTTONS, "ActionCombo", "Choose an action:", "02-action")
    h.check_equal(w.said(wizard), ("Choose an action:", ACTIONS[1]), "what the screen reader says")
    h.check_equal(w.combo(wizard, "ActionCombo"), {"items": ACTIONS, "text": ACTIONS[1]}, "action combo")
    restart = wizard.control("RestartCheckBox")
    h.check_equal((restart["text"], restart["check"]), ("Restart JAWS when finished", 1), "restart box")

    # Target page, by Enter: the running JAWS's English settings.
    w.go(wizard, "Return", "TargetPage", "VersionCombo")
    check_page(wizard, "TargetPage", w.MIDDLE_BUTTONS, "VersionCombo", "Choose where to install the files:",
               "03-target")
    h.check_equal(w.said(wizard), ("Choose where to install the files:", VERSIONS[0]),
                  "what the screen reader says on the version combo")
    h.check_equal(w.combo(wizard, "VersionCombo"), {"items": VERSIONS, "text": VERSIONS[0]}, "version combo")
    languages = w.combo(wizard, "LanguageCombo")
    h.check_equal((sorted(languages["items"]), languages["text"]),
                  (["American English", "French", "deu"], "American English"), "language combo")
    h.check_equal({n: wizard.text(n) for n in ("SharedFoldersCheckBox", "LanguageLabel", "FolderLabel",
                                               "BrowseButton")},
                  {"SharedFoldersCheckBox": "Add the shared settings folders to the list",
                   "LanguageLabel": "Choose the JAWS language:", "FolderLabel": "Folder:",
                   "BrowseButton": "Browse..."}, "target page captions")
    help_round_trip(wizard, "TargetPage", "VersionCombo", " Destination page\n", "03-target-help")

    # Group page: the explanation first, then the group of the running JAWS.
    w.go(wizard, "alt+n", "GroupPage", "GroupCombo")
    check_page(wizard, "GroupPage", w.MIDDLE_BUTTONS, "GroupCombo", "Choose the script group for:", "04-group")
    h.check_equal(wizard.text("GroupExplanation"), GROUP_EXPLANATION, "group explanation")
    h.check_equal(w.combo(wizard, "GroupCombo"), {"items": ["JAWS 2024", "JAWS 2020"], "text": "JAWS 2024"},
                  "group combo")

    # File page.
    w.go(wizard, "alt+n", "FilePage", "FileList")
    heading = "Script files for JAWS 2024, to install"
    check_page(wizard, "FilePage", w.MIDDLE_BUTTONS, "FileList", heading, "05-file")
    h.check_equal(w.said(wizard), (heading, FILE_ROWS[0][0]), "what the screen reader says on the list")
    h.check_equal(w.file_rows(wizard), FILE_ROWS, "file rows")
    h.check_equal({n: wizard.text(n) for n in ("ContextMenuButton", "AliasLabel")},
                  {"ContextMenuButton": "Show context menu", "AliasLabel": "Aliases "}, "file page captions")
    h.key("Down", "Down")
    w.wait_rows(wizard, [FILE_ROWS[0][:2] + (False,), FILE_ROWS[1][:2] + (False,),
                         FILE_ROWS[2][:2] + (True,), FILE_ROWS[3]], "Notepad.jss selected")
    h.key("Menu")
    items = [i if i == "-" else i[0] for i in w.menu(wizard)]
    h.check_equal(items, ["&View", "-", "Do not &compile", "Do not &merge into Default.JSS"], "the file menu")
    h.key("Escape")
    w.wait_menu_closed(wizard)
    help_round_trip(wizard, "FilePage", "FileList", " File page\n", "05-file-help")

    # Progress page: the warning, then the summary.
    h.activate(wizard.hwnd)
    h.key("alt+n")
    w.answer_box(wizard, "Warning", WARNING, "06-warning")
    wizard.wait_page("ProgressPage")
    wizard.wait_focus("ProgressList", timeout=15)
    check_page(wizard, "ProgressPage", w.PROGRESS_BUTTONS, "ProgressList", "Progress:", "06-progress")
    h.check_equal(wizard.text("ActionButton"), "Install", "action button")
    w.lines_match(w.text_area(wizard, "ProgressList"), SUMMARY, "summary")

    # The run, JAWS restarted: the question and the final box in English.
    box, _ = run_action(wizard)
    h.screenshot("07-box")
    h.check_equal((box["title"], box["text"], [b["text"] for b in box["buttons"]]),
                  ("Information", "All the operations were completed successfully.", ["OK"]), "the final box")
    r.close_box(box)
    wizard.wait_focus("CancelButton")
    controls = wizard.controls()
    h.check_equal({n: (wizard.control(n, controls)["text"], wizard.control(n, controls)["enabled"])
                   for n in ("ActionButton", "NextButton", "BackButton", "CancelButton")},
                  {"ActionButton": ("Install", False), "NextButton": ("&Next", False),
                   "BackButton": ("&Back", False), "CancelButton": ("Close", True)},
                  "bottom buttons after the run")
    h.check_equal(h.focused(wizard.hwnd)["name"], "Close", "the screen reader's name of the focused button")
    lines = r.progress_lines(wizard)
    h.check_equal(lines[lines.index("*** Start of the operations"):], RUN_LINES, "progress lines of the run")
    h.check(sim.compiled_from("Notepad.jsb", "Notepad.jss"), "the English settings got the compiled scripts")
    h.check_equal(r.finish(wizard), 0, "exit code after Close")


def run_action(wizard, timeout=180):
    """Tab to « Install », Space; the restart question in English answered Yes; returns the final
    box."""
    h.activate(wizard.hwnd)
    r.tab_to(wizard, "ActionButton")
    h.key("space")
    asked = False
    while True:
        box = h.wait_for(lambda: r._box_of(wizard.app), timeout, "a message box of the run",
                         lambda: f"progress: {r.progress_text(wizard)[-400:]!r}")
        if box["text"] == RESTART_QUESTION:
            h.check(not asked, "the restart question came twice")
            h.check_equal(box["title"], "Information", "the restart question's title")
            asked = True
            r.close_box(box, "Yes")
            continue
        h.check(asked, "the restart question came before the final box")
        return box, None


if __name__ == "__main__":
    h.main(globals(), english=True)
