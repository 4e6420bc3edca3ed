#!/usr/bin/env python3
"""Every page of the real wizard window, filled with sample contents (e2e_pages): nothing
overlaps, runs past the window or is cut off, every field is named by its label, and a
screenshot of each page is left in the build folder. Registered at 96 and at 144 DPI."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PAGES = ["WelcomePage", "ActionPage", "TargetPage", "GroupPage", "FilePage", "ProgressPage",
         "ViewerPage", "LogPage"]
BUTTONS = {
    "WelcomePage": ["NextButton", "HelpButton", "CancelButton"],
    "ProgressPage": ["ActionButton", "HelpButton", "BackButton", "CancelButton"],
    "ViewerPage": ["BackButton"],
    "LogPage": ["BackButton"],
}


def test_every_page_laid_out_and_named():
    h.check(h.Settings.pages, "--pages is required")
    app = h.App(h.Settings.pages)
    window = app.window("Page 1 WelcomePage")
    wizard = h.Wizard(app, window["hwnd"])
    h.activate(wizard.hwnd)
    faults = []
    for number, page in enumerate(PAGES, start=1):
        title = f"Page {number} {page}"
        h.wait_for(lambda: wizard.title() == title, 10, title)
        h.check_equal(wizard.page(), page, "page shown")
        h.check_equal(wizard.buttons(),
                      BUTTONS.get(page, ["NextButton", "HelpButton", "BackButton", "CancelButton"]),
                      f"buttons of {page}")
        h.screenshot(f"{number:02d}-{page}")
        faults += [f"{page}: {f}" for f in wizard.layout_faults() + wizard.clipped_faults() +
                   wizard.label_faults()]
        h.key("alt+s")
    h.check_equal(faults, [], "faults")
    # Back through the pages with Alt+P.
    h.key("alt+p")
    h.wait_for(lambda: wizard.title() == "Page 7 ViewerPage", 10, "back to the viewer page")
    h.key("alt+F4")
    h.check_equal(app.wait_exit(30), 0, "exit code")




if __name__ == "__main__":
    h.main(globals())
