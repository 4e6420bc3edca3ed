#!/usr/bin/env python3
"""The installation without a window (Setup.exe /quiet), as a deployment tool starts it, on the
simulated JAWS 2024 (running) and 2020: the sample pack installed into both versions at once
and taken out again, a script the compiler rejects, a version that is not installed, a second
copy. Checked: the files on disk, the log file of /log (its path holds blanks, so Windows'
quoting is crossed), the exit code of the process, and, from another process all through the
run, that the installer never has a window of its own. And "/?" shows the usage."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import installer_runs as r  # noqa: E402

EXAMPLES = os.path.join(h.SOURCE_DIR, "examples", "notepad")
TAG = " ; [ VeLu-BlocNotesVeLu ]"
PARTS = [
    "***** 1/2 : Mes paramètres de jaws 2024 en fonctionnement, Français : ",
    "***** 2/2 : Mes paramètres de jaws 2020, Français : ",
]


def sample(version, name):
    with open(os.path.join(EXAMPLES, version, name), "rb") as f:
        return f.read()


def log_file(name):
    """A log path in a folder whose name holds a blank: (Linux path, Windows path)."""
    folder = os.path.join(h.work_dir("quiet"), "journaux VeLu")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    if os.path.exists(path):
        os.remove(path)
    return path, r.windows_path(path)


def read_log(path):
    with open(path, "rb") as f:
        data = f.read()
    h.check(data.startswith(b"\xef\xbb\xbf"), "the log file does not begin with the UTF-8 mark")
    return data[3:].decode("utf-8").split("\r\n")


def windows_of(pids):
    """The top-level windows of these processes, hidden ones too."""
    return [w for w in h.inspector().windows() if w["pid"] in pids]


def quiet_run(setup, *args, log="velu.log", timeout=300):
    """Runs Setup.exe with `args` and /log; while it runs, lists the top-level windows of its
    process from the inspector. Returns (exit code, log lines, the (class, title) of each window
    seen, how many times the process was looked at)."""
    path, windows_path = log_file(log)
    before = {p["pid"] for p in h.inspector().processes()}
    app = h.App(setup, args=[*args, f"/log={windows_path}"])
    pids, windows, looks = set(), {}, 0
    deadline = time.monotonic() + timeout
    while app.running():
        h.check(time.monotonic() < deadline, f"Setup.exe {' '.join(args)} still runs after {timeout} s")
        pids |= {p["pid"] for p in h.inspector().processes()
                 if p["pid"] not in before and p["exe"].lower() == app.name.lower()}
        if pids:
            looks += 1
            windows.update((w["hwnd"], (w["class"], w["title"])) for w in windows_of(pids))
    code = app.wait_exit(30)
    h.check(os.path.isfile(path), f"no log file {path} (exit code {code})")
    return code, read_log(path), sorted(windows.values()), looks


def test_usage():
    setup = h.build_setup(h.example_manifest())
    app = h.App(setup, args=["/?"])
    box = app.message_box()
    h.screenshot("usage")
    h.check_equal(box["title"], "VeLu - Installation silencieuse", "title of the usage box")
    h.check(box["text"].startswith("Setup.exe /quiet [options]   (ou /q)\n"), f"usage text: {box['text']!r}")
    h.check("/jaws=2024,2023 | all | running" in box["text"], f"usage text: {box['text']!r}")
    # The listing that proves the silent runs windowless sees this process's box.
    h.check(box["hwnd"] in [w["hwnd"] for w in windows_of({app.pid})], "the box is not listed")
    h.activate(box["hwnd"])
    h.key("Return")
    h.check_equal(app.wait_exit(30), 0, "exit code after the usage")


def test_install_into_both_versions_and_remove_without_a_window():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024", "--versions", "2024 2020")
    sims = {"2024": r.Sim("2024"), "2020": r.Sim("2020")}
    code, lines, windows, looks = quiet_run(setup, "/quiet", "/jaws=all", log="velu quiet.log")
    h.check_equal(code, 0, "exit code of the installation")
    # The process was seen while it ran, and never with a window.
    h.check(looks > 0, "the installer was never seen running")
    h.check_equal(windows, [], "top-level windows of the installer during the run")

    parts = [next((i for i, line in enumerate(lines) if line.startswith(p)), None) for p in PARTS]
    h.check(None not in parts and parts[0] < parts[1], f"a part of the log per version: {lines}")
    h.check_equal(lines[parts[0] + 1],
                  " Installer les fichiers après la sauvegarde des anciens scrips, groupe Jaws 2024",
                  "the first part's action and group")
    h.check_equal(lines[parts[1] + 1],
                  " Installer les fichiers après la sauvegarde des anciens scrips, groupe Jaws 2020",
                  "the second part's action and group")
    for expected in ("! Attention : Detection de l'utilisation de fonction sensible à la sécurité.",
                     "- NotepadDev.jss : fichier protégé, non installé (donnez le mot de passe avec /password).",
                     " Relance de JAWS effectuée !",
                     "Les modifications seront actives aus prochain lancement de JAWS 2020"):
        h.check(expected in lines, f"{expected!r} not in the log: {lines}")
    h.check_equal(lines[-2:], ["***** Code de sortie : 0", ""], "end of the log")
    h.check_equal([line for line in lines if line.startswith("Toutes les opérations")],
                  ["Toutes les opérations se sont terminées avec succés ! "] * 2, "each part's result")

    for version, sim in sims.items():
        for name in ("Notepad.jss", "Notepad.jsm", "Notepad.velumerge.jss"):
            h.check_equal(sim.read_user(name), sample(version, name), f"JAWS {version}: installed {name}")
        h.check(sim.compiled_from("Notepad.jsb", "Notepad.jss"), f"JAWS {version}: Notepad.jsb not compiled")
        h.check(sim.compiled_from("Default.jsb", "Default.Jss"), f"JAWS {version}: Default.jsb not compiled")
        tagged = [line for line in r.lines_of(sim.read_user("Default.Jss")) if line.endswith(TAG)]
        h.check(len(tagged) >= 3, f"JAWS {version}: the merged lines in Default.Jss: {tagged}")
        names = r.lines_of(sim.read_user("ConfigNames.Ini"))
        h.check("notepad=Notepad" in names, f"JAWS {version}: aliases {names}")
    # Each version with its own group's aliases.
    h.check("bloc-notes=Notepad" in r.lines_of(sims["2024"].read_user("ConfigNames.Ini")), "2024's aliases")
    h.check("bloc-notes=Notepad" not in r.lines_of(sims["2020"].read_user("ConfigNames.Ini")), "2020's aliases")
    h.check(not os.path.exists(sims["2024"].user_file("NotepadDev.jss")), "the protected file was installed")
    # The running JAWS restarted without a question; the other is left alone.
    sims["2024"].wait_jfw_ready(2)

    code, lines, windows, _ = quiet_run(setup, "/q", "/action=remove", "/jaws=2024,2020", log="retrait.log")
    h.check_equal(code, 0, f"exit code of the removal: {lines}")
    h.check_equal(windows, [], "top-level windows of the installer during the removal")
    for version, sim in sims.items():
        tagged = [line for line in r.lines_of(sim.read_user("Default.Jss")) if "VeLu-BlocNotesVeLu" in line]
        h.check_equal(tagged, [], f"JAWS {version}: package lines left in Default.Jss")
        names = r.lines_of(sim.read_user("ConfigNames.Ini"))
        h.check(not any(n.endswith("=Notepad") for n in names), f"JAWS {version}: aliases left {names}")
    h.check_equal(lines[-2:], ["***** Code de sortie : 0", ""], "end of the removal's log")


def test_a_script_the_compiler_rejects():
    folder = h.work_dir("pack-echec")
    manifest = ("[Package]\nApplicationName = Echec\nScriptName = Echec\nScriptVersion = 1.0\n"
                "CreationDate = 2026-12-01 10:30:00\n[Group]\nName = 2024\nAliases = echec\n"
                "\n[File]\nSource = Echec.jss\nGroup = 2024\nCompileOrder = 1\nFlags = Compile\n")
    setup = h.build_setup(r.write_pack(folder, manifest, {"Echec.jss": "; jawssim: fail\nScript A ()\nEndScript\n"}))
    h.install_sim("--running", "2024", "--versions", "2024 2020")
    code, lines, windows, _ = quiet_run(setup, "/quiet", "/action=install")
    h.check_equal(code, 1, "exit code")
    h.check_equal(windows, [], "top-level windows of the installer")
    for expected in ("- Script Echec.jss", "! La compilation a échouée",
                     "! Erreur : Des erreurs se sont produites : ",
                     "  - Erreur durant la compilation des scripts !",
                     "***** Code de sortie : 1"):
        h.check(expected in lines, f"{expected!r} not in the log: {lines}")


def test_command_line_refused_and_second_copy():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024", "--versions", "2024 2020")
    sim = r.Sim("2024")
    code, lines, windows, _ = quiet_run(setup, "/quiet", "/jaws=1999")
    h.check_equal(code, 2, "exit code for a version not installed")
    h.check_equal(windows, [], "top-level windows of the installer")
    h.check("! Ligne de commande refusée : /jaws : JAWS 1999 n'est pas installé sur cet ordinateur." in lines,
            f"the reason in the log: {lines}")
    h.check(not os.path.exists(sim.user_file("Notepad.jss")), "something was installed")

    # The wizard is open: a quiet run leaves at once, and the wizard stays as it was.
    first = r.start(setup, "VeLu pour Bloc-notes")
    code, lines, windows, _ = quiet_run(setup, "/quiet")
    h.check_equal(code, 3, "exit code beside a running copy")
    h.check("! Une autre copie de VeLu est déjà ouverte." in lines, f"the reason in the log: {lines}")
    h.check(first.app.running(), "the wizard ended")
    h.check_equal(first.page(), "WelcomePage", "the wizard's page")
    h.check(not os.path.exists(sim.user_file("Notepad.jss")), "something was installed")
    h.activate(first.hwnd)
    h.key("alt+F4")
    h.check_equal(first.app.wait_exit(30), 0, "exit code of the wizard")


if __name__ == "__main__":
    h.main(globals())
