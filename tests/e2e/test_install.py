#!/usr/bin/env python3
"""The installer's actions on the simulated JAWS 2024, by keyboard, each run a new Setup.exe as a
user starts it: the sample pack (examples/) installed after backup, installed again and taken
out of Default.Jss; its protected file after the password; aliases typed by the user; a
package of the test's own copied into a folder. Checked: the files on disk, the progress list,
the message box and the focus after each run."""

import os
import pwd
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import installer_runs as r  # noqa: E402

TITLE = "VeLu pour Bloc-notes"
SAMPLE = os.path.join(h.SOURCE_DIR, "examples", "notepad", "2024")
OLD_SCRIPT = b"; Notepad.jss de l'utilisateur, version 1.0\r\nScript SayLine ()\r\n\tSayLine ()\r\nEndScript\r\n"
TAG = " ; [ VeLu-BlocNotesVeLu ]"
# The lines the merge file adds to the simulated Default.Jss, with the block each stands in.
TAGGED = [
    (None, 'Include "Notepad.jsm"'),
    (None, 'Include "Notepad.velumerge.jss"'),
    ("KeyPressedEvent", 'If GetActiveConfiguration () == "Notepad" Then'),
    ("KeyPressedEvent", "\tNotepadKeyPressed (nKey, strKeyName)"),
    ("KeyPressedEvent", "EndIf"),
]
INSTALL_LINES = [
    "*** Début des opérations ",
    "",
    "* Installer les fichiers après la sauvegarde des anciens scrips",
    "- Fichier Notepad.jkm", " Non séléctionné !",
    "- Fichier Notepad.jsm", " Installé avec succés !",
    "- Fichier Notepad.jss", " Installé avec succés !",
    "- Fichier Notepad.velumerge.jss", " Installé avec succés !",
    "",
    "* Mise à jour du Default.Jss",
    "- Fichier Default.Jss", " Fichier chargeé !",
    "- Fichier de mise à jour Notepad.velumerge.jss", " Fichier chargé !", " Mise à jour effectuée !",
    "- Enregistrement du Default.Jss", " Fichier enregistré !",
    "",
    "* Compilation de fichier JSS",
    "- Script Default.Jss", " Compilation effectuée avec succés !",
    "- Script Notepad.jss", " Compilation effectuée avec succés !",
    "",
    "* Mise à jour des alias du ConfigNames.Ini",
    "",
    "* Relancement de JAWS",
    "* ReStart Jaws ",
    " Relance de JAWS effectuée !",
    "",
    "Toutes les opérations se sont terminées avec succés ! ",
]
REMOVE_LINES = [
    "*** Début des opérations ",
    "",
    "* Nettoyage du Default.Jss",
    "- Fichier Default.Jss", " Fichier chargeé !",
    "- Fichier de mise à jour Notepad.velumerge.jss", " Fichier chargé !", " Nettoyage effectuée !",
    "- Enregistrement du Default.Jss", " Fichier enregistré !",
    "",
    "* Compilation de fichier JSS",
    "- Script Default.Jss", " Compilation effectuée avec succés !",
    "",
    "* Mise à jour des alias du ConfigNames.Ini",
    "",
    "* Relancement de JAWS",
    "* ReStart Jaws ",
    " Relance de JAWS effectuée !",
    "",
    "Toutes les opérations se sont terminées avec succés ! ",
]


def sample(name):
    with open(os.path.join(SAMPLE, name), "rb") as f:
        return f.read()


def tagged_lines(default_jss):
    """(enclosing script or function, code) of each line the package added, in order."""
    found, block, comment = [], None, False
    for line in r.lines_of(default_jss):
        if line.endswith(TAG):
            found.append((block, line[:-len(TAG)]))
        elif comment or "/*" in line:
            comment = "*/" not in line
        elif re.match(r"\s*End(Script|Function)\b", line):
            block = None
        elif re.match(r"\s*(\w+\s+)?(Script|Function)\s+\w+", line):
            block = re.match(r"\s*(\w+\s+)?(Script|Function)\s+(\w+)", line).group(3)
    return found


