"""End-to-end harness: drives our Windows programs under Wine on the suite's virtual display.

The programs are driven with the keyboard only (xdotool, after activating the window) and read
through e2e_inspector, a Win32 console program of ours kept running for the whole suite and
asked one line at a time. Every wait polls for a state with a deadline; nothing sleeps a fixed
time. Screenshots of each step go to <build>/e2e-screens.

A test file calls harness.main(globals()): it runs its test_* functions in order and exits
non-zero when one fails. Its arguments name the programs:
    test_x.py --velu VeLu.exe --inspector e2e_inspector.exe [--sample e2e_sample.exe]
              [--velupack velupack.exe] [--jawssim DIR] [--dpi 144]
The Wine environment comes from scripts/wine-run.sh (scripts/wine-env.sh). With --dpi other
than 96 the test runs in a second prefix beside the suite's (<prefix>-<dpi>dpi) set to that DPI,
on the same display; a test file that calls harness.main(globals(), english=True) runs in a
prefix of its own (<prefix>-en) whose Windows speaks English.

Typing: xdotool type gives Wine any character, accents included ("Clé-2024" arrives whole in
an edit: the harness's own test proves it); key names (Return, Tab, shift+Tab, alt+s, eacute)
go through key().
"""

import argparse
import atexit
import json
import os
import queue
import re
import shutil
import subprocess
import sys
import threading
import time
import traceback

