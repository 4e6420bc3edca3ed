#!/usr/bin/env bash
# install-sim.sh lays out the simulated versions in both registry views and on disk, prints
# nothing, and brings a prefix that earlier tests changed back to the same state.
. "$(dirname "$0")/lib.sh"

reg_target() {  # reg_target VIEW KEY -> the Target value, or nothing when the key is absent
  "$W" reg query "HKLM\\SOFTWARE\\Freedom Scientific\\$2" /v Target /reg:"$1" </dev/null 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *Target *REG_SZ *//p'
}
subkeys() {  # subkeys VIEW KEY -> the names of the subkeys, sorted, on one line
  "$W" reg query "HKLM\\SOFTWARE\\Freedom Scientific\\$2" /reg:"$1" </dev/null 2>/dev/null | tr -d '\r' |
    sed -n 's/^HKEY_LOCAL_MACHINE\\SOFTWARE\\Freedom Scientific\\[^\\]*\\//p' | sort | tr '\n' ' '
}

# Dirty the prefix the way other tests do: a user copy, a stray version key, a running JAWS.
sim --running 2020 >"$scratch/out0" 2>&1 || fail "install-sim --running 2020 failed: $(cat "$scratch/out0")"
cp "$sim_dir/data/Default.Jss" "$appdata/2024/Settings/fra/Default.Jss"
touch "$programdata/2024/Settings/fra/Stray.jss"
"$W" reg add 'HKLM\SOFTWARE\Freedom Scientific\JAWS\2030' /v Target /t REG_SZ /d 'C:\x\' /reg:64 /f </dev/null >/dev/null 2>&1

sim >"$scratch/out" 2>&1 || fail "install-sim failed"
check "install-sim prints nothing on success (got: $(head -c 300 "$scratch/out"))" test ! -s "$scratch/out"

# Registry, 64-bit view: the four versions, RunTime for 6 and later only; the decoy only in 32-bit.
check "JAWS subkeys in the 64-bit view: $(subkeys 64 JAWS)" test "$(subkeys 64 JAWS)" = "10.0 2020 2024 5.0 "
check "RunTime JAWS subkeys in the 64-bit view: $(subkeys 64 'RunTime JAWS')" \
  test "$(subkeys 64 'RunTime JAWS')" = "10.0 2020 2024 "
for v in 2024 2020 10.0 5.0; do
  got=$(reg_target 64 "JAWS\\$v")
  check "Target of JAWS\\$v: '$got'" test "$got" = "$fs_win\\JAWS\\$v\\"
done
for v in 2024 2020 10.0; do
  got=$(reg_target 64 "RunTime JAWS\\$v")
  check "Target of RunTime JAWS\\$v: '$got'" test "$got" = "$fs_win\\RunTime JAWS\\$v\\"
done
check "the decoy is absent from the 64-bit view" test -z "$(reg_target 64 'JAWS\2099')"
check "the decoy is in the 32-bit view" \
  test "$(reg_target 32 'JAWS\2099')" = 'C:\Program Files (x86)\Freedom Scientific\JAWS\2099\'
check "the 32-bit view holds only the decoy: $(subkeys 32 JAWS)" test "$(subkeys 32 JAWS)" = "2099 "

# Files: stand-ins per version, shared settings filled with the data files byte for byte, user
# settings present and empty, 5.0 under its program folder.
same() { cmp -s "$1" "$2"; }
for v in 2024 2020 10.0 5.0; do
  for exe in jfw.exe scompile.exe JScript.exe; do
    check "$v: $exe" same "$bin/$exe" "$fs/JAWS/$v/$exe"
  done
done
for v in 2024 2020 10.0; do check "$v: RunTime JfwKill.Exe" same "$bin/JfwKill.Exe" "$fs/RunTime JAWS/$v/JfwKill.Exe"; done
check "5.0 has no RunTime folder" test ! -e "$fs/RunTime JAWS/5.0"
langs() { (cd "$1" && ls -d -- */ 2>/dev/null | tr -d / | sort | tr '\n' ' '); }
for v in 2024 2020 10.0; do
  case $v in 10.0) want="enu fra " ;; *) want="deu enu fra " ;; esac
  check "$v shared languages: $(langs "$programdata/$v/Settings")" test "$(langs "$programdata/$v/Settings")" = "$want"
  check "$v user languages: $(langs "$appdata/$v/Settings")" test "$(langs "$appdata/$v/Settings")" = "$want"
  for lang in $want; do
    for f in Default.Jss ConfigNames.Ini hjconst.jsh hjglobal.jsh common.jsm; do
      check "$v shared $lang/$f" same "$sim_dir/data/$f" "$programdata/$v/Settings/$lang/$f"
    done
    check "$v user $lang is empty" test -z "$(ls -A "$appdata/$v/Settings/$lang")"
  done
done
check "the stray shared file is gone" test ! -e "$programdata/2024/Settings/fra/Stray.jss"
check "5.0 languages: $(langs "$fs/JAWS/5.0/SETTINGS")" test "$(langs "$fs/JAWS/5.0/SETTINGS")" = "fra "
for f in Default.Jss ConfigNames.Ini hjconst.jsh hjglobal.jsh common.jsm; do
  check "5.0 SETTINGS/fra/$f" same "$sim_dir/data/$f" "$fs/JAWS/5.0/SETTINGS/fra/$f"
done
check "no settings of 5.0 outside its program folder" test ! -e "$programdata/5.0" -a ! -e "$appdata/5.0"
check "the decoy is laid out, so only the registry view hides it" test -f "$programdata/2099/Settings/fra/Default.Jss"

# The data files keep the form of real JAWS files: Windows-1252 (an accent as one byte), CR LF.
for f in Default.Jss ConfigNames.Ini hjconst.jsh hjglobal.jsh common.jsm; do
  check "$f: every line ends in CR LF" test "$(grep -c $'\r$' "$sim_dir/data/$f")" = "$(grep -c '' "$sim_dir/data/$f")"
  check "$f: Windows-1252 accents" grep -q $'\xe9' "$sim_dir/data/$f"
done

# The JAWS that ran before the call was ended.
check "no stand-in runs after a call without --running" not_running "$fs_win\\JAWS\\2020\\jfw.exe"

finish
