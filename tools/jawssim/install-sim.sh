#!/usr/bin/env bash
# install-sim.sh PREFIX [--running VERSION] [--script-manager] [--versions "V ..."] [--bin DIR]
#
# Lays out simulated JAWS installations in the Wine prefix PREFIX (created when missing), with our
# stand-ins for the JAWS programs, and brings the prefix to exactly this state, whatever was there:
#
#   version  program folder (Target)                              RunTime folder   languages
#   2024     C:\Program Files\Freedom Scientific\JAWS\2024\        RunTime JAWS\2024\  fra enu deu
#   2020     C:\Program Files\Freedom Scientific\JAWS\2020\        RunTime JAWS\2020\  fra enu deu
#   10.0     C:\Program Files\Freedom Scientific\JAWS\10.0\        RunTime JAWS\10.0\  fra enu
#   5.0      C:\Program Files\Freedom Scientific\JAWS\5.0\         (none)              fra
#   2099     C:\Program Files (x86)\Freedom Scientific\JAWS\2099\  decoy: its keys are written
#            only in the 32-bit registry view, so a correct discovery never finds it      fra
#
# - Registry (64-bit view, HKLM): SOFTWARE\Freedom Scientific\JAWS\<v> "Target" and
#   SOFTWARE\Freedom Scientific\RunTime JAWS\<v> "Target" (not for 5.0). The whole
#   "SOFTWARE\Freedom Scientific" key of both views is rewritten, so keys added by earlier tests go.
# - Program folders hold jfw.exe, scompile.exe and JScript.exe; RunTime folders hold JfwKill.Exe.
# - Settings of 6 and later: the shared folder C:\ProgramData\Freedom Scientific\JAWS\<v>\Settings\<lang>\
#   holds Default.Jss, ConfigNames.Ini and the shared includes hjconst.jsh, hjglobal.jsh and
#   common.jsm (from data/); the user folder
#   %APPDATA%\Freedom Scientific\JAWS\<v>\Settings\<lang>\ exists but is empty, so the first edit
#   takes the shared copy. 5.0 keeps the same files in <program folder>\SETTINGS\fra\.
#   Every settings folder of the simulated versions is emptied and refilled on each call, and the
#   logs of the stand-ins (jfw-loaded.log, jfwkill.log, scompile-runs.log, JScript.log) are removed.
# - Processes: every running stand-in of the simulated folders is ended first. Then
#   --running VERSION starts jfw.exe of VERSION and --script-manager starts JScript.exe of 2024;
#   the call returns once they have started (jfw-loaded.log holds "ready 1", JScript.log a line).
#   Without these options no stand-in runs afterwards.
# --versions "2024 2020": only these of the versions below are installed (registered); the
#   others are left out of the registry, as on a computer that never had them.
# --bin DIR: where the built stand-ins are (default $VELU_BUILD_DIR/tools/jawssim, else
#   build/win-x64/tools/jawssim of the source tree).
#
# Prints nothing on success; on failure a message on stderr and exit status 1.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "install-sim.sh: $*" >&2; exit 1; }

[ $# -ge 1 ] || fail "usage: install-sim.sh PREFIX [--running VERSION] [--script-manager] [--versions LIST] [--bin DIR]"
prefix=$1; shift
running=""
script_manager=0
only=""
if [ -n "${VELU_BUILD_DIR:-}" ]; then bin="$VELU_BUILD_DIR/tools/jawssim"; else bin="$here/../../build/win-x64/tools/jawssim"; fi
while [ $# -gt 0 ]; do
  case "$1" in
    --running) [ $# -ge 2 ] || fail "--running needs a version"; running=$2; shift 2 ;;
    --script-manager) script_manager=1; shift ;;
    --versions) [ $# -ge 2 ] || fail "--versions needs a list"; only=$2; shift 2 ;;
    --bin) [ $# -ge 2 ] || fail "--bin needs a folder"; bin=$2; shift 2 ;;
    *) fail "unknown option $1" ;;
  esac
done
for exe in scompile.exe jfw.exe JfwKill.Exe JScript.exe jawssim_ps.exe; do
  [ -f "$bin/$exe" ] || fail "$bin/$exe missing (build the jawssim target)"
done
data="$here/data"

versions="2024 2020 10.0 5.0 2099"
if [ -n "$only" ]; then
  for v in $only; do
    case " $versions " in *" $v "*) ;; *) fail "--versions: $v is not a simulated version ($versions)" ;; esac
  done
  versions=$only
fi
languages_of() {
  case "$1" in
    2024|2020) echo "fra enu deu" ;;
    10.0) echo "fra enu" ;;
    *) echo "fra" ;;
  esac
}
program_files_of() { if [ "$1" = 2099 ]; then echo "Program Files (x86)"; else echo "Program Files"; fi; }
major_of() { echo "${1%%.*}"; }

mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf8'; then
  localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 >/dev/null 2>&1 || true
fi
export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
if [ -f "$prefix/.velu-display" ]; then DISPLAY=$(cat "$prefix/.velu-display"); export DISPLAY; fi
WINE64=/usr/lib/wine/wine64

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine_log="$work/wine.log"
# Wine's console tools want their input closed and their output in a file.
wine_quiet() { "$WINE64" "$@" </dev/null >>"$wine_log" 2>&1; }
wine_or_fail() { wine_quiet "$@" || { cat "$wine_log" >&2; fail "wine $* failed"; }; }

if [ ! -f "$prefix/system.reg" ]; then
  wine_or_fail wineboot -i