def run_from_start(setup, sim, action, shots):
    """One run of a new Setup.exe by keyboard, JAWS restarted; returns the wizard with its final
    box closed and the progress lines of the run."""
    wizard = r.start(setup, TITLE)
    # The merge file extends KeyPressedEvent: the warning comes before every action, the
    # removal included.
    r.walk_to_progress(wizard, action=action, target=r.RUNNING_TARGET, sensitive=True, shots=shots)
    h.check_equal(h.inspector().combo(wizard.control("LanguageCombo")["hwnd"])["text"], "Français",
                  "language chosen")
    box, _ = r.run_action(wizard, restart="Oui")
    h.screenshot(f"{shots}-7-box")
    h.check_equal((box["title"], box["text"], [b["text"] for b in box["buttons"]]),
                  ("Info", r.SUCCESS_TEXT, ["OK"]), "the final box")
    r.close_box(box)
    # Only « Fermer » leads on, and it has the focus.
    wizard.wait_focus("CancelButton")
    controls = wizard.controls()
    h.check_equal({n: (wizard.control(n, controls)["text"], wizard.control(n, controls)["enabled"])
                   for n in ("ActionButton", "NextButton", "BackButton", "CancelButton")},
                  {"ActionButton": (action.split()[0], False), "NextButton": ("&Suivant", False),
                   "BackButton": ("&Précédent", False), "CancelButton": ("Fermer", True)},
                  "bottom buttons after the run")
    lines = r.progress_lines(wizard)
    return wizard, lines[lines.index("*** Début des opérations "):]


def test_install_reinstall_and_remove_on_running_jaws():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024")
    sim = r.Sim()
    # The user has an older Notepad.jss of their own, and no Default.Jss nor ConfigNames.Ini.
    with open(sim.user_file("Notepad.jss"), "wb") as f:
        f.write(OLD_SCRIPT)
    shared_default = sim.read_shared("Default.Jss")
    shared_names = r.lines_of(sim.read_shared("ConfigNames.Ini"))

    # (a) « Installer les fichiers après la sauvegarde des anciens scrips » into the running
    # JAWS 2024, French.
    wizard, lines = run_from_start(setup, sim, r.ACTION_INSTALL_AFTER_BACKUP, "a")
    h.check_equal(lines, INSTALL_LINES, "progress of the installation")
    for name in ("Notepad.jss", "Notepad.jsm", "Notepad.velumerge.jss"):
        h.check_equal(sim.read_user(name), sample(name), f"installed {name}")
    h.check(not os.path.exists(sim.user_file("Notepad.jkm")), "the optional file was installed")
    h.check(not os.path.exists(sim.user_file("NotepadDev.jss")), "the protected file was installed")
    bak = sim.user_file(os.path.join("Bak", "Notepad"))
    # Default.Jss and ConfigNames.Ini came from the shared settings: nothing of theirs to save.
    h.check_equal(sorted(os.listdir(bak)), ["Notepad.jss"], "files saved under Bak\\Notepad")
    h.check_equal(sim.read_user(os.path.join("Bak", "Notepad", "Notepad.jss")), OLD_SCRIPT,
                  "the user's Notepad.jss saved")
    merged = sim.read_user("Default.Jss")
    h.check_equal(tagged_lines(merged), TAGGED, "lines added to Default.Jss")
    h.check_equal([l for l in r.lines_of(merged) if not l.endswith(TAG)], r.lines_of(shared_default),
                  "Default.Jss apart from the added lines")
    h.check_equal(sim.compiler_runs(), [("OK", "Default.Jss"), ("OK", "Notepad.jss")], "compiler runs")
    h.check(sim.compiled_from("Default.jsb", "Default.Jss"), "Default.jsb is not the merged Default.Jss")
    h.check(sim.compiled_from("Notepad.jsb", "Notepad.jss"), "Notepad.jsb is not the package's script")
    names = r.lines_of(sim.read_user("ConfigNames.Ini"))
    header = shared_names.index("[ConfigNames]")
    h.check_equal(names, shared_names[:header + 1] + ["notepad=Notepad", "bloc-notes=Notepad"] +
                  [l for l in shared_names[header + 1:] if l != "notepad=Notepad"], "ConfigNames.Ini")
    loaded = sim.wait_jfw_ready(2)
    for name in ("Default.jsb", "Notepad.jsb"):
        h.check(f"loaded {r.windows_path(sim.user_file(name))}" in loaded,
                f"JAWS did not load {name} when it restarted: {loaded}")
    h.check_equal(r.finish(wizard), 0, "exit code after « Fermer »")

    # (b) The same again: Default.Jss as after (a), the user's copy still in Bak.
    wizard, lines = run_from_start(setup, sim, r.ACTION_INSTALL_AFTER_BACKUP, "b")
    h.check_equal(lines, INSTALL_LINES, "progress of the second installation")
    h.check_equal(sim.read_user("Default.Jss"), merged, "Default.Jss after the second installation")
    h.check_equal(sim.read_user(os.path.join("Bak", "Notepad", "Notepad.jss")), OLD_SCRIPT,
                  "the user's Notepad.jss in Bak after the second installation")
    h.check_equal(sim.read_user(os.path.join("Bak", "Notepad", "Default.Jss")), merged,
                  "Default.Jss saved before the second merge")
    sim.wait_jfw_ready(3)
    h.check_equal(r.finish(wizard), 0, "exit code after « Fermer »")

    # (c) « Retirer l'association du Default.JSS »: the shared original back, aliases gone,
    # Default.Jss compiled again; the installed files stay.
    wizard, lines = run_from_start(setup, sim, r.ACTION_REMOVE, "c")
    h.check_equal(lines, REMOVE_LINES, "progress of the removal")
    h.check_equal(r.lines_of(sim.read_user("Default.Jss")), r.lines_of(shared_default),
                  "Default.Jss after the removal")
    h.check_equal(r.lines_of(sim.read_user("ConfigNames.Ini")),
                  [l for l in shared_names if l != "notepad=Notepad"], "ConfigNames.Ini after the removal")
    h.check_equal(sim.compiler_runs()[-1], ("OK", "Default.Jss"), "last compiler run")
    h.check(sim.compiled_from("Default.jsb", "Default.Jss"), "Default.jsb is not the cleaned Default.Jss")
    h.check_equal(sim.read_user("Notepad.jss"), sample("Notepad.jss"), "Notepad.jss after the removal")
    sim.wait_jfw_ready(4)
    h.check_equal(r.finish(wizard), 0, "exit code after « Fermer »")
    h.check_equal((sim.read_shared("Default.Jss"), r.lines_of(sim.read_shared("ConfigNames.Ini"))),
                  (shared_default, shared_names), "the shared settings after the three runs")