WINE64 = os.environ.get("WINE64", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")
POLL_SECONDS = 0.1
SOURCE_DIR = os.environ.get("VELU_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Fields that a screen reader names from the label placed just before them.
LABELLED_CLASSES = {"Edit", "ComboBox", "ListBox", "SysListView32", "SysTreeView32",
                    "RichEdit20W", "RichEdit50W", "RICHEDIT50W"}


class E2EFailure(AssertionError):
    pass


def wait_for(predicate, timeout, what, context=None):
    """Polls predicate until it returns a true value, which is returned; fails after timeout,
    saying what was awaited, the last value seen and what context() tells."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = predicate()
        except E2EFailure:
            raise
        except Exception as error:  # a window that vanished between two calls, say
            last = error
        else:
            if last:
                return last
        if time.monotonic() >= deadline:
            message = f"timed out after {timeout} s waiting for {what} (last: {last!r})"
            if context:
                message += f"; {context()}"
            raise E2EFailure(message)
        time.sleep(POLL_SECONDS)


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise E2EFailure(f"{what}: expected {expected!r}, got {actual!r}")


# ---------------------------------------------------------------------------------------------
# Settings and environment

class Settings:
    velu = None
    inspector = None
    sample = None
    pages = None
    velupack = None
    jawssim = None
    dpi = 96
    build_dir = None
    test_name = None


def use_build(build, test_name):
    """Settings for a script run outside CTest: the programs of a win-x64 build folder, its work
    files in a "measure" folder beside it."""
    build = os.path.abspath(build)
    Settings.velu = os.path.join(build, "src", "VeLu.exe")
    Settings.inspector = os.path.join(build, "tests", "e2e", "e2e_inspector.exe")
    Settings.velupack = os.path.join(build, "tools", "velupack", "velupack.exe")
    Settings.jawssim = os.path.join(build, "tools", "jawssim")
    Settings.build_dir = os.path.join(os.path.dirname(build), "measure")
    Settings.test_name = test_name


def _wine_env():
    env = dict(os.environ)
    if "WINEPREFIX" not in env and "VELU_WINEPREFIX" in env:
        env["WINEPREFIX"] = env["VELU_WINEPREFIX"]
    env.setdefault("WINEARCH", "win64")
    env.setdefault("WINEDEBUG", "-all")
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env["LANG"] = env["LC_ALL"] = "fr_FR.UTF-8"
    display_file = os.path.join(env.get("WINEPREFIX", ""), ".velu-display")
    if "DISPLAY" not in env and os.path.isfile(display_file):
        with open(display_file, encoding="utf-8") as f:
            env["DISPLAY"] = f.read().strip()
    return env


ENV = _wine_env()


def display():
    value = ENV.get("DISPLAY")
    check(value, "no virtual display: run through scripts/wine-run.sh after wine-prefix.sh setup")
    return value


def work_dir(name):
    """A fresh folder under the build folder for this test's files."""
    path = os.path.join(Settings.build_dir, "e2e-tmp", Settings.test_name, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


# ---------------------------------------------------------------------------------------------
# The inspector

class Inspector:
    """e2e_inspector under Wine, asked one command a line."""

    def __init__(self, exe):
        self._process = subprocess.Popen([WINE64, exe], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                         env=ENV)
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self._process.stdout:
            self._lines.put(line)
        self._lines.put(None)

    def ask(self, command, timeout=60):
        self._process.stdin.write((command + "\n").encode("utf-8"))
        self._process.stdin.flush()
        try:
            line = self._lines.get(timeout=timeout)
        except queue.Empty:
            raise E2EFailure(f"the inspector did not answer {command!r} within {timeout} s")
        if line is None:
            raise E2EFailure(f"the inspector ended while asked {command!r}")
        answer = json.loads(line.decode("utf-8"))
        if not answer.get("ok"):
            raise RuntimeError(f"inspector: {command}: {answer.get('error')}")
        return answer

    def close(self):
        if self._process.poll() is None:
            try:
                self.ask("quit", timeout=10)
                self._process.wait(timeout=10)
            except Exception:
                self._process.kill()
                self._process.wait()

    # Convenience readers.
    def processes(self):
        return self.ask("processes")["processes"]

    def windows(self):
        return self.ask("windows")["windows"]

    def window(self, hwnd):
        return self.ask(f"window {hwnd}")

    def controls(self, hwnd):
        return self.ask(f"controls {hwnd}")["controls"]

    def focus(self, hwnd):
        return self.ask(f"focus {hwnd}")

    def combo(self, hwnd):
        return self.ask(f"combo {hwnd}")

    def listview(self, hwnd):
        return self.ask(f"listview {hwnd}")

    def richtext(self, hwnd):
        return self.ask(f"richtext {hwnd}")["text"]

    def accessible(self, hwnd):
        """What the window's accessible object answers a screen reader: name, description,
        role (Wine's own objects name a control by its window text and describe nothing)."""
        return self.ask(f"accessible {hwnd}")

    def message_boxes(self, pid):
        return self.ask(f"msgbox {pid}")["boxes"]

    def press(self, hwnd):
        return self.ask(f"press {hwnd}")

    def menus(self, pid):
        """The open popup menus of a process, each with its items (text, separator, greyed,
        highlighted)."""
        return self.ask(f"menu {pid}")["menus"]


_inspector = None


def inspector():
    global _inspector
    if _inspector is None:
        check(Settings.inspector, "--inspector is required")
        _inspector = Inspector(Settings.inspector)
        atexit.register(_inspector.close)
    return _inspector


# ---------------------------------------------------------------------------------------------
# Programs under test

_started = []


class App:
    """A Windows program of ours started under Wine, stdin closed."""

    def __init__(self, exe, args=(), copy_as=None):
        if copy_as:
            folder = work_dir(os.path.splitext(copy_as)[0] + f"-{len(_started)}")
            target = os.path.join(folder, copy_as)
            shutil.copyfile(exe, target)
            exe = target
        self.exe = exe
        self.name = os.path.basename(exe)
        before = {p["pid"] for p in inspector().processes()}
        log_path = os.path.join(Settings.build_dir, "e2e-tmp", Settings.test_name,
                                f"{self.name}-{len(_started)}.log")
        os.makedirs(os.path.dirname(log_path), exist_ok=True)
        self._log = open(log_path, "wb")
        self.process = subprocess.Popen([WINE64, exe, *args], stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT, env=ENV,
                                        cwd=os.path.dirname(os.path.abspath(exe)))
        self._before = before
        self._pid = None
        _started.append(self)

    @property
    def pid(self):
        """Wine's own process id, which the inspector speaks in."""
        if self._pid is None:
            def find():
                for p in inspector().processes():
                    if p["pid"] not in self._before and p["exe"].lower() == self.name.lower():
                        return p["pid"]
                check(self.process.poll() is None,
                      f"{self.name} ended (code {self.process.returncode}) before it was seen")
                return None
            self._pid = wait_for(find, 30, f"the process of {self.name}")
        return self._pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"{self.name} still runs {timeout} s later")

    def shown(self):
        """What this process shows, for failure messages."""
        try:
            return [f"{w['class']} {w['title']!r}" for w in inspector().windows()
                    if w["pid"] == self.pid and w["visible"]]
        except Exception as error:
            return repr(error)

    def message_box(self, timeout=30):
        """Waits for the one visible message box of this process and returns it."""
        def find():
            check(self.running(), f"{self.name} ended (code {self.process.returncode}) "
                                  "without showing a message box")
            # Wine shows the box before it has set its text: wait for both.
            boxes = [b for b in inspector().message_boxes(self.pid)
                     if b["visible"] and b["text"] and b["buttons"]]
            return boxes[0] if len(boxes) == 1 else None
        return wait_for(find, timeout, f"a message box of {self.name}",
                        lambda: f"it shows {self.shown()}")

    def window(self, title, timeout=30):
        """Waits for this process's visible top-level window with that title; returns it."""
        def find():
            check(self.running(), f"{self.name} ended (code {self.process.returncode}) "
                                  f"without showing {title!r}")
            for w in inspector().windows():
                if w["pid"] == self.pid and w["visible"] and w["title"] == title:
                    return w
            return None
        return wait_for(find, timeout, f"the window {title!r} of {self.name}",
                        lambda: f"it shows {self.shown()}")

    def stop(self):
        if self.running():
            self.process.kill()
            self.process.wait()
        self._log.close()


def stop_all():
    while _readers:
        _readers.pop().close()
    while _started:
        _started.pop().stop()


# ---------------------------------------------------------------------------------------------
# A screen reader of our own: e2e_reader (beside the inspector) in another process

_readers = []


class Reader:
    """The focus events of the programs as a screen reader receives them (a WinEvent hook out of
    context), each with what the focused object answers through Active Accessibility: name,
    description, role, and the label Windows would name a field by. Start it before the program,
    so that the first focus is heard; `events(pid)` keeps one program's.

    Wine cannot show everything: its standard objects name a control by its own window text and
    describe nothing, so a control's name is judged by Windows' label rule (`label`), and only
    the names and descriptions the program gives itself come through `name` and `description`
    as a screen reader on Windows hears them."""

    def __init__(self):
        exe = os.path.join(os.path.dirname(Settings.inspector), "e2e_reader.exe")
        self._process = subprocess.Popen([WINE64, exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, env=ENV)
        self._events = []
        self._last = time.monotonic()
        self._lock = threading.Lock()
        self._ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        _readers.append(self)
        check(self._ready.wait(60), "the reader did not start")

    def _read(self):
        for line in self._process.stdout:
            item = json.loads(line.decode("utf-8"))
            if item.get("ready"):
                self._ready.set()
                continue
            with self._lock:
                self._events.append(item)
                self._last = time.monotonic()

    def mark(self):
        """A place in the stream: events(since=mark) gives what came after it."""
        with self._lock:
            return len(self._events)

    def events(self, pid, since=0):
        with self._lock:
            return [e for e in self._events[since:] if e["pid"] == pid]

    def quiet_for(self, seconds):
        """Whether no event came for that long."""
        with self._lock:
            return time.monotonic() - self._last >= seconds

    def close(self):
        if self._process.poll() is None:
            try:
                self._process.stdin.write(b"quit\n")
                self._process.stdin.flush()
                self._process.wait(timeout=10)
            except Exception:
                self._process.kill()
                self._process.wait()


# ---------------------------------------------------------------------------------------------
# Keyboard, as a user would: activate the window, then plain key presses.

def _xdotool(*args, timeout=30):
    result = subprocess.run(["xdotool", *args], env=ENV, capture_output=True, text=True,
                            timeout=timeout)
    return result.returncode, result.stdout.strip()


def activate(hwnd, timeout=20):
    """Brings the top-level window to the front through the window manager and waits until
    both the window manager and Wine see it as the active window: keys typed before that
    could go elsewhere."""
    display()

    def active(info):
        if not info["foreground"]:
            return False
        code, out = _xdotool("getactivewindow", timeout=5)
        return code == 0 and out == str(info["xwindow"])

    def done():
        info = inspector().window(hwnd)
        check(info["exists"], f"window {hwnd} is gone")
        if active(info):
            return True
        check(info.get("xwindow"), f"window {hwnd} has no X11 window")
        _xdotool("windowactivate", "--sync", str(info["xwindow"]), timeout=5)
        return active(inspector().window(hwnd))
    wait_for(done, timeout, f"window {hwnd} in the foreground")


def key(*keys):
    """Plain key presses (xdotool key names: Return, Tab, shift+Tab, alt+F4, space...)."""
    code, out = _xdotool("key", *keys)
    check(code == 0, f"xdotool key {' '.join(keys)} failed: {out}")


def type_text(text):
    code, out = _xdotool("type", "--delay", "20", text)
    check(code == 0, f"xdotool type failed: {out}")


def screenshot(step):
    folder = os.path.join(Settings.build_dir, "e2e-screens")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"{Settings.test_name}-{step}.png")
    subprocess.run(["import", "-window", "root", "-display", display(), path],
                   env=ENV, capture_output=True, timeout=60)
    return path


# ---------------------------------------------------------------------------------------------
# What a screen reader would say

def label_faults(controls, unlabelled=()):
    """Each edit, combo, list and text area must have, as its previous sibling, the visible
    label that names it: Windows names a field from that label. `unlabelled` holds the ids of
    the fields read by their content instead (a text to read, not a value to enter). Returns
    the faults found."""
    by_hwnd = {c["hwnd"]: c for c in controls}
    faults = []
    for c in controls:
        if c["class"] not in LABELLED_CLASSES or not c["visible"] or c["id"] in unlabelled:
            continue
        parent = by_hwnd.get(c["parent"])
        if parent and parent["class"] == "ComboBox":
            continue  # the edit part of a combo is named with the combo
        previous = by_hwnd.get(c["prev"])
        if (previous is None or previous["class"] != "Static" or not previous["visible"]
                or not previous["text"].strip()):
            shown = f"{previous['class']} {previous['text']!r}" if previous else "nothing"
            faults.append(f"{c['class']} id {c['id']} follows {shown}, not a visible label")
    return faults


def field_name(controls, field):
    """The name Windows gives the field: its label's text without the access-key marker."""
    by_hwnd = {c["hwnd"]: c for c in controls}
    previous = by_hwnd.get(field["prev"])
    if not previous or previous["class"] != "Static":
        return None
    return re.sub(r"&(.)", r"\1", previous["text"])


def accessible_name(controls, control):
    """The name a screen reader announces: a field's label, else the control's own text,
    without the access-key marker. A field with no label before it (a text read by its content)
    is named by what its accessible object answers: the name the program gives it."""
    if control["class"] in LABELLED_CLASSES:
        label = field_name(controls, control)
        if label is None:
            return inspector().accessible(control["hwnd"])["name"]
        return label
    return re.sub(r"&(.)", r"\1", control["text"])


def focused(hwnd):
    """The control that has the keyboard focus in the window's thread, with its accessible
    name added as "name" (None when nothing has the focus)."""
    control = inspector().focus(hwnd)["focus"]
    if control is None:
        return None
    controls = inspector().controls(hwnd)
    match = next((c for c in controls if c["hwnd"] == control["hwnd"]), None)
    if match is None:  # the focus is on the window itself or in another window
        control["name"] = re.sub(r"&(.)", r"\1", control["text"])
        return control
    match["name"] = accessible_name(controls, match)
    return match


def wait_focus_name(hwnd, name, timeout=10):
    """Waits until the focused control is announced as name; returns it."""
    return wait_for(lambda: (lambda c: c if c and c["name"] == name else None)(focused(hwnd)),
                    timeout, f"the focus on {name!r}",
                    lambda: f"focus is on {focused(hwnd)!r}")


# ---------------------------------------------------------------------------------------------
# The wizard window: its controls by the names of src/platform/platform.h

CONTROL_ID_BASE = 1000  # kControlIdBase of the window (src/platform/win32/win32_ui.h)
PAGE_CLASS = "VeLuPage"
BOTTOM_BUTTONS = ("ActionButton", "NextButton", "HelpButton", "BackButton", "CancelButton")
# Read by their content, named by nothing before them.
UNLABELLED_CONTROLS = ("ViewerText", "LogList")


def _control_ids():
    with open(os.path.join(SOURCE_DIR, "src", "platform", "platform.h"), encoding="utf-8") as f:
        header = f.read()
    body = re.search(r"enum class Control : int \{(.*?)\};", header, re.S).group(1)
    body = re.sub(r"//[^\n]*", "", body)
    ids, value = {}, -1
    for entry in (e.strip() for e in body.split(",")):
        if not entry:
            continue
        match = re.fullmatch(r"(\w+)\s*(?:=\s*(\d+))?", entry)
        value = int(match.group(2)) if match.group(2) else value + 1
        ids[match.group(1)] = CONTROL_ID_BASE + value
    return ids


CONTROL = _control_ids()                        # name -> window identifier
CONTROL_NAME = {v: k for k, v in CONTROL.items()}


class Wizard:
    """The wizard window of a running installer, read by control name."""

    def __init__(self, app, hwnd):
        self.app = app
        self.hwnd = hwnd

    def controls(self):
        return inspector().controls(self.hwnd)

    def control(self, name, controls=None):
        wanted = CONTROL[name]
        for c in controls or self.controls():
            if c["id"] == wanted:
                return c
        raise E2EFailure(f"no control {name} in the window")

    def text(self, name):
        return self.control(name)["text"]

    def title(self):
        return inspector().window(self.hwnd)["title"]

    def page(self):
        """The name of the one visible page (None when there is not exactly one)."""
        pages = [CONTROL_NAME[c["id"]] for c in self.controls()
                 if c["class"] == PAGE_CLASS and c["visible"]]
        return pages[0] if len(pages) == 1 else None

    def buttons(self):
        """The visible bottom buttons, by name, in creation order."""
        shown = {CONTROL_NAME.get(c["id"]) for c in self.controls() if c["visible"]}
        return [b for b in BOTTOM_BUTTONS if b in shown]

    def status(self):
        return self.text("StatusBar")

    def focus(self):
        """The name of the focused control, "window" for the window itself, else None."""
        f = inspector().focus(self.hwnd)["focus"]
        if f is None:
            return None
        if f["hwnd"] == self.hwnd:
            return "window"
        return CONTROL_NAME.get(f["id"], f"{f['class']} {f['id']}")

    def wait_focus(self, name, timeout=10):
        return wait_for(lambda: self.focus() == name, timeout, f"the focus on {name}",
                        lambda: f"focus is on {self.focus()}")

    def wait_page(self, name, timeout=10):
        return wait_for(lambda: self.page() == name, timeout, f"the page {name}",
                        lambda: f"the page shown is {self.page()}")

    def visible_controls(self):
        return [c for c in self.controls() if c["visible"]]

    def label_faults(self):
        unlabelled = {CONTROL[n] for n in UNLABELLED_CONTROLS}
        return label_faults(self.visible_controls(), unlabelled)

    def layout_faults(self):
        return layout_faults(self.hwnd)

    def clipped_faults(self):
        return clipped_faults(self.hwnd)


def _intersect(a, b):
    return max(a[0], b[0]) < min(a[2], b[2]) and max(a[1], b[1]) < min(a[3], b[3])


def _describe(c):
    return f"{CONTROL_NAME.get(c['id'], c['class'])} {c['text']!r}"


def layout_faults(hwnd):
    """No visible control of the window may overlap another or run past the client area.
    Looks at the controls themselves: children of the window or of its pages."""
    return overlap_faults(hwnd, inspector().window(hwnd)["client"], inspector().controls(hwnd))


def overlap_faults(hwnd, client, controls):
    by_hwnd = {c["hwnd"]: c for c in controls}
    leaves = [c for c in controls if c["visible"] and c["class"] != PAGE_CLASS and
              (c["parent"] == hwnd or by_hwnd.get(c["parent"], {}).get("class") == PAGE_CLASS)]
    faults = []
    for c in leaves:
        r = c["rect"]
        if r[0] < client[0] or r[1] < client[1] or r[2] > client[2] or r[3] > client[3]:
            faults.append(f"{_describe(c)} {r} runs past the client area {client}")
    for i, a in enumerate(leaves):
        for b in leaves[i + 1:]:
            if _intersect(a["rect"], b["rect"]):
                faults.append(f"{_describe(a)} {a['rect']} overlaps {_describe(b)} {b['rect']}")
    return faults


def clipped_faults(hwnd):
    """Every visible label, button and check box must show its whole text in its font."""
    return cut_text_faults(inspector().controls(hwnd), inspector().ask(f"fits {hwnd}")["controls"])


def cut_text_faults(controls, measures):
    visible = {c["hwnd"]: c for c in controls if c["visible"]}
    faults = []
    for m in measures:
        c = visible.get(m["hwnd"])
        if c is None:
            continue
        if m["need"][0] > m["have"][0] or m["need"][1] > m["have"][1]:
            faults.append(f"{_describe(c)} needs {m['need']}, has {m['have']}")
    return faults


# ---------------------------------------------------------------------------------------------
# Packages and the simulated JAWS

def example_manifest():
    return os.path.join(SOURCE_DIR, "examples", "notepad.ini")


def build_setup(manifest, name="Setup.exe"):
    """Packs `manifest` with velupack (the Windows build, under Wine) onto the VeLu.exe under
    test; returns the path of the installer."""
    check(Settings.velupack, "--velupack is required")
    check(Settings.velu, "--velu is required")
    folder = work_dir(f"package-{len(_started)}-{os.path.basename(manifest)}")
    out = os.path.join(folder, name)
    log = os.path.join(folder, "velupack.log")
    with open(log, "wb") as f:
        code = subprocess.run([WINE64, Settings.velupack, "build", manifest, "-o", out,
                               "--stub", Settings.velu], stdin=subprocess.DEVNULL, stdout=f,
                              stderr=subprocess.STDOUT, env=ENV, timeout=300).returncode
    with open(log, encoding="utf-8", errors="replace") as f:
        check(code == 0 and os.path.isfile(out), f"velupack failed with {code}: {f.read()}")
    return out


_sim_used = False


def install_sim(*args):
    """Lays out the simulated JAWS in the prefix (tools/jawssim/install-sim.sh), e.g.
    install_sim("--running", "2024"). Tests that call it take RESOURCE_LOCK jawssim_prefix;
    the stand-ins it starts are ended when the test file ends."""
    global _sim_used
    check(Settings.jawssim, "--jawssim is required")
    _sim_used = True
    log = os.path.join(Settings.build_dir, "e2e-tmp", f"{Settings.test_name}-install-sim.log")
    os.makedirs(os.path.dirname(log), exist_ok=True)
    script = os.path.join(SOURCE_DIR, "tools", "jawssim", "install-sim.sh")
    with open(log, "wb") as f:
        code = subprocess.run([script, ENV["WINEPREFIX"], "--bin", Settings.jawssim, *args],
                              stdin=subprocess.DEVNULL, stdout=f, stderr=subprocess.STDOUT,
                              env=ENV, timeout=600).returncode
    with open(log, encoding="utf-8", errors="replace") as f:
        check(code == 0, f"install-sim.sh {' '.join(args)} failed: {f.read()}")


# ---------------------------------------------------------------------------------------------
# Another DPI: a second prefix on the same display

def _quiet(args, env, timeout=300):
    # Wine's console tools want their input closed and their output in a file.
    with open(os.devnull, "wb") as null:
        return subprocess.run(args, stdin=subprocess.DEVNULL, stdout=null, stderr=null, env=env,
                              timeout=timeout).returncode


def use_dpi(dpi):
    """Moves this test file to <prefix>-<dpi>dpi, made on first use, with LogPixels = dpi.
    Must be called before the first program starts."""
    check(_inspector is None, "use_dpi must come before the inspector starts")
    main_prefix = ENV["WINEPREFIX"]
    prefix = f"{main_prefix}-{dpi}dpi"
    os.makedirs(prefix, exist_ok=True)
    env = dict(ENV, WINEPREFIX=prefix)
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        _quiet([WINE64, "wineboot", "-i"], env)
        _quiet([WINESERVER, "-w"], env)
    _quiet([WINE64, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
            "REG_DWORD", "/d", str(dpi), "/f"], env)
    # The server keeps the old value for the programs it serves: restart it.
    _quiet([WINESERVER, "-k"], env)
    _quiet([WINESERVER, "-w"], env)
    display_file = os.path.join(main_prefix, ".velu-display")
    if os.path.isfile(display_file):
        shutil.copyfile(display_file, os.path.join(prefix, ".velu-display"))
    ENV["WINEPREFIX"] = prefix
    Settings.dpi = dpi
    atexit.register(lambda: _quiet([WINESERVER, "-k"], env))


# ---------------------------------------------------------------------------------------------
# Another language: a second prefix whose Windows speaks English

def use_english():
    """Moves this test file to <prefix>-en, made on first use, where every program runs with
    LANG=en_US.UTF-8: Windows' display language is English there (US). Must be called before
    the first program starts."""
    check(_inspector is None, "use_english must come before the inspector starts")
    main_prefix = ENV["WINEPREFIX"]
    prefix = f"{main_prefix}-en"
    os.makedirs(prefix, exist_ok=True)
    env = dict(ENV, WINEPREFIX=prefix, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        _quiet([WINE64, "wineboot", "-i"], env)
        _quiet([WINESERVER, "-w"], env)
    display_file = os.path.join(main_prefix, ".velu-display")
    if os.path.isfile(display_file):
        shutil.copyfile(display_file, os.path.join(prefix, ".velu-display"))
    ENV.update(WINEPREFIX=prefix, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
    atexit.register(lambda: _quiet([WINESERVER, "-k"], env))


# ---------------------------------------------------------------------------------------------
# Running a test file

def main(namespace, english=False):
    parser = argparse.ArgumentParser()
    parser.add_argument("--velu")
    parser.add_argument("--inspector", required=True)
    parser.add_argument("--sample")
    parser.add_argument("--pages")
    parser.add_argument("--velupack")
    parser.add_argument("--jawssim")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--build-dir", default=os.environ.get("VELU_BUILD_DIR"))
    parser.add_argument("tests", nargs="*", help="only these test functions")
    options = parser.parse_args()
    Settings.velu = options.velu
    Settings.inspector = options.inspector
    Settings.sample = options.sample
    Settings.pages = options.pages
    Settings.velupack = options.velupack
    Settings.jawssim = options.jawssim
    Settings.build_dir = options.build_dir or os.getcwd()
    script = os.path.splitext(os.path.basename(namespace.get("__file__", "e2e")))[0]
    if options.dpi != 96:
        script += f"-{options.dpi}dpi"
        use_dpi(options.dpi)
    if english:
        use_english()
    Settings.test_name = script
    screens = os.path.join(Settings.build_dir, "e2e-screens")
    if os.path.isdir(screens):  # the screenshots of an earlier run would mislead
        for name in os.listdir(screens):
            if name.startswith(script + "."):
                os.remove(os.path.join(screens, name))

    tests = [(name, f) for name, f in namespace.items()
             if name.startswith("test_") and callable(f)]
    if options.tests:
        tests = [(n, f) for n, f in tests if n in options.tests]
    failed = 0
    for name, function in tests:
        Settings.test_name = f"{script}.{name}"
        shutil.rmtree(os.path.join(Settings.build_dir, "e2e-tmp", Settings.test_name),
                      ignore_errors=True)
        start = time.monotonic()
        try:
            function()
        except Exception:
            failed += 1
            try:
                screenshot("failure")
            except Exception:
                pass
            print(f"FAIL {name} ({time.monotonic() - start:.1f} s)")
            traceback.print_exc(file=sys.stdout)
        else:
            print(f"PASS {name} ({time.monotonic() - start:.1f} s)")
        finally:
            stop_all()
        sys.stdout.flush()
    if _sim_used:
        try:
            install_sim()  # no stand-in left running
        except Exception as error:
            print(f"install-sim.sh at the end: {error}")
    if _inspector is not None:
        _inspector.close()
    print(f"{len(tests) - failed} of {len(tests)} passed")
    if tests and not failed:
        print("e2e: every test passed")  # what CTest looks for (see CMakeLists.txt)
    sys.exit(1 if failed or not tests else 0)
