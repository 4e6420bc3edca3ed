#!/usr/bin/env python3
"""The new-version check against a small web site on 127.0.0.1 started here: by the welcome
page's button (a newer version, its address in the question, opened and the wizard ended; the
same date, no name, no file) and silently at start-up. A recorder registered as the browser
shows what was opened."""

import atexit
import http.server
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import installer_runs as r  # noqa: E402

TITLE = "VeLu pour Bloc-notes"
VERSION_FILE = "/velu/Bloc-notes-11.QRN"  # "%AN-%AV." + "QRN" below the update site
NEWER = "Nouvelle version disponible ! Voulez-vous la télécharger ?\n"  # then the address
NONE = "Pas de nouvelle version détectée ! "
UNREACHABLE = "Impossible d'accéder au fichier, de version, distant !"


class Site:
    """The package's web site: `files` maps a path to the bytes served; anything else is 404.
    `requests` lists the paths asked for."""

    def __init__(self):
        site = self
        self.files = {}
        self.requests = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site.requests.append(self.path)
                body = site.files.get(self.path)
                self.send_response(200 if body is not None else 404)
                self.send_header("Content-Length", str(len(body or b"")))
                self.end_headers()
                self.wfile.write(body or b"")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/velu"

    def serve(self, text):
        self.files = {} if text is None else {VERSION_FILE: text.encode("cp1252")}
        self.requests.clear()

    def wait_asked(self):
        h.wait_for(lambda: VERSION_FILE in self.requests, 30, "the version file asked for",
                   lambda: f"asked: {self.requests}")


SITE = None
OPENED = None
PACKAGES = {}


def packages():
    """On first use: the site, the recorder as the browser (undone when the file's tests end),
    and the two packages, whose update address names the site's port."""
    global SITE, OPENED
    if PACKAGES:
        return PACKAGES
    SITE = Site()
    OPENED = os.path.join(h.work_dir("opened"), "opened.log")
    atexit.register(r.register_handler(OPENED))
    for name, flags in (("button", "OfferVersionCheck"), ("start", "CheckVersionAtStart")):
        manifest = f"""[Package]
ApplicationName = Bloc-notes
ApplicationVersion = 11
ScriptName = Notepad
ScriptVersion = 1.2
UpdateSiteUrl = {SITE.url}
Flags = {flags}
CreationDate = 2026-12-01 10:30:00

[Group]
Name = 2024

[File]
Source = Notepad.jss
Group = 2024
"""
        PACKAGES[name] = h.build_setup(r.write_pack(h.work_dir(f"pack-{name}"), manifest,
                                                    {"Notepad.jss": "Script A ()\nEndScript\n"}))
    return PACKAGES


def opened():
    """The addresses the recorder was asked to open, in order."""
    try:
        with open(OPENED, encoding="utf-8") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def temporary_version_file():
    """Where the check downloads the version file: the temporary folder of Windows."""
    code, out = r.wine_tool("cmd", "/c", "echo %TEMP%")
    folder = r.linux_path(out.strip().splitlines()[-1])
    h.check(code == 0 and os.path.isdir(folder), f"no temporary folder: {out!r}")
    return os.path.join(folder, "Bloc-notes-11.QRN")


def version_file(name, date):
    text = ""
    if name is not None:
        text += f"Name New Version = {name}\r\n"
    return text + f"New Date = {date}\r\n"


def test_the_button_asks_the_site():
    setup = packages()["button"]
    cases = [
        # what, the version file (None: not on the site), the box, what is opened
        ("a newer version, named relative to the site",
         version_file("Bloc-notes-1.3.exe", "02/12/2026 08:00"), ("Info", NEWER + SITE.url + "/Bloc-notes-1.3.exe"),
         [SITE.url + "/Bloc-notes-1.3.exe"]),
        ("the same date", version_file("Bloc-notes-1.3.exe", "01/12/2026 10:30"), ("Info", NONE), []),
        ("a later date and no name", version_file(None, "02/12/2026 08:00"), ("Info", NONE), []),
        ("no version file", None, ("Erreur", UNREACHABLE), []),
    ]
    for what, served, expected_box, expected_opened in cases:
        SITE.serve(served)
        before = opened()
        wizard = r.start(setup, TITLE)
        h.activate(wizard.hwnd)
        r.tab_to(wizard, "VersionCheckButton")
        h.key("space")
        box = wizard.app.message_box()
        h.screenshot(what.replace(" ", "-"))
        h.check_equal((box["title"], box["text"]), expected_box, f"{what}: the box")
        SITE.wait_asked()
        h.check(not os.path.exists(temporary_version_file()), f"{what}: the version file was left")
        if expected_opened:
            # « Oui » (the default button): the address opens and the wizard ends.
            r.close_box(box, "Oui")
            h.wait_for(lambda: opened()[len(before):] == expected_opened, 30, f"{what}: the address opened",
                       lambda: f"opened: {opened()}")
            h.check_equal(wizard.app.wait_exit(30), 0, f"{what}: exit code")
        else:
            r.close_box(box)
            wizard.wait_focus("VersionCheckButton")
            h.check_equal((wizard.page(), opened()[len(before):]), ("WelcomePage", []), f"{what}: after the box")
            h.activate(wizard.hwnd)
            h.key("alt+F4")
            h.check_equal(wizard.app.wait_exit(30), 0, f"{what}: exit code")


def test_the_start_up_check_is_silent_unless_there_is_news():
    setup = packages()["start"]
    address = "https://scripts.example.org/velu/Bloc-notes-1.3.exe"
    for what, served in (("a newer version", version_file(address, "02/12/2026 08:00")),
                         ("the same date", version_file(address, "01/12/2026 10:30")),
                         ("no version file", None)):
        SITE.serve(served)
        before = opened()
        app = h.App(setup, copy_as="Setup.exe")
        if served is not None and "02/12/2026" in served:
            box = app.message_box(timeout=60)
            h.check_equal((box["title"], box["text"]), ("Info", NEWER + address), f"{what}: the box at start-up")
            r.close_box(box, "Oui")
            h.wait_for(lambda: opened()[len(before):] == [address], 30, f"{what}: the address opened",
                       lambda: f"opened: {opened()}")
        # The wizard opens as usual, with no box of its own.
        window = app.window(TITLE, timeout=60)
        wizard = h.Wizard(app, window["hwnd"])
        wizard.wait_focus("NextButton", timeout=30)
        SITE.wait_asked()
        h.check_equal([b["text"] for b in h.inspector().message_boxes(app.pid) if b["visible"]], [],
                      f"{what}: boxes once the wizard is open")
        h.check_equal(wizard.page(), "WelcomePage", f"{what}: page")
        h.activate(wizard.hwnd)
        h.key("alt+F4")
        h.check_equal(app.wait_exit(30), 0, f"{what}: exit code")


if __name__ == "__main__":
    h.main(globals())
