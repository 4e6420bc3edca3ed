"""Whole runs of the installer for the end-to-end tests and the demo, on top of harness.py.

- `Sim`: where install-sim.sh puts the simulated JAWS in the prefix (user and shared settings,
  program folder, the stand-ins' logs), seen from Linux; `snapshot()` of every JAWS file.
- Packages of the tests' own: `write_pack(folder, manifest, files)` writes a manifest and its
  sources (text in Windows-1252 with CR LF, as script authors save them) for `h.build_setup`.
- The wizard by keyboard: `start(setup, title)`, `walk_to_progress(wizard, ...)` from the welcome
  page to the progress page (action, target and group chosen with the arrow keys, what to do on
  the file page), `run_action(wizard)` (Tab to the action button, Space, the restart question
  answered) returning the final message box and the times of the run, `close_box(box)`,
  `progress_lines(wizard)`, `tab_to(wizard, name)`, `choose(wizard, combo, text)`.
- Windows tools on the prefix: `windows_path(path)`, `linux_path(path)`, `wine_tool(*args)`
  (closed input, output in a file), `set_read_only(path)`, `register_handler(log)` (the
  recorder as the http, https and mailto handler, undone by the function it returns).
"""

import hashlib
import os
import pwd
import re
import subprocess
import time

import harness as h

# The simulated JAWS whose user settings the tests install into.
RUNNING_TARGET = "Mes paramètres de jaws 2024 en fonctionnement"
ACTION_INSTALL = "Installer les fichiers"
ACTION_INSTALL_AFTER_BACKUP = "Installer les fichiers après la sauvegarde des anciens scrips"
ACTION_COPY = "Copier les fichiers dans un dossier"
ACTION_REMOVE = "Retirer l'association du Default.JSS"
SUCCESS_TEXT = "Toutes les opérations ont été éffectué avec succés !"
RESTART_QUESTION = ("L'auteur conseille de recharger Jaws pour que les modifications soient prises "
                    "en compte.\nVoulez-vous redémarer Jaws 2024 ?")
SENSITIVE_WARNING = ("Detection de l'utilisation de fonction sensible à la sécurité.\nEtes-vous sur "
                     "de l'intégrité de ces scripts ?")


# ---------------------------------------------------------------------------------------------
# The simulated JAWS

def drive_c():
    return os.path.join(h.ENV["WINEPREFIX"], "drive_c")


def windows_path(path):
    """The Windows name of a Linux path: C:\\... inside the prefix, Z:\\... elsewhere."""
    path = os.path.abspath(path)
    root = drive_c()
    if path == root or path.startswith(root + os.sep):
        return "C:\\" + os.path.relpath(path, root).replace("/", "\\").lstrip(".")
    return "Z:" + path.replace("/", "\\")


def linux_path(path):
    """The Linux name of a Windows path on drive C: of the prefix."""
    h.check(path[:3].upper() == "C:\\", f"{path} is not on drive C:")
    return os.path.join(drive_c(), *[p for p in path[3:].split("\\") if p])


