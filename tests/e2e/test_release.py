#!/usr/bin/env python3
"""The release archive as an author gets it: made by scripts/release.sh from this build folder
and the win-x86 one, checked against its SHA-256 and unpacked into a fresh folder with accents
in its path; there velupack.exe alone (no --stub) runs the README's Windows console commands as
written, through cmd.exe, and the Setup.exe it built opens its welcome page."""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

# Marks each README block whose commands this test runs as written.
README_MARK = "<!-- tests/e2e/test_release.py runs these commands as written -->"
PROGRAMS = {"VeLu.exe": 0x8664, "velupack.exe": 0x8664,
            "32-bit/VeLu.exe": 0x14C, "32-bit/velupack.exe": 0x14C}

_state = {}


def shared_dir(name):
    """A folder of this test file shared by its tests (work_dir is one test's), emptied at the
    first use of each run."""
    root = os.path.join(h.Settings.build_dir, "e2e-tmp", "test_release")
    if "root" not in _state:
        shutil.rmtree(root, ignore_errors=True)
        _state["root"] = root
    path = os.path.join(root, name)
    os.makedirs(path, exist_ok=True)
    return path


def build_dir():
    build = os.environ.get("VELU_BUILD_DIR")
    h.check(build, "VELU_BUILD_DIR must name the win-x64 build folder")
    return build


def release():
    """Runs scripts/release.sh once; returns the archive's path."""
    if "zip" not in _state:
        out = shared_dir("release")
        log = os.path.join(shared_dir("logs"), "release.log")
        with open(log, "wb") as f:
            code = subprocess.run(
                [os.path.join(h.SOURCE_DIR, "scripts", "release.sh"), "--out", out,
                 "--x64-build", build_dir()],
                stdin=subprocess.DEVNULL, stdout=f, stderr=subprocess.STDOUT,
                timeout=1500).returncode
        with open(log, encoding="utf-8", errors="replace") as f:
            h.check(code == 0, f"release.sh failed with {code}: {f.read()[-3000:]}")
        zips = [n for n in os.listdir(out) if n.endswith(".zip")]
        h.check_equal(len(zips), 1, f"archives in {out} ({zips})")
        _state["zip"] = os.path.join(out, zips[0])
    return _state["zip"]


def version_of(zip_path):
    match = re.fullmatch(r"velu-(\d+\.\d+\.\d+\.\d+)-windows\.zip", os.path.basename(zip_path))
    h.check(match, f"the archive's name {os.path.basename(zip_path)} does not carry the version")
    return match.group(1)


def unpacked():
    """The archive unpacked once into a fresh folder, as an author's browser and Explorer would
    leave it: Téléchargements\\velu-VERSION-windows."""
    if "folder" not in _state:
        zip_path = release()
        parent = shared_dir("Téléchargements")
        folder = os.path.join(parent, os.path.basename(zip_path)[:-4])
        h.check(not os.path.exists(folder), f"{folder} is not a fresh folder")
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(folder)
        _state["folder"] = folder
    return _state["folder"]


def readme():
    with open(os.path.join(h.SOURCE_DIR, "README.md"), encoding="utf-8") as f:
        return f.read()


def readme_commands():
    """The lines of the README's marked Windows blocks, in order."""
    text = readme()
    blocks = re.findall(re.escape(README_MARK) + r"\n```bat\n(.*?)```\n", text, re.S)
    h.check(len(blocks) >= 2, f"the README has {len(blocks)} marked blocks of Windows commands")
    lines = [line for block in blocks for line in block.splitlines()]
    h.check(all(line.strip() for line in lines), "an empty line in a marked block")
    return lines


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def in_console(line, cwd, env=None):
    """Runs one command line in cmd.exe, as typed at its prompt, in the folder `cwd`; returns
    its exit code and what it printed (UTF-8 when redirected)."""
    commands = shared_dir("commands")
    index = len(os.listdir(commands))
    script = os.path.join(commands, f"step-{index}.cmd")
    # A batch file is read in the console's code page (850 for French).
    with open(script, "w", encoding="cp850", newline="\r\n") as f:
        f.write("@echo off\n" + line + "\n")
    log = os.path.join(shared_dir("logs"), f"step-{index}.log")
    with open(log, "wb") as f:
        code = subprocess.run([h.WINE64, "cmd.exe", "/c", windows_path(script)], cwd=cwd,
                              env=env or h.ENV, stdin=subprocess.DEVNULL, stdout=f,
                              stderr=subprocess.STDOUT, timeout=300).returncode
    with open(log, "rb") as f:
        return code, f.read().decode("utf-8")


