"""End-to-end harness: drives our Windows programs under Wine on the suite's virtual display.

The programs are driven with the keyboard only (xdotool, after activating the window) and read
through e2e_inspector, a Win32 console program of ours kept running for the whole suite and
asked one line at a time. Every wait polls for a state with a deadline; nothing sleeps a fixed
time. Screenshots of each step go to <build>/e2e-screens.

A test file calls harness.main(globals()): it runs its test_* functions in order and exits
non-zero when one fails. Its arguments name the programs:
    test_x.py --velu VeLu.exe --inspector e2e_inspector.exe [--sample e2e_sample.exe]
The Wine environment comes from scripts/wine-run.sh (scripts/wine-env.sh).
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
POLL_SECONDS = 0.1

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
    build_dir = None
    test_name = None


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

    def message_boxes(self, pid):
        return self.ask(f"msgbox {pid}")["boxes"]

    def press(self, hwnd):
        return self.ask(f"press {hwnd}")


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
    while _started:
        _started.pop().stop()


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

def label_faults(controls):
    """Each edit, combo, list and text area must have, as its previous sibling, the visible
    label that names it: Windows names a field from that label. Returns the faults found."""
    by_hwnd = {c["hwnd"]: c for c in controls}
    faults = []
    for c in controls:
        if c["class"] not in LABELLED_CLASSES or not c["visible"]:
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
    without the access-key marker."""
    if control["class"] in LABELLED_CLASSES:
        return field_name(controls, control)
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
# Running a test file

def main(namespace):
    parser = argparse.ArgumentParser()
    parser.add_argument("--velu")
    parser.add_argument("--inspector", required=True)
    parser.add_argument("--sample")
    parser.add_argument("--build-dir", default=os.environ.get("VELU_BUILD_DIR"))
    parser.add_argument("tests", nargs="*", help="only these test functions")
    options = parser.parse_args()
    Settings.velu = options.velu
    Settings.inspector = options.inspector
    Settings.sample = options.sample
    Settings.build_dir = options.build_dir or os.getcwd()
    script = os.path.splitext(os.path.basename(namespace.get("__file__", "e2e")))[0]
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
    if _inspector is not None:
        _inspector.close()
    print(f"{len(tests) - failed} of {len(tests)} passed")
    if tests and not failed:
        print("e2e: every test passed")  # what CTest looks for (see CMakeLists.txt)
    sys.exit(1 if failed or not tests else 0)