class Sim:
    """The folders of one simulated JAWS version as install-sim.sh lays them out."""

    def __init__(self, version="2024", language="fra"):
        c = drive_c()
        user = pwd.getpwuid(os.getuid()).pw_name  # install-sim.sh uses `id -un`
        fs = os.path.join("Freedom Scientific", "JAWS", version)
        self.user = os.path.join(c, "users", user, "AppData", "Roaming", fs, "Settings", language)
        self.shared = os.path.join(c, "ProgramData", fs, "Settings", language)
        self.program = os.path.join(c, "Program Files", fs)
        self.user_root = os.path.join(c, "users", user, "AppData", "Roaming", "Freedom Scientific")
        self.shared_root = os.path.join(c, "ProgramData", "Freedom Scientific")
        self.program_root = os.path.join(c, "Program Files", "Freedom Scientific")

    def user_file(self, name):
        return os.path.join(self.user, name)

    def read_user(self, name):
        with open(self.user_file(name), "rb") as f:
            return f.read()

    def read_shared(self, name):
        with open(os.path.join(self.shared, name), "rb") as f:
            return f.read()

    def _log(self, folder, name):
        try:
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                return f.read().replace("\r\n", "\n").splitlines()
        except FileNotFoundError:
            return []

    def jfw_log(self):
        """Lines of jfw-loaded.log: one start, the scripts loaded, ready, per start of jfw.exe."""
        return self._log(self.program, "jfw-loaded.log")

    def compiler_runs(self):
        """(outcome, file name) of each scompile.exe run, in order."""
        runs = []
        for line in self._log(self.program, "scompile-runs.log"):
            match = re.search(r" (OK|ERROR|FAIL|HANG) (.*)$", line)  # after the time stamp
            if match:
                runs.append((match.group(1), match.group(2).split("\\")[-1]))
        return runs

    def jfw_starts(self):
        """The starts of jfw.exe in its log, each as the list of its lines (start, loaded
        scripts, ready)."""
        starts = []
        for line in self.jfw_log():
            if line.startswith("start "):
                starts.append([])
            if starts:
                starts[-1].append(line)
        return starts

    def wait_jfw_ready(self, count, timeout=60):
        """Waits until jfw.exe has started `count` times in all and is ready; returns the lines
        of that last start."""
        def ready():
            starts = self.jfw_starts()
            return (len(starts) == count and starts[-1][-1] == f"ready {count}") and starts[-1]
        return h.wait_for(ready, timeout, f"jfw.exe started {count} times and ready",
                          lambda: f"its log: {self.jfw_log()}")

    def compiled_from(self, jsb_name, source_name):
        """True when the compiled script was made from the source as it is now (the stand-in
        compiler writes the FNV-1a digest of the source into it)."""
        digest = 0xcbf29ce484222325
        for byte in self.read_user(source_name):
            digest = ((digest ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
        compiled = self.read_user(jsb_name).decode("utf-8", "replace").splitlines()
        return f"source-fnv1a64 {digest:016x}" in compiled

    def snapshot(self):
        """Every file of the simulated JAWS (settings of every user and program folders) with
        the digest of its bytes."""
        files = {}
        for root in (self.user_root, self.shared_root, self.program_root):
            for folder, _, names in os.walk(root):
                for name in names:
                    path = os.path.join(folder, name)
                    with open(path, "rb") as f:
                        files[path] = hashlib.sha256(f.read()).hexdigest()
        return files


def lines_of(data):
    """The lines of a Windows-1252 text, whatever its line ends."""
    return data.decode("cp1252").replace("\r\n", "\n").replace("\r", "\n").split("\n")


# ---------------------------------------------------------------------------------------------
# Windows tools on the prefix

def wine_tool(*args, timeout=120):
    """A Windows console tool (cmd, reg, attrib) with its input closed and its output in a
    file, as Wine's console tools want; returns (exit code, output)."""
    folder = os.path.join(h.Settings.build_dir, "e2e-tmp")
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, "wine-tool.out")
    with open(out, "wb") as f:
        code = subprocess.run([h.WINE64, *args], stdin=subprocess.DEVNULL, stdout=f,
                              stderr=subprocess.STDOUT, env=h.ENV, timeout=timeout).returncode
    with open(out, "rb") as f:
        return code, f.read().decode("cp850", errors="replace").replace("\r", "")


def set_read_only(path, read_only=True):
    """The Windows read-only attribute (a Unix mode would not stop a program run as root)."""
    code, out = wine_tool("cmd", "/c", "attrib", "+r" if read_only else "-r", windows_path(path))
    h.check(code == 0, f"attrib on {path} failed: {out}")


def _reg_default(key):
    code, out = wine_tool("reg", "query", key, "/ve")
    if code != 0:
        return None
    for line in out.splitlines():
        if "REG_SZ" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return None


def register_handler(log, schemes=("http", "https", "mailto")):
    """Makes e2e_recorder (beside the inspector) the program that opens web and mail addresses:
    it appends each address to `log`. Wine's shell reads the classes of the machine only
    (HKLM\\Software\\Classes), not the user's. Returns the function that puts the old handlers
    back."""
    recorder = os.path.join(os.path.dirname(os.path.abspath(h.Settings.inspector)), "e2e_recorder.exe")
    h.check(os.path.isfile(recorder), f"{recorder} missing (build the e2e_recorder target)")
    command = f'"{windows_path(recorder)}" "{windows_path(log)}" "%1"'
    old = {}
    for scheme in schemes:
        key = f"HKLM\\Software\\Classes\\{scheme}\\shell\\open\\command"
        old[key] = _reg_default(key)
        code, out = wine_tool("reg", "add", key, "/ve", "/d", command, "/f")
        h.check(code == 0, f"reg add {key} failed: {out}")

    def restore():
        for key, value in old.items():
            if value is None:
                wine_tool("reg", "delete", key, "/f")
            else:
                wine_tool("reg", "add", key, "/ve", "/d", value, "/f")
    return restore


# ---------------------------------------------------------------------------------------------
# Packages of the tests' own

def write_pack(folder, manifest, files):
    """Writes `files` ({relative path: text or bytes}; text is saved in Windows-1252 with CR LF)
    and the manifest (UTF-8, named after the folder) into `folder`; returns the manifest's
    path."""
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(content, str):
            content = content.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp1252")
        with open(path, "wb") as f:
            f.write(content)
    # Named after its folder: h.build_setup names its output folder after the manifest.
    path = os.path.join(folder, os.path.basename(os.path.normpath(folder)) + ".ini")
    with open(path, "w", encoding="utf-8") as f:
        f.write(manifest)
    return path


# ---------------------------------------------------------------------------------------------
# The wizard by keyboard

def start(setup, title, timeout=60):
    """Starts a copy of `setup` named Setup.exe in a folder of its own (its current folder) and
    waits for the welcome page with the focus on « Suivant »; returns the Wizard."""
    app = h.App(setup, copy_as="Setup.exe")
    window = app.window(title, timeout=timeout)
    wizard = h.Wizard(app, window["hwnd"])
    wizard.wait_focus("NextButton", timeout=30)
    return wizard


def _box_of(app):
    boxes = [b for b in h.inspector().message_boxes(app.pid)
             if b["visible"] and b["text"] and b["buttons"]]
    return boxes[0] if len(boxes) == 1 else None


def close_box(box, answer=None):
    """Answers a message box by keyboard: Entrée on its default button, or Tab to the button
    named `answer` first; waits until it is gone. Returns when Entrée was pressed
    (time.monotonic())."""
    h.activate(box["hwnd"])
    if answer is not None:
        for _ in range(len(box["buttons"])):
            focused = h.focused(box["hwnd"])
            if focused and focused["name"].replace("&", "") == answer:
                break
            h.key("Tab")
        h.wait_focus_name(box["hwnd"], answer)
    h.key("Return")
    pressed = time.monotonic()
    h.wait_for(lambda: not h.inspector().window(box["hwnd"])["exists"], 15,
               f"the box {box['title']!r} to close")
    return pressed


def tab_to(wizard, name, limit=15):
    """Tab until the focus is on control `name`."""
    for _ in range(limit):
        if wizard.focus() == name:
            return
        before = wizard.focus()
        h.key("Tab")
        h.wait_for(lambda: wizard.focus() != before, 10, f"Tab to leave {before}")
    wizard.wait_focus(name, timeout=1)


def choose(wizard, combo, text):
    """Selects `text` in the focused drop-down list with the arrow keys."""
    wizard.wait_focus(combo)
    info = h.inspector().combo(wizard.control(combo)["hwnd"])
    h.check(text in info["items"], f"{text!r} is not in {combo}: {info['items']}")
    steps = info["items"].index(text) - info["selection"]
    if steps:
        h.key(*(["Down"] * steps if steps > 0 else ["Up"] * -steps))
    h.wait_for(lambda: h.inspector().combo(wizard.control(combo)["hwnd"])["text"] == text, 10,
               f"{text!r} chosen in {combo}")


def next_page(wizard, page):
    h.key("alt+s")
    wizard.wait_page(page, timeout=15)


def walk_to_progress(wizard, action=None, target=None, group=None, on_file_page=None,
                     sensitive=False, shots=None):
    """From the welcome page to the progress page by keyboard: Alt+S on each page, the action,
    the target and the group chosen with the arrow keys when given (else the wizard's choice),
    `on_file_page(wizard)` called on the file page. With `sensitive`, the « Attention » box
    about sensitive functions is expected on the way to the progress page and closed. `shots`
    names a prefix for a screenshot of each page."""
    def shot(step):
        if shots:
            h.screenshot(f"{shots}-{step}")
    h.activate(wizard.hwnd)
    shot("1-welcome")
    next_page(wizard, "ActionPage")
    if action:
        choose(wizard, "ActionCombo", action)
    wizard.wait_focus("ActionCombo")
    shot("2-action")
    next_page(wizard, "TargetPage")
    if target:
        choose(wizard, "VersionCombo", target)
    wizard.wait_focus("VersionCombo")
    shot("3-target")
    h.key("alt+s")
    page = h.wait_for(lambda: wizard.page() in ("GroupPage", "FilePage") and wizard.page(), 15,
                      "the group or file page")
    if page == "GroupPage":
        if group:
            choose(wizard, "GroupCombo", group)
        wizard.wait_focus("GroupCombo")
        shot("4-group")
        next_page(wizard, "FilePage")
    wizard.wait_focus("FileList")
    if on_file_page:
        on_file_page(wizard)
    shot("5-files")
    h.activate(wizard.hwnd)
    h.key("alt+s")
    if sensitive:
        box = wizard.app.message_box()
        h.check_equal((box["title"], box["text"]), ("Attention", SENSITIVE_WARNING),
                      "the box on the way to the progress page")
        close_box(box)
    wizard.wait_page("ProgressPage", timeout=15)
    # The heading is read first; then the focus moves to the list by itself: keys typed before
    # that would be overtaken by the move.
    wizard.wait_focus("ProgressList")
    shot("6-progress")


def progress_text(wizard):
    return h.inspector().richtext(wizard.control("ProgressList")["hwnd"])


def progress_lines(wizard):
    return progress_text(wizard).replace("\r\n", "\n").replace("\r", "\n").split("\n")


def run_action(wizard, restart="Oui", timeout=180):
    """Tab to the action button and Space, as a user starts the run; answers the restart
    question with `restart` when it comes. Returns the final message box (left open) and the
    times of the run: "total", the seconds from Space to that box, of which "answering" went
    by while the restart question waited for its answer (boxes are seen by polling every
    POLL_SECONDS)."""
    h.activate(wizard.hwnd)
    tab_to(wizard, "ActionButton")
    h.key("space")
    started = time.monotonic()
    answering = 0.0
    while True:
        box = h.wait_for(lambda: _box_of(wizard.app), timeout, "a message box of the run",
                         lambda: f"progress: {progress_text(wizard)[-400:]!r}")
        if box["text"] == RESTART_QUESTION:
            h.check(answering == 0.0, "the restart question came twice")
            seen = time.monotonic()
            answering = close_box(box, restart) - seen
            continue
        return box, {"total": time.monotonic() - started, "answering": answering}


def finish(wizard):
    """« Fermer » by keyboard (the focus is on it after a successful run): Space presses it."""
    h.activate(wizard.hwnd)
    wizard.wait_focus("CancelButton")
    h.key("space")
    return wizard.app.wait_exit(30)