def file_rows(wizard):
    """(file name, checked) of each row of the file list."""
    rows = h.inspector().listview(wizard.control("FileList")["hwnd"])["rows"]
    return [(row["texts"][0].split(",")[0], row["checked"]) for row in rows]


def enter_password(wizard, password):
    """Alt+F2, the password typed, Entrée. After a wrong password the wizard pauses and drops
    what is typed meanwhile: Alt+F2 is pressed again until the dialog opens, as a user would."""
    def dialog():
        h.activate(wizard.hwnd)
        h.key("alt+F2")
        try:
            return wizard.app.window("Protection des fichiers", timeout=3)
        except h.E2EFailure:
            return None
    box = h.wait_for(dialog, 30, "the password dialog")
    h.activate(box["hwnd"])
    h.type_text(password)
    h.key("Return")
    h.wait_for(lambda: not h.inspector().window(box["hwnd"])["exists"], 15,
               "the password dialog to close")


def test_protected_file_installs_only_after_the_password():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024")
    sim = r.Sim()
    listed = [("Notepad.jkm", False), ("Notepad.jsm", True), ("Notepad.jss", True),
              ("Notepad.velumerge.jss", True)]

    def unlock(wizard):
        h.check_equal(file_rows(wizard), listed, "files listed before the password")
        enter_password(wizard, "clé-2024")  # the case matters
        box = wizard.app.message_box()
        h.check_equal((box["title"], box["text"]), ("Erreur", "Le mot de passe est Incorrect !"),
                      "the box after a wrong password")
        r.close_box(box)
        h.check_equal(file_rows(wizard), listed, "files listed after a wrong password")
        enter_password(wizard, "Clé-2024")
        h.wait_for(lambda: ("NotepadDev.jss", True) in file_rows(wizard), 10,
                   "NotepadDev.jss listed and ticked", lambda: f"rows: {file_rows(wizard)}")
        h.screenshot("unlocked")

    wizard = r.start(setup, TITLE)
    r.walk_to_progress(wizard, action=r.ACTION_INSTALL, target=r.RUNNING_TARGET,
                       on_file_page=unlock, sensitive=True)
    box, _ = r.run_action(wizard, restart="Non")
    h.check_equal((box["title"], box["text"]), ("Info", r.SUCCESS_TEXT), "the final box")
    r.close_box(box)
    lines = r.progress_lines(wizard)
    for item in (["- Fichier NotepadDev.jss", " Installé avec succés !"],
                 ["- Script NotepadDev.jss", " Compilation effectuée avec succés !"],
                 ["", " Rechargement annulé par l'utilisateur !"]):
        h.check(any(lines[i:i + 2] == item for i in range(len(lines))),
                f"{item} not in the progress list: {lines}")
    h.check_equal(sim.read_user("NotepadDev.jss"), sample("NotepadDev.jss"), "NotepadDev.jss")
    h.check(sim.compiled_from("NotepadDev.jsb", "NotepadDev.jss"), "NotepadDev.jsb not compiled")
    # Without the backup, nothing is saved (there was nothing of the user's to replace either).
    h.check(not os.path.exists(sim.user_file("Bak")), "a Bak folder without the backup action")
    h.check_equal(len(sim.jfw_starts()), 1, "starts of JAWS after « Non »")
    h.check_equal(r.finish(wizard), 0, "exit code after « Fermer »")


