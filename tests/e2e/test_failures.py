#!/usr/bin/env python3
"""Runs that fail, on the simulated JAWS 2024, by keyboard: a script the compiler rejects, a
Default.Jss made read-only, a second package replacing a script another one replaced. Each
time: the error box names the failed chain, the progress list says what failed, the focus goes
to the progress list, what succeeded stays done and nothing after the failure happens."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import installer_runs as r  # noqa: E402

CLOSING = "Les scripts risquent de ne pas fonctionner correctement."


def error_text(item):
    return "Des erreurs se sont produites : \n" + item + "\n" + CLOSING


def failed_run(setup, title, sensitive=False):
    """Installs (no backup) into the running JAWS 2024; returns the wizard, the final box (now
    closed) and the progress lines of the run."""
    wizard = r.start(setup, title)
    r.walk_to_progress(wizard, action=r.ACTION_INSTALL, target=r.RUNNING_TARGET, sensitive=sensitive)
    box, _ = r.run_action(wizard)
    h.screenshot("box")
    r.close_box(box)
    # The focus goes where the user reads what happened, line by line.
    wizard.wait_focus("ProgressList")
    h.check_equal((wizard.text("CancelButton"), wizard.control("ActionButton")["enabled"]),
                  ("Fermer", False), "bottom buttons after the run")
    lines = r.progress_lines(wizard)
    h.check_equal(lines[-1], "Des erreurs se sont produites durant les opérations !", "last progress line")
    return wizard, box, lines[lines.index("*** Début des opérations "):]


def close(wizard):
    h.activate(wizard.hwnd)
    h.key("alt+F4")
    h.check_equal(wizard.app.wait_exit(30), 0, "exit code")


def pack(name, manifest, files):
    return h.build_setup(r.write_pack(h.work_dir(f"pack-{name}"), manifest, files))


def manifest(name, files, flags=""):
    text = (f"[Package]\nApplicationName = {name}\nScriptName = {name}\nScriptVersion = 1.0\n"
            f"CreationDate = 2026-12-01 10:30:00\n{flags}\n[Group]\nName = 2024\n"
            f"Aliases = {name.lower()}\n")
    for source, options in files:
        text += f"\n[File]\nSource = {source}\nGroup = 2024\n{options}\n"
    return text


def test_a_script_the_compiler_rejects():
    setup = pack("Echec", manifest("Echec", [("Echec.jss", "CompileOrder = 1\nFlags = Compile"),
                                             ("EchecAide.jss", "CompileOrder = 2\nFlags = Compile"),
                                             ("Echec.jsm", "")], "Flags = RestartJawsDefault"),
                 {"Echec.jss": "; jawssim: fail\nScript A ()\nEndScript\n",
                  "EchecAide.jss": "Script B ()\nEndScript\n",
                  "Echec.jsm": "Messages\n@msgEchec\nÉchec.\n@@\nEndMessages\n"})
    h.install_sim("--running", "2024")
    sim = r.Sim()
    wizard, box, lines = failed_run(setup, "VeLu pour Echec")
    h.check_equal((box["title"], box["text"]),
                  ("Erreur", error_text("- Erreur durant la compilation des scripts !")), "the error box")
    h.check_equal(lines, [
        "*** Début des opérations ", "",
        "* Installer les fichiers",
        "- Fichier Echec.jsm", " Installé avec succés !",
        "- Fichier Echec.jss", " Installé avec succés !",
        "- Fichier EchecAide.jss", " Installé avec succés !",
        "",
        "* Compilation de fichier JSS",
        "- Script Echec.jss", "! La compilation a échouée",
        "- Script EchecAide.jss", " Compilation effectuée avec succés !",
        "",
        "Des erreurs se sont produites durant les opérations !"], "progress of the run")
    # The rest is installed and compiled; the aliases and the restart of JAWS come after the
    # failed step and do not happen.
    for name in ("Echec.jss", "EchecAide.jss", "Echec.jsm", "EchecAide.jsb"):
        h.check(os.path.isfile(sim.user_file(name)), f"{name} missing")
    h.check(not os.path.exists(sim.user_file("Echec.jsb")), "the rejected script has a .jsb")
    h.check_equal(sim.compiler_runs(), [("FAIL", "Echec.jss"), ("OK", "EchecAide.jss")], "compiler runs")
    h.check(not os.path.exists(sim.user_file("ConfigNames.Ini")), "aliases written after the failure")
    h.check_equal(len(sim.jfw_starts()), 1, "starts of JAWS")
    close(wizard)


def test_a_read_only_default_jss_is_left_as_it_is():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024")
    sim = r.Sim()
    default_jss = sim.user_file("Default.Jss")
    with open(default_jss, "wb") as f:
        f.write(sim.read_shared("Default.Jss"))
    r.set_read_only(default_jss)
    original = sim.read_user("Default.Jss")
    wizard, box, lines = failed_run(setup, "VeLu pour Bloc-notes", sensitive=True)
    h.check_equal((box["title"], box["text"]),
                  ("Erreur", error_text("- Ereur durant la mise à jour du Default.JSS !")), "the error box")
    start = lines.index("* Mise à jour du Default.Jss")
    h.check_equal(lines[start:], [
        "* Mise à jour du Default.Jss",
        "- Fichier Default.Jss", " Fichier chargeé !",
        "- Fichier de mise à jour Notepad.velumerge.jss", " Fichier chargé !", " Mise à jour effectuée !",
        "- Enregistrement du Default.Jss", "! Erreur durant l'enregistrement",
        "",
        "Des erreurs se sont produites durant les opérations !"], "progress from the merge on")
    h.check_equal(sim.read_user("Default.Jss"), original, "the read-only Default.Jss")
    code, out = r.wine_tool("cmd", "/c", "attrib", r.windows_path(default_jss))
    h.check(code == 0 and out.split(r.windows_path(default_jss))[0].count("R") == 1,
            f"Default.Jss is no longer read-only: {out!r}")
    # Its copy in Bak is an ordinary file, which the next backup can replace.
    saved = sim.user_file(os.path.join("Bak", "Notepad", "Default.Jss"))
    h.check_equal(sim.read_user(os.path.join("Bak", "Notepad", "Default.Jss")), original, "the copy in Bak")
    code, out = r.wine_tool("cmd", "/c", "attrib", r.windows_path(saved))
    h.check(code == 0 and "R" not in out.split(r.windows_path(saved))[0], f"the copy in Bak is read-only: {out!r}")
    # Installed before the merge; nothing compiled, no alias, JAWS not restarted after it.
    h.check(os.path.isfile(sim.user_file("Notepad.jss")), "Notepad.jss not installed")
    h.check_equal(sim.compiler_runs(), [], "compiler runs")
    h.check(not os.path.exists(sim.user_file("ConfigNames.Ini")), "aliases written after the failure")
    h.check_equal(len(sim.jfw_starts()), 1, "starts of JAWS")
    close(wizard)


def replacing(name, said):
    merge = f";merge_tag {name}\n;merge_replacescript SayLine SayString (\"{said}\")\n"
    return pack(name, manifest(name, [(f"{name}.velumerge.jss", "Flags = AssociateDefaultJss")]),
                {f"{name}.velumerge.jss": merge})


def test_a_conflicting_replacement_saves_nothing():
    first, second = replacing("RemplaceA", "A"), replacing("RemplaceB", "B")
    h.install_sim("--running", "2024")
    sim = r.Sim()
    wizard = r.start(first, "VeLu pour RemplaceA")
    r.walk_to_progress(wizard, action=r.ACTION_INSTALL, target=r.RUNNING_TARGET)
    box, _ = r.run_action(wizard)
    h.check_equal((box["title"], box["text"]), ("Info", r.SUCCESS_TEXT), "the first package's box")
    r.close_box(box)
    r.finish(wizard)
    after_first = sim.read_user("Default.Jss")
    names_after_first = sim.read_user("ConfigNames.Ini")
    h.check('Script SayLine (); [ VeLuComment-RemplaceA ]' in r.lines_of(after_first),
            "the first package did not replace SayLine")
    runs = sim.compiler_runs()

    wizard, box, lines = failed_run(second, "VeLu pour RemplaceB")
    h.check_equal((box["title"], box["text"]),
                  ("Erreur", error_text("- Ereur durant la mise à jour du Default.JSS !")), "the error box")
    start = lines.index("* Mise à jour du Default.Jss")
    h.check_equal(lines[start:], [
        "* Mise à jour du Default.Jss",
        "- Fichier Default.Jss", " Fichier chargeé !",
        "- Fichier de mise à jour RemplaceB.velumerge.jss", " Fichier chargé !",
        'Le script "sayline" est déja utilisé par remplacea', "",
        "",
        "Des erreurs se sont produites durant les opérations !"], "progress from the merge on")
    h.check_equal(sim.read_user("Default.Jss"), after_first, "Default.Jss after the conflict")
    h.check_equal(sim.read_user("ConfigNames.Ini"), names_after_first, "ConfigNames.Ini after the conflict")
    h.check_equal(sim.compiler_runs(), runs, "compiler runs after the conflict")
    close(wizard)


if __name__ == "__main__":
    h.main(globals())
