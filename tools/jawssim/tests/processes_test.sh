#!/usr/bin/env bash
# The running stand-ins: jfw.exe logs the compiled scripts it "loaded" at each start, JfwKill.Exe
# ends the jfw.exe of its own version only, a restart through Jfw.Exe sees newly compiled
# scripts, JScript.exe stays running, and install-sim.sh starts and stops them on request.
. "$(dirname "$0")/lib.sh"
trap 'sim >/dev/null 2>&1 || true' EXIT  # leaves no stand-in running

jfw() { echo "$fs_win\\JAWS\\$1\\jfw.exe"; }
jscript="$fs_win\\JAWS\\2024\\JScript.exe"
loaded_log() { echo "$fs/JAWS/$1/jfw-loaded.log"; }
# loaded_in VERSION RUN: the "loaded" paths of that start, one per line.
loaded_in() {
  tr -d '\r' <"$(loaded_log "$1")" | awk -v run="$2" '
    $1 == "start" { inside = ($2 == run) } $1 == "ready" { inside = 0 }
    inside && $1 == "loaded" { sub(/^loaded /, ""); print }'
}
compile() {  # compile VERSION UNIX-PATH
  in_wine "$scratch/out" "$(dirname "$2")" "$fs_win\\JAWS\\$1\\scompile.exe" "$(win_path "$2")"
}
kill_jaws() {  # kill_jaws VERSION: runs JfwKill.Exe from its own folder; its status returned
  in_wine "$scratch/kill.out" "$fs/RunTime JAWS/$1" "$fs_win\\RunTime JAWS\\$1\\JfwKill.Exe"
}

# Started by install-sim.sh: JAWS 2024 and the script manager, both really running.
sim --running 2024 --script-manager >"$scratch/sim.out" 2>&1 || fail "install-sim: $(cat "$scratch/sim.out")"
check "install-sim --running prints nothing" test ! -s "$scratch/sim.out"
check "jfw.exe of 2024 runs from its program folder" running "$(jfw 2024)"
check "JScript.exe runs" running "$jscript"
check "jfw.exe logged its first start" has_line "$(loaded_log 2024)" '^start 1 pid [0-9]+ version 2024 '
check "no script compiled yet, none loaded" test -z "$(loaded_in 2024 1)"

# Compile one user and one shared script of 2024, and one script of 2020 that 2024 must not load.
user_fra="$appdata/2024/Settings/fra"
shared_enu="$programdata/2024/Settings/enu"
printf 'Script Essai ()\r\nEndScript\r\n' >"$user_fra/Essai.jss"
check "compile a user script" compile 2024 "$user_fra/Essai.jss"
check "compile the shared Default.Jss" compile 2024 "$shared_enu/Default.Jss"
check "compile a script of 2020" compile 2020 "$programdata/2020/Settings/fra/Default.Jss"

# JfwKill.Exe of another version leaves 2024 alone.
status=0; kill_jaws 2020 || status=$?
check "JfwKill.Exe of 2020 with only 2024 running: exit $status" test $status -eq 0
check "JAWS 2024 still runs after JfwKill.Exe of 2020" running "$(jfw 2024)"
check "JfwKill.Exe of 2020 logged that none of its version ran" \
  has_line "$fs/RunTime JAWS/2020/jfwkill.log" 'no jfw.exe running in .*\\JAWS\\2020\\'

# The restart of the installer: JfwKill.Exe, then Jfw.Exe (so spelled) without arguments.
status=0; kill_jaws 2024 || status=$?
check "JfwKill.Exe of 2024: exit $status" test $status -eq 0
check "jfw.exe of 2024 has ended" wait_until 30 not_running "$(jfw 2024)"
check "JfwKill.Exe logged the ended process" has_line "$fs/RunTime JAWS/2024/jfwkill.log" '^.* ended pid [0-9]+ in '
check "the script manager is not JAWS: still running" running "$jscript"
start_detached "$fs_win\\JAWS\\2024\\Jfw.Exe"
check "the restarted JAWS logged its second start" wait_until 60 has_line "$(loaded_log 2024)" '^ready 2'
check "jfw.exe of 2024 runs again" running "$(jfw 2024)"
loaded=$(loaded_in 2024 2)
check "the restart loaded the user script: $loaded" grep -qixF "$(win_path "$user_fra/Essai.jsb")" <<<"$loaded"
check "the restart loaded the shared default script: $loaded" \
  grep -qixF "$(win_path "$shared_enu/Default.jsb")" <<<"$loaded"
check "the restart loaded nothing of 2020: $loaded" test -z "$(grep -i '2020' <<<"$loaded")"

# A JAWS before 6 loads from its program folder's SETTINGS; JfwKill.Exe of 2024 leaves it running.
check "compile the default script of 5.0" compile 5.0 "$fs/JAWS/5.0/SETTINGS/fra/Default.Jss"
start_detached "$(jfw 5.0)"
check "jfw.exe of 5.0 logged its start" wait_until 60 has_line "$(loaded_log 5.0)" '^ready 1'
check "5.0 loaded its SETTINGS\\fra\\Default.jsb: $(loaded_in 5.0 1)" \
  test "$(loaded_in 5.0 1)" = "$fs_win\\JAWS\\5.0\\SETTINGS\\fra\\Default.jsb"
kill_jaws 2024 || fail "second JfwKill.Exe of 2024"
check "jfw.exe of 2024 ended again" wait_until 30 not_running "$(jfw 2024)"
check "jfw.exe of 5.0 was left running" running "$(jfw 5.0)"

# install-sim.sh without options stops every stand-in.
sim >"$scratch/sim.out" 2>&1 || fail "install-sim: $(cat "$scratch/sim.out")"
check "install-sim stopped jfw.exe of 5.0" not_running "$(jfw 5.0)"
check "install-sim stopped JScript.exe" not_running "$jscript"

finish
