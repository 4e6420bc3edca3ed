#!/usr/bin/env python3
"""Measures the wizard window under Wine (numbers, not a test): the time from the start of
Setup.exe (examples/ packed by velupack) to its welcome page being readable, and the processor
time the open wizard then takes while nobody touches it.

    measure-window.py --build build/win-x64 [--idle-seconds 10] [--runs 3]

Run through scripts/measure-window.sh, which gives it a prefix and a virtual display."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as h  # noqa: E402

TITLE = "VeLu pour Bloc-notes"


def cpu_seconds(pid):
    """User and system time of a Linux process, in seconds."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return int(fields[11]) / ticks, int(fields[12]) / ticks  # utime, stime


def one_run(setup, idle_seconds):
    start = time.monotonic()
    app = h.App(setup, copy_as="Setup.exe")
    window = app.window(TITLE, timeout=120)
    wizard = h.Wizard(app, window["hwnd"])
    h.wait_for(lambda: wizard.page() == "WelcomePage" and wizard.text("WelcomeText"), 60,
               "the welcome text")
    readable = time.monotonic() - start
    wizard.wait_focus("NextButton", timeout=60)
    focused = time.monotonic() - start
    # The Wine program runs in the process started for it.
    with open(f"/proc/{app.process.pid}/cmdline", "rb") as f:
        h.check(b"Setup.exe" in f.read(), "the started process is not the installer")
    before = cpu_seconds(app.process.pid)
    print(f"  processor time of the start-up: user {before[0]:.2f} s, system {before[1]:.2f} s")
    time.sleep(idle_seconds)  # nobody touches the window, not even the inspector
    after = cpu_seconds(app.process.pid)
    h.inspector().ask(f"close {wizard.hwnd}")
    app.wait_exit(30)
    return readable, focused, after[0] - before[0], after[1] - before[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    h.use_build(options.build, "measure")
    try:
        setup = h.build_setup(h.example_manifest())
        h.install_sim("--running", "2024")
        results = []
        for run in range(1, options.runs + 1):
            readable, focused, user, system = one_run(setup, options.idle_seconds)
            results.append((readable, focused, user, system))
            print(f"run {run}: welcome page readable after {readable:.2f} s, focus on « Suivant » "
                  f"after {focused:.2f} s; idle {options.idle_seconds:.0f} s: user {user:.2f} s, "
                  f"system {system:.2f} s of processor time")
        best = min(results)
        print(f"best: readable {best[0]:.2f} s; idle processor time at most "
              f"{max(r[2] + r[3] for r in results):.2f} s in {options.idle_seconds:.0f} s")
        h.install_sim()
    finally:
        h.stop_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
