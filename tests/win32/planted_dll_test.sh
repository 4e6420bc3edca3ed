#!/usr/bin/env bash
# planted_dll_test.sh VELU.exe VELUPACK.exe PLANTED.dll PROBE.exe CONTROL.exe WORKDIR OBJDUMP
# (run through wine-run.sh): a DLL dropped beside a downloaded Setup.exe under the name of a DLL
# the installer uses never runs inside it.
#
# PLANTED.dll leaves NAME.dll.loaded beside itself when a process loads it. It is copied under
# each name below next to the programs, and Wine's loader is told to prefer a DLL of those names
# from the program's folder over its own, as Windows does for every DLL outside its protected
# list. Then:
# 1. the control program, which imports winmm, winhttp and comctl32 and loads the others by a
#    plain LoadLibraryW, loads every planted copy (the test can see the fault), and the import
#    check refuses it;
# 2. a Setup.exe built by velupack, whose startup sound plays, loads none;
# 3. the backend probe (sound, a download from a local server, the window's DLLs, the
#    accessibility DLL) loads none.
set -euo pipefail
velu=$1
velupack=$2
planted=$3
probe=$4
control=$5
work=$6
objdump=$7

# The DLLs the installer loads at run time, and those their loading pulls in on Windows or Wine.
# Left out, for faults of Wine that Windows does not share:
# - version.dll: Wine's own user32 imports it (Windows' does not), so under the override every
#   program would take a planted version.dll at start, whatever it imports itself;
# - crypt32.dll, secur32.dll and bcrypt.dll (which crypt32 imports): Wine's winhttp delay-loads
#   the first two, and Wine resolves delay loads without the search restriction the program set
#   (Windows applies it).
names=(winmm winhttp comctl32 msftedit riched20 oleacc mmdevapi msacm32 usp10 uxtheme dwmapi)

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work"
mkdir -p "$work/control" "$work/downloads" "$work/pack" "$work/www"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; true' EXIT

# A crash ends the program at once instead of waiting in the debugger.
WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;$(IFS=,; echo "${names[*]}")=n,b"
export WINEDLLOVERRIDES
# A sound device that plays into nothing, so that the sounds really play.
printf 'pcm.!default { type null }\n' > "$work/null-sound.conf"
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$work/null-sound.conf"

plant() {
  for name in "${names[@]}"; do cp "$planted" "$1/$name.dll"; done
}
markers() {
  find "$1" -maxdepth 1 -name '*.loaded' -printf '%f\n' | sort | tr '\n' ' '
}
# A line of Wine's load trace: the DLL taken from the system folder.
loaded_from_system() {
  grep -q -F "system32\\\\$1\" at" "$2"
}

# --- 1. The control: the ordinary way loads every planted copy ------------------------------
cp "$control" "$work/control/control.exe"
plant "$work/control"
dlls=()
for name in "${names[@]}"; do dlls+=("$name.dll"); done
"$WINE64" "$work/control/control.exe" "${dlls[@]}" </dev/null >"$work/control.txt" 2>&1 ||
  { cat "$work/control.txt"; fail "the control program did not run"; }
expected=$(printf '%s.dll.loaded\n' "${names[@]}" | sort | tr '\n' ' ')
if [ "$(markers "$work/control")" != "$expected" ]; then
  cat "$work/control.txt"
  fail "the control program loaded only these planted copies: $(markers "$work/control")"
fi
if "$VELU_SOURCE_DIR/scripts/check-imports.sh" "$work/control/control.exe" "$objdump" \
     >"$work/check.txt" 2>&1; then
  fail "the import check accepts a program that imports winmm, winhttp and comctl32"
fi
for name in winmm winhttp comctl32; do
  grep -q "REFUSED $name.dll" "$work/check.txt" ||
    { cat "$work/check.txt"; fail "$name.dll not refused"; }
done
echo "control: every planted copy loaded by the ordinary way; the import check refuses it"