def test_typed_aliases_are_declared():
    setup = h.build_setup(h.example_manifest())
    h.install_sim("--running", "2024")
    sim = r.Sim()

    def type_aliases(wizard):
        r.tab_to(wizard, "AliasField")
        h.check_equal(wizard.text("AliasField"), "notepad;bloc-notes", "the group's aliases")
        h.key("End", "shift+Home")
        h.type_text("bloc-notes ; éditeur;mon-bloc")
        h.wait_for(lambda: wizard.text("AliasField") == "bloc-notes ; éditeur;mon-bloc", 10,
                   "the typed aliases in the field", lambda: f"it holds {wizard.text('AliasField')!r}")

    wizard = r.start(setup, TITLE)
    r.walk_to_progress(wizard, action=r.ACTION_INSTALL, target=r.RUNNING_TARGET,
                       on_file_page=type_aliases, sensitive=True)
    box, _ = r.run_action(wizard, restart="Non")
    h.check_equal((box["title"], box["text"]), ("Info", r.SUCCESS_TEXT), "the final box")
    r.close_box(box)
    shared = r.lines_of(sim.read_shared("ConfigNames.Ini"))
    header = shared.index("[ConfigNames]")
    # The typed names replace the group's: "notepad" keeps its own line, "éditeur" (written in
    # Windows-1252) is declared for these scripts.
    h.check_equal(r.lines_of(sim.read_user("ConfigNames.Ini")),
                  shared[:header + 1] + ["bloc-notes=Notepad", "éditeur=Notepad", "mon-bloc=Notepad"] +
                  [l for l in shared[header + 1:] if l != "éditeur=Editeur"], "ConfigNames.Ini")
    h.check_equal(r.finish(wizard), 0, "exit code after « Fermer »")


