#!/usr/bin/env python3
"""Measures one installation under Wine (numbers, not a test): the sample pack installed by
keyboard after backup into the running simulated JAWS 2024, as ./run.sh shows it, timed from
Space on « Installer » to the final message box; once with the simulated Default.Jss (brought in
from the shared settings) and once with each real script of ../shared/testdata/jss copied in as
the user's Default.Jss (the includes those scripts name are laid beside them, empty, so that the
simulated compiler finds them). The time the restart question waits for its answer is left out.

    measure-install.py --build build/win-x64 [--runs 3]

Run through scripts/measure-install.sh, which gives it a prefix and a virtual display."""

import argparse
import glob
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as h  # noqa: E402
import installer_runs as r  # noqa: E402

TITLE = "VeLu pour Bloc-notes"
REAL_SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared",
                            "testdata", "jss")
OLD_SCRIPT = b"; Notepad.jss de l'utilisateur, version 1.0\r\nScript SayLine ()\r\n\tSayLine ()\r\nEndScript\r\n"


def one_run(setup, default_jss):
    """A fresh layout, the user's own Notepad.jss and `default_jss` (None: none of the user's),
    then the run; returns its seconds and the size of the Default.Jss merged."""
    h.install_sim("--running", "2024")
    sim = r.Sim()
    with open(sim.user_file("Notepad.jss"), "wb") as f:
        f.write(OLD_SCRIPT)
    if default_jss:
        with open(default_jss, "rb") as f:
            data = f.read()
        with open(sim.user_file("Default.Jss"), "wb") as f:  # a copy: the source is read-only data
            f.write(data)
        for name in re.findall(rb'^\s*Include\s+"([^"]+)"', data, re.M):
            name = name.decode("ascii")
            if not os.path.exists(os.path.join(sim.shared, name)):
                open(sim.user_file(name), "wb").close()
    wizard = r.start(setup, TITLE)
    r.walk_to_progress(wizard, action=r.ACTION_INSTALL_AFTER_BACKUP, target=r.RUNNING_TARGET, sensitive=True)
    size = os.path.getsize(sim.user_file("Default.Jss")) if default_jss else len(sim.read_shared("Default.Jss"))
    box, times = r.run_action(wizard, restart="Oui")
    h.check_equal((box["title"], box["text"]), ("Info", r.SUCCESS_TEXT), "the final box")
    r.close_box(box)
    r.finish(wizard)
    return times["total"] - times["answering"], size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    h.use_build(options.build, "measure-install")
    cases = [("the simulated Default.Jss", None)] + [
        (os.path.basename(p), p) for p in sorted(glob.glob(os.path.join(REAL_SCRIPTS, "*.jss")))]
    try:
        setup = h.build_setup(h.example_manifest())
        for what, path in cases:
            results = [one_run(setup, path) for _ in range(options.runs)]
            seconds = sorted(t for t, _ in results)
            print(f"{what} ({results[0][1]:,} bytes): from « Installer » to the final box "
                  f"{seconds[0]:.2f} s best, {seconds[len(seconds) // 2]:.2f} s median of {options.runs}")
        h.install_sim()
    finally:
        h.stop_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
