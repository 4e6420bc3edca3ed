#!/usr/bin/env python3
"""Keys pressed while a page's explanation is still being read, before the focus moves by itself
to the page's control (about a second): the key moves the focus there at once and acts there,
and the program then leaves the focus where the user took it. The sample pack (examples/) on a
simulated JAWS 2024 that runs, by keyboard only; each key follows the one that changed the page
in the same xdotool call, well within the moment. What a screen reader hears is read by our own
(e2e_reader): one focus event per arrival, nothing pulled back."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import walking as w  # noqa: E402

# Past this, the focus would have moved by itself long ago (0.8 s after a page is shown).
SETTLED_SECONDS = 2.0


def test_tab_in_the_pause_stays_where_it_went():
    reader = h.Reader()
    wizard = w.start()
    w.go(wizard, "alt+s", "ActionPage", "ActionCombo")
    # Back to the welcome page and Tab at once: Tab goes on from « Suivant », to « Aide ».
    mark = reader.mark()
    h.key("alt+p", "Tab")
    wizard.wait_page("WelcomePage")
    wizard.wait_focus("HelpButton")
    w.stays(lambda: wizard.focus() == "HelpButton", SETTLED_SECONDS, "the focus on « Aide »")
    h.check_equal(w.arrivals(reader, wizard, mark), ["WelcomeText", "NextButton", "HelpButton"],
                  "what the screen reader heard")
    h.screenshot("01-tab-in-the-pause")


def test_space_at_once_on_the_file_page_ticks_the_row():
    wizard = w.start()
    w.go(wizard, "alt+s", "ActionPage", "ActionCombo")
    w.go(wizard, "Return", "TargetPage", "VersionCombo")
    w.go(wizard, "alt+s", "GroupPage", "GroupCombo")
    # The first row, the optional Notepad.jkm, is selected and unticked: Space at once ticks it.
    h.key("alt+s", "space")
    wizard.wait_page("FilePage")
    w.wait_rows(wizard, [("Notepad.jkm, optionnel", True, True), ("Notepad.jsm", True, False),
                         ("Notepad.jss, A compiler en premier", True, False),
                         ("Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et "
                          "compiler en 0ème", True, False)], "Notepad.jkm ticked by Space")
    wizard.wait_focus("FileList")
    w.stays(lambda: wizard.focus() == "FileList", SETTLED_SECONDS, "the focus on the list")
    h.screenshot("02-space-in-the-pause")


def test_down_at_once_on_the_group_page_changes_the_group():
    reader = h.Reader()
    wizard = w.start()
    w.go(wizard, "alt+s", "ActionPage", "ActionCombo")
    w.go(wizard, "Return", "TargetPage", "VersionCombo")
    mark = reader.mark()
    h.key("alt+s", "Down")
    wizard.wait_page("GroupPage")
    h.wait_for(lambda: w.combo(wizard, "GroupCombo")["text"] == "Jaws 2020", 10,
               "the group changed to Jaws 2020",
               lambda: f"the combo shows {w.combo(wizard, 'GroupCombo')}")
    wizard.wait_focus("GroupCombo")
    w.stays(lambda: wizard.focus() == "GroupCombo" and w.combo(wizard, "GroupCombo")["text"] == "Jaws 2020",
            SETTLED_SECONDS, "the focus on the group, Jaws 2020 chosen")
    h.check_equal(w.arrivals(reader, wizard, mark), ["GroupExplanation", "GroupCombo"],
                  "what the screen reader heard")
    # The group chosen goes on: the file page of Jaws 2020.
    w.go(wizard, "alt+s", "FilePage", "FileList")
    h.check_equal(wizard.text("FileListHeading"), "Groupe de fichiers scripts, de Jaws 2020, à installer",
                  "the heading of the file page")
    h.screenshot("03-down-in-the-pause")


if __name__ == "__main__":
    h.main(globals())