fi
drive_c="$prefix/drive_c"
user=$(id -un)
appdata="$drive_c/users/$user/AppData/Roaming"
if [ ! -d "$drive_c/users/$user" ]; then
  "$WINE64" cmd /c echo %APPDATA% </dev/null >"$work/appdata" 2>/dev/null || true
  win=$(tr -d '\r' <"$work/appdata" | head -n1)
  appdata="$drive_c/${win#C:\\}"; appdata=${appdata//\\//}
fi
programdata="$drive_c/ProgramData"

# jfw.exe, JScript.exe and scompile.exe of the simulated folders (a hung compiler included).
stand_in_pids() {
  "$WINE64" "$bin/jawssim_ps.exe" </dev/null 2>/dev/null | tr -d '\r' |
    grep -iE $'\t[A-Z]:\\\\Program Files( \\(x86\\))?\\\\Freedom Scientific\\\\(JAWS|RunTime JAWS)\\\\[^\\\\]+\\\\(jfw|jscript|scompile)\\.exe$' |
    cut -f1 || true
}

# 1. No stand-in may run while its files are replaced.
pids=$(stand_in_pids)
if [ -n "$pids" ]; then
  args=()
  for p in $pids; do args+=(/pid "$p"); done
  wine_quiet taskkill /f "${args[@]}" || true
  deadline=$((SECONDS + 30))
  while [ -n "$(stand_in_pids)" ]; do
    [ $SECONDS -lt $deadline ] || fail "stand-ins still running: $(stand_in_pids | tr '\n' ' ')"
    sleep 0.2
  done
fi

# 2. Folders and files.
copy_if_changed() { cmp -s "$1" "$2" 2>/dev/null || cp "$1" "$2"; }
fill_language() {
  mkdir -p "$1"
  cp "$data/Default.Jss" "$data/hjconst.jsh" "$data/hjglobal.jsh" "$data/common.jsm" "$data/ConfigNames.Ini" "$1/"
}
for v in $versions; do
  pf="$drive_c/$(program_files_of "$v")/Freedom Scientific"
  program="$pf/JAWS/$v"
  mkdir -p "$program"
  for exe in jfw.exe scompile.exe JScript.exe; do copy_if_changed "$bin/$exe" "$program/$exe"; done
  rm -f "$program/jfw-loaded.log" "$program/scompile-runs.log" "$program/JScript.log"
  if [ "$(major_of "$v")" -ge 6 ]; then
    runtime="$pf/RunTime JAWS/$v"
    mkdir -p "$runtime"
    copy_if_changed "$bin/JfwKill.Exe" "$runtime/JfwKill.Exe"
    rm -f "$runtime/jfwkill.log"
    user_settings="$appdata/Freedom Scientific/JAWS/$v/Settings"
    shared_settings="$programdata/Freedom Scientific/JAWS/$v/Settings"
    rm -rf "$user_settings" "$shared_settings"
    for lang in $(languages_of "$v"); do
      mkdir -p "$user_settings/$lang"
      fill_language "$shared_settings/$lang"
    done
  else
    rm -rf "$program/SETTINGS"
    for lang in $(languages_of "$v"); do fill_language "$program/SETTINGS/$lang"; done
  fi
done

# 3. Registry: both views rewritten from scratch.
reg_file() {  # reg_file VIEW -> the .reg text of the versions shown in that view
  printf 'Windows Registry Editor Version 5.00\r\n'
  for v in $versions; do
    if [ "$1" = 32 ] && [ "$v" != 2099 ]; then continue; fi
    if [ "$1" = 64 ] && [ "$v" = 2099 ]; then continue; fi
    root="C:\\\\$(program_files_of "$v")\\\\Freedom Scientific"
    printf '\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Freedom Scientific\\JAWS\\%s]\r\n"Target"="%s\\\\JAWS\\\\%s\\\\"\r\n' "$v" "$root" "$v"
    if [ "$(major_of "$v")" -ge 6 ]; then
      printf '\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Freedom Scientific\\RunTime JAWS\\%s]\r\n"Target"="%s\\\\RunTime JAWS\\\\%s\\\\"\r\n' "$v" "$root" "$v"
    fi
  done
}
mkdir -p "$drive_c/windows/temp"
for view in 64 32; do
  reg_file $view >"$drive_c/windows/temp/jawssim-$view.reg"
  wine_quiet reg delete 'HKLM\SOFTWARE\Freedom Scientific' /f /reg:$view || true
  wine_or_fail reg import "C:\\windows\\temp\\jawssim-$view.reg" /reg:$view
  rm -f "$drive_c/windows/temp/jawssim-$view.reg"
done

# 4. Requested processes, started detached; their logs say when they are up.
start_detached() {  # start_detached WINDOWS-PATH
  # No shell of ours may keep the caller's output open (CTest waits for it to close).
  (cd / && exec setsid "$WINE64" "$1") </dev/null >/dev/null 2>&1 &
}
wait_for_line() {  # wait_for_line FILE REGEX
  local deadline=$((SECONDS + 60))
  until [ -f "$1" ] && grep -qE "$2" "$1"; do
    [ $SECONDS -lt $deadline ] || fail "no line /$2/ in $1 after 60 s"
    sleep 0.1
  done
}
if [ -n "$running" ]; then
  case " $versions " in *" $running "*) ;; *) fail "--running $running: not a simulated version ($versions)" ;; esac
  start_detached "C:\\$(program_files_of "$running")\\Freedom Scientific\\JAWS\\$running\\jfw.exe"
  wait_for_line "$drive_c/$(program_files_of "$running")/Freedom Scientific/JAWS/$running/jfw-loaded.log" '^ready 1'
fi
if [ $script_manager = 1 ]; then
  start_detached 'C:\Program Files\Freedom Scientific\JAWS\2024\JScript.exe'
  wait_for_line "$drive_c/Program Files/Freedom Scientific/JAWS/2024/JScript.log" '^started pid'
fi
