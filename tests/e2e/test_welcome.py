#!/usr/bin/env python3
"""The sample pack (examples/) built by velupack, started on a fresh simulated JAWS: the wizard
window with its welcome page, read as a screen reader would, walked by Tab and Shift+Tab, laid
out without overlap or clipping. Registered twice: at 96 DPI and at 144 DPI (--dpi 144)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

TITLE = "VeLu pour Bloc-notes"
WELCOME = ("Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !\n"
           "Cet assistant va vous guider durant l'installation des scripts, version 1.2, de "
           "Élise Martin, permétant l'amélioration de l'accéssibilité de l'application "
           "Bloc-notes version 11. Recommandé pour Jaws 2024 avec Windows 11.\n"
           "Commentaires : Lecture de la position du curseur (Insert+Ctrl+L).\n"
           "Annonce de la fin du document.")

# From the next button, where the focus lands: Tab walks the bottom row, then the page in the
# order of its table (the labels have no tab stop), and comes back.
TAB_ORDER = ["NextButton", "HelpButton", "CancelButton", "ScriptField", "AuthorField",
             "ContactField", "RecommendationField", "AuthorSiteButton", "ApplicationSiteButton",
             "VersionCheckButton", "NextButton"]


def start_wizard():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024")
    app = h.App(setup, copy_as="Setup.exe")
    window = app.window(TITLE, timeout=60)
    return app, h.Wizard(app, window["hwnd"])


def test_welcome_page_texts_focus_and_layout():
    app, wizard = start_wizard()
    # After the start-up countdown the focus is on the next button, announced "Suivant".
    wizard.wait_focus("NextButton", timeout=30)
    h.wait_focus_name(wizard.hwnd, "Suivant")
    h.screenshot("01-welcome")

    h.check_equal(wizard.page(), "WelcomePage", "page shown")
    h.check_equal(wizard.buttons(), ["NextButton", "HelpButton", "CancelButton"], "bottom buttons")
    controls = wizard.controls()
    texts = {name: wizard.control(name, controls)["text"] for name in (
        "WelcomeText", "ScriptLabel", "ScriptField", "AuthorLabel", "AuthorField", "ContactLabel",
        "ContactField", "RecommendationLabel", "RecommendationField", "AuthorSiteButton",
        "ApplicationSiteButton", "VersionCheckButton", "NextButton", "HelpButton",
        "CancelButton", "StatusBar")}
    h.check_equal(texts, {
        "WelcomeText": WELCOME,
        "ScriptLabel": "Script ", "ScriptField": "1.2 pour Bloc-notes 11",
        "AuthorLabel": "Auteur ", "AuthorField": "Élise Martin",
        "ContactLabel": "Contact ", "ContactField": "elise.martin@example.org",
        "RecommendationLabel": "Recommandé ", "RecommendationField": " pour Jaws 2024 avec Windows 11",
        "AuthorSiteButton": "Site de l'auteur", "ApplicationSiteButton": "Site de l'application",
        "VersionCheckButton": "Vérifier si il existe une nouvelle version",
        "NextButton": "&Suivant", "HelpButton": "Aide", "CancelButton": "Annuler",
        "StatusBar": "VeLu"}, "texts of the welcome page")
    h.check_equal(wizard.label_faults(), [], "fields without a label")
    h.check_equal(wizard.layout_faults(), [], "controls overlapping or outside the window")
    h.check_equal(wizard.clipped_faults(), [], "texts cut off")

    # The window is 600 x 480 at 96 DPI, scaled with the DPI, plus the status bar.
    client = h.inspector().window(wizard.hwnd)["client"]
    h.check_equal(client[2] - client[0], 600 * h.Settings.dpi // 96, "client width")
    status = wizard.control("StatusBar", controls)["rect"]
    h.check_equal(status[1] - client[1], 480 * h.Settings.dpi // 96, "status bar top")
    h.check(app.running(), "the wizard ended")


def test_tab_and_shift_tab_walk_the_welcome_page():
    app, wizard = start_wizard()
    wizard.wait_focus("NextButton", timeout=30)
    h.activate(wizard.hwnd)
    for step, name in enumerate(TAB_ORDER[1:], start=1):
        h.key("Tab")
        wizard.wait_focus(name)
        if step == 3:
            h.screenshot("02-tab-on-a-field")
    for name in reversed(TAB_ORDER[:-1]):
        h.key("shift+Tab")
        wizard.wait_focus(name)
    # Escape means nothing in the wizard: it neither quits nor goes on.
    h.key("Escape")
    h.key("Tab")
    wizard.wait_focus("HelpButton")
    h.check_equal(wizard.page(), "WelcomePage", "page after Escape")
    h.check(app.running(), "Escape ended the wizard")
    # The close box asks the wizard, which ends.
    h.key("alt+F4")
    h.check_equal(app.wait_exit(30), 0, "exit code after the close box")


if __name__ == "__main__":
    h.main(globals())