def fill_placeholders(path):
    """What the author does in Notepad after init: the values left in <...> filled in (init
    suggests ScriptName from the sample's main script)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    filled = re.sub(r"^ApplicationName = <.*>$", "ApplicationName = Bloc-notes", text, flags=re.M)
    filled = re.sub(r"^ScriptName = <.*>$", "ScriptName = Notepad", filled, flags=re.M)
    h.check(filled != text and not re.search(r"^\w+ = <", filled, re.M),
            f"not the two placeholders to fill in {path}:\n{text}")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(filled)


def pe_machine(data):
    offset = int.from_bytes(data[0x3C:0x40], "little")
    h.check(data[:2] == b"MZ" and data[offset:offset + 4] == b"PE\0\0", "not a PE image")
    return int.from_bytes(data[offset + 4:offset + 6], "little")


def test_the_archive_holds_both_pairs_the_readme_the_licence_and_the_sample():
    zip_path = release()
    name = os.path.basename(zip_path)
    version = version_of(zip_path)
    with open(zip_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(zip_path + ".sha256", encoding="ascii") as f:
        h.check_equal(f.read(), f"{digest}  {name}\n", "the SHA-256 file beside the archive")
    h.check(name in readme(), f"the README does not name the archive {name}")

    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        h.check_equal(archive.testzip(), None, "the first damaged entry")
        top = sorted({n.split("/")[0] for n in names})
        h.check_equal(top, ["32-bit", "LICENSE", "README.md", "VeLu.exe", "examples",
                            "velupack.exe"], "the archive's top level")
        for program, machine in PROGRAMS.items():
            h.check_equal(pe_machine(archive.read(program)), machine, f"the machine of {program}")
        for built, entry in (("src/VeLu.exe", "VeLu.exe"),
                             ("tools/velupack/velupack.exe", "velupack.exe")):
            with open(os.path.join(build_dir(), built), "rb") as f:
                h.check(archive.read(entry) == f.read(), f"{entry} is not this build's")
        sources = [n for n in names if n in ("README.md", "LICENSE") or n.startswith("examples/")]
        h.check("examples/notepad.ini" in sources, "no examples/notepad.ini")
        for entry in sources:
            with open(os.path.join(h.SOURCE_DIR, entry), "rb") as f:
                h.check(archive.read(entry) == f.read(), f"{entry} differs from the sources")

    code, out = in_console("velupack.exe --version", unpacked())
    h.check_equal((code, out), (0, f"velupack {version}\n"), "velupack.exe --version")


def test_the_readme_windows_commands_run_as_written_in_the_unpacked_folder():
    folder = unpacked()
    ran = []
    for line in readme_commands():
        words = line.split()
        if words[0] == "notepad":
            fill_placeholders(os.path.join(folder, words[1]))
            continue
        h.check_equal(words[0], "velupack.exe", f"a README command other than velupack: {line}")
        code, out = in_console(line, folder)
        h.check(code == 0, f"{line} ended with {code}: {out}")
        ran.append((words[1], out))
    commands = [command for command, _ in ran]
    for command in ("init", "build", "verify"):
        h.check(command in commands, f"the README runs no velupack.exe {command}")
    for command, out in ran:
        if command == "build":
            h.check(re.search(r"^Wrote \S+\.exe: 2 group\(s\), \d+ file\(s\)", out, re.M), out)
        elif command == "verify":
            h.check(re.search(r"^All \d+ file\(s\) match their sources\.$", out, re.M), out)
        elif command == "init":
            h.check(re.search(r"^Wrote \S+\.ini: 2 group\(s\), 8 file\(s\)\.$", out, re.M), out)
            h.check(re.search(r"^Fill in ApplicationName, then: velupack\.exe build \S+\.ini", out, re.M), out)
    h.check(os.path.isfile(os.path.join(folder, "Setup.exe")), "the README's build made no Setup.exe")


def test_velupack_on_the_path_takes_the_installer_beside_itself():
    # Started by name from the PATH in another folder: the stub is found beside velupack.exe,
    # never beside the command line's name.
    folder = unpacked()
    env = dict(h.ENV)
    env["WINEPATH"] = windows_path(folder)
    code, out = in_console("velupack.exe build notepad.ini -o ..\\Ailleurs.exe",
                           os.path.join(folder, "examples"), env)
    h.check(code == 0, f"velupack.exe from the PATH ended with {code}: {out}")
    with open(os.path.join(folder, "Ailleurs.exe"), "rb") as f, \
            open(os.path.join(folder, "VeLu.exe"), "rb") as stub:
        h.check(f.read().startswith(stub.read()), "Ailleurs.exe does not start with VeLu.exe")


def test_the_setup_built_from_the_archive_opens_its_welcome_page():
    setup = os.path.join(unpacked(), "Setup.exe")
    h.check(os.path.isfile(setup), "no Setup.exe from the README's commands")
    h.install_sim("--running", "2024")
    app = h.App(setup)
    window = app.window("VeLu pour Bloc-notes", timeout=60)
    wizard = h.Wizard(app, window["hwnd"])
    wizard.wait_focus("NextButton", timeout=30)
    h.check_equal(wizard.page(), "WelcomePage", "page shown")
    h.check(wizard.text("WelcomeText").startswith(
        "Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !"),
        f"welcome text: {wizard.text('WelcomeText')!r}")
    h.screenshot("welcome")
    h.activate(wizard.hwnd)
    h.key("alt+F4")
    h.check_equal(app.wait_exit(30), 0, "exit code after the close box")


if __name__ == "__main__":
    h.main(globals())