COPY_MANIFEST = """[Package]
ApplicationName = Copie
ScriptName = Copie
ScriptVersion = 2.0
CreationDate = 2026-12-01 10:30:00

[Group]
Name = 2024
Aliases = copie

[File]
Source = Copie.jss
Group = 2024
Flags = Compile

[File]
Source = lisezmoi.txt
Destination = %JawsScriptPath%\\doc
Group = 2024

[File]
Source = Copie.ini
Destination = %User%\\Copie
Group = 2024

[File]
Source = Modèle.txt
Destination = %AllUsersAppData%\\Copie
Group = 2024

[File]
Source = Optionnel.txt
Group = 2024
Flags = Optional
"""
COPY_FILES = {
    "Copie.jss": "; Scripts de l'application Copie\nScript A ()\nEndScript\n",
    "lisezmoi.txt": "Lisez-moi de Copie, écrit en Windows-1252.\n",
    "Copie.ini": "[Copie]\nVersion=2.0\n",
    "Modèle.txt": "Un modèle partagé.\n",
    "Optionnel.txt": "Pas copié sans qu'on le coche.\n",
}


def test_copy_into_the_folder_of_setup_writes_the_mirror_tree_only():
    manifest = r.write_pack(h.work_dir("copy-pack"), COPY_MANIFEST, COPY_FILES)
    setup = h.build_setup(manifest)
    h.install_sim("--running", "2024")
    sim = r.Sim()
    before = sim.snapshot()
    wizard = r.start(setup, "VeLu pour Copie")
    folder = os.path.dirname(wizard.app.exe)

    def on_files(w):
        # The copy goes to « Choix d'un dossier », whose field holds the folder Setup.exe was
        # started from.
        h.check_equal(w.text("FolderField"), r.windows_path(folder) + "\\", "the folder field")
    r.walk_to_progress(wizard, action=r.ACTION_COPY, on_file_page=on_files)
    h.check_equal(h.inspector().combo(wizard.control("VersionCombo")["hwnd"])["text"],
                  "Choix d'un dossier", "target of the copy")
    box, _ = r.run_action(wizard)
    h.check_equal((box["title"], box["text"]), ("Info", r.SUCCESS_TEXT), "the final box")
    r.close_box(box)
    lines = r.progress_lines(wizard)
    h.check_equal(lines[lines.index("*** Début des opérations "):], [
        "*** Début des opérations ", "",
        "* Copier les fichiers dans un dossier",
        # In the order of the list: by destination, then name.
        "- Fichier Modèle.txt", " Copié avec succés !",
        "- Fichier Copie.jss", " Copié avec succés !",
        "- Fichier lisezmoi.txt", " Copié avec succés !",
        "- Fichier Optionnel.txt", " Non sélectionné !",
        "- Fichier Copie.ini", " Copié avec succés !",
        "", "Toutes les opérations se sont terminées avec succés ! "], "progress of the copy")
    base = os.path.join(folder, "Copie Scripts 2.0Jaws 2024")
    user = pwd.getpwuid(os.getuid()).pw_name
    expected = {
        "Copie.jss": COPY_FILES["Copie.jss"],
        os.path.join("doc", "lisezmoi.txt"): COPY_FILES["lisezmoi.txt"],
        # %User% is the user's JAWS folder.
        os.path.join("Disque C", "users", user, "AppData", "Roaming", "Freedom Scientific", "JAWS",
                     "Copie", "Copie.ini"): COPY_FILES["Copie.ini"],
        os.path.join("Disque C", "ProgramData", "Copie", "Modèle.txt"): COPY_FILES["Modèle.txt"],
    }
    written = {}
    for root, _, names in os.walk(base):
        for name in names:
            with open(os.path.join(root, name), "rb") as f:
                written[os.path.relpath(os.path.join(root, name), base)] = f.read()
    h.check_equal(written, {k: v.replace("\n", "\r\n").encode("cp1252") for k, v in expected.items()},
                  "the copy tree")
    h.check_equal(sorted(os.listdir(folder)), ["Copie Scripts 2.0Jaws 2024", "Setup.exe"],
                  "the folder of Setup.exe")
    # Nothing of JAWS touched: no file written, compiled or loaded, nothing where the macros point.
    h.check_equal(sim.snapshot(), before, "the simulated JAWS after the copy")
    for place in (os.path.join(sim.user_root, "JAWS", "Copie"),
                  os.path.join(r.drive_c(), "ProgramData", "Copie")):
        h.check(not os.path.exists(place), f"{place} was written")
    h.check_equal(r.finish(wizard), 0, "exit code after « Fermer »")


if __name__ == "__main__":
    h.main(globals())