# --- 2. Setup.exe with a startup sound ---------------------------------------------------
python3 - "$work/pack/Hello.wav" <<'EOF'
import struct, sys
samples = 800  # 0.1 s, 8-bit mono at 8000 Hz
fmt = struct.pack('<IHHIIHH', 16, 1, 1, 8000, 8000, 1, 8)
body = b'WAVEfmt ' + fmt + b'data' + struct.pack('<I', samples) + bytes([128]) * samples
open(sys.argv[1], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
EOF
printf 'Script Bonjour ()\r\nEndScript\r\n' > "$work/pack/Piege.jss"
cat > "$work/pack.ini" <<'EOF'
[Package]
ApplicationName = Piège
ScriptName = Piege
[Group]
Name = 2024
[File]
Source = pack/Piege.jss
Destination = %JawsScriptPath%
Group = 2024
[File]
Source = pack/Hello.wav
Destination = %JawsScriptPath%
Group = StartupSound
EOF
cp "$velu" "$work/VeLu.exe"
(cd "$work" && "$WINE64" "$velupack" build pack.ini -o downloads/Setup.exe --stub VeLu.exe \
   </dev/null >"$work/velupack.txt" 2>&1) || { cat "$work/velupack.txt"; fail "velupack build"; }
plant "$work/downloads"

# Started from its folder, as a double click in the file manager does.
(cd "$work/downloads" && WINEDEBUG=+loaddll,+winmm exec "$WINE64" Setup.exe) </dev/null \
  >"$work/setup.txt" 2>&1 &
setup=$!
# It ends by itself while it has no window; with one, its main window shows after the sound.
ended=
for _ in $(seq 1 600); do
  if ! kill -0 "$setup" 2>/dev/null; then ended=yes; break; fi
  if xdotool search --name "^VeLu pour " >/dev/null 2>&1; then break; fi
  sleep 0.1
done
if [ -z "$ended" ]; then
  kill "$setup" 2>/dev/null || true
  echo "Setup.exe: still running after its start (ended by the test)"
fi
wait "$setup" 2>/dev/null || true
[ -z "$(markers "$work/downloads")" ] ||
  fail "Setup.exe ran the planted $(markers "$work/downloads")"
loaded_from_system oleacc.dll "$work/setup.txt" ||
  { tail -n 40 "$work/setup.txt"; fail "Setup.exe never loaded oleacc.dll (its log is named at start)"; }
loaded_from_system winmm.dll "$work/setup.txt" ||
  { tail -n 40 "$work/setup.txt"; fail "Setup.exe never reached its sound"; }
grep -q "proc_PlaySound ParentChunk ckid=RIFF fccType=WAVE" "$work/setup.txt" ||
  fail "Setup.exe did not play its startup sound"
echo "Setup.exe: startup sound played, winmm.dll and oleacc.dll from System32, no planted copy loaded"

# --- 3. The backend probe: sound, download, the window's DLLs ----------------------------
cp "$probe" "$work/downloads/probe.exe"
printf '[Info]\r\nNew Date = 01/02/2027 10:00\r\n' > "$work/www/VeLu-1.0.QRN"
. "$(dirname "$0")/http_server.sh"
start_http_server "$work/www"
(cd "$work/downloads" && WINEDEBUG=+loaddll exec "$WINE64" probe.exe \
   "http://127.0.0.1:$port/VeLu-1.0.QRN" VeLu-1.0.QRN) </dev/null >"$work/probe.txt" 2>&1 ||
  { cat "$work/probe.txt"; fail "the probe failed"; }
grep -v -e ':trace:' -e '^ALSA' "$work/probe.txt"
[ -z "$(markers "$work/downloads")" ] ||
  fail "the probe ran the planted $(markers "$work/downloads")"
grep -q "sound: device yes, played yes" "$work/probe.txt" || fail "the probe's sound did not play"
cmp -s "$work/www/VeLu-1.0.QRN" "$work/downloads/VeLu-1.0.QRN" || fail "the download did not arrive"
for name in winmm.dll winhttp.dll comctl32.dll msftedit.dll riched20.dll oleacc.dll; do
  loaded_from_system "$name" "$work/probe.txt" || fail "the probe did not load $name from System32"
done
echo "probe: sound played, download arrived, every DLL from System32, no planted copy loaded"
