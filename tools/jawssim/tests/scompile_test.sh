#!/usr/bin/env bash
# scompile.exe: compiles sound sources (the laid-out Default.Jss, real script files), rejects
# unbalanced blocks and missing includes with the line, finds includes in the shared folder of
# its own version, and obeys the "; jawssim: fail" and "; jawssim: hang" lines.
. "$(dirname "$0")/lib.sh"

sim >"$scratch/sim.out" 2>&1 || { cat "$scratch/sim.out"; exit 1; }

compiler() { echo "$fs_win\\JAWS\\$1\\scompile.exe"; }
# compile VERSION UNIX-PATH: runs that version's compiler the way the installer does (one quoted
# path, working folder = the script's folder); output in $scratch/out, status returned.
compile() { in_wine "$scratch/out" "$(dirname "$2")" "$(compiler "$1")" "$(win_path "$2")"; }
# put UNIX-PATH TEXT: writes a source with CR LF line ends ("\n" in TEXT ends a line).
put() { mkdir -p "$(dirname "$1")"; printf '%b' "$2" | sed 's/$/\r/' >"$1"; }
jsb_of() { echo "${1%.*}.jsb"; }

expect_ok() {  # expect_ok WHAT VERSION PATH
  rm -f "$(jsb_of "$3")"
  local status=0
  compile "$2" "$3" || status=$?
  check "$1: exit $status, output: $(head -c 400 "$scratch/out")" test $status -eq 0
  check "$1: $(basename "$(jsb_of "$3")") written" grep -qE '^source-fnv1a64 [0-9a-f]{16}' "$(jsb_of "$3")"
}
expect_error() {  # expect_error WHAT VERSION PATH LINE [TEXT]
  rm -f "$(jsb_of "$3")"
  local status=0
  compile "$2" "$3" || status=$?
  check "$1: exit $status, want 1" test $status -eq 1
  check "$1: line $4 named in: $(head -c 400 "$scratch/out")" grep -qF "$(basename "$3")($4):" "$scratch/out"
  if [ $# -ge 5 ]; then check "$1: '$5' in output" grep -qF -- "$5" "$scratch/out"; fi
  check "$1: no .jsb written" test ! -e "$(jsb_of "$3")"
}

# The laid-out default script compiles in its shared folder, for each version.
for v in 2024 2020 10.0; do
  expect_ok "shared Default.Jss of $v" "$v" "$programdata/$v/Settings/fra/Default.Jss"
done
expect_ok "Default.Jss of 5.0" 5.0 "$fs/JAWS/5.0/SETTINGS/fra/Default.Jss"
check "the .jsb holds the hash of its source" \
  grep -q "^source Default.Jss" "$programdata/2024/Settings/fra/Default.jsb"

# A user copy includes hjconst.jsh, which only the shared folder of the same language holds.
user_fra="$appdata/2024/Settings/fra"
cp "$programdata/2024/Settings/fra/Default.Jss" "$user_fra/Default.Jss"
expect_ok "user Default.Jss, include found in the shared folder" 2024 "$user_fra/Default.Jss"
# The same file in a folder that is no language folder of the version has no shared fallback.
other="$drive_c/jawssim-tests/xyz"
mkdir -p "$other" && cp "$user_fra/Default.Jss" "$other/Default.Jss"
include_line=$(grep -an '^Include "hjconst.jsh"' "$other/Default.Jss" | cut -d: -f1)
expect_error "include outside the language folders" 2024 "$other/Default.Jss" "$include_line" 'hjconst.jsh'
# The shared folder is that of the compiler's own version: 10.0 has no deu.
deu="$drive_c/jawssim-tests/deu"
put "$deu/UsesConst.jss" 'Include "hjconst.jsh"\nScript A ()\n\tSayInteger (WT_EDIT)\nEndScript'
expect_ok "deu include with the 2024 compiler" 2024 "$deu/UsesConst.jss"
expect_error "deu include with the 10.0 compiler" 10.0 "$deu/UsesConst.jss" 1 'hjconst.jsh'
# Before 6, the compiler looks in its program folder's SETTINGS.
fra="$drive_c/jawssim-tests/fra"
put "$fra/UsesConst.jss" 'Include "HJCONST.JSH"\nScript A ()\nEndScript'
expect_ok "fra include with the 5.0 compiler (any letter case)" 5.0 "$fra/UsesConst.jss"
put "$fra/Local.jss" 'Include "local.jsh"\nFunction F ()\nEndFunction'
put "$fra/local.jsh" 'Const X = 1'
expect_ok "include beside the script" 10.0 "$fra/Local.jss"

# Real script files (UTF-8 with BOM, mixed line ends, Messages blocks, ";/*" lines), their own
# headers stubbed beside them.
real="$drive_c/jawssim-tests/enu"
mkdir -p "$real"
for f in hjglobal.jsh common.jsm audacity.jsm msaaconst.jsh; do put "$real/$f" '; stub'; done
for f in audacity-2016.jss audacity-2018.jss; do
  cp "$VELU_SOURCE_DIR/../shared/testdata/jss/$f" "$real/$f"
  expect_ok "real script $f" 2024 "$real/$f"
done

# Structure errors: source, line to be named, text to be printed.
cases="$drive_c/jawssim-tests/fra/cases"
while IFS='|' read -r name line text source; do
  [ -n "$name" ] || continue
  put "$cases/$name.jss" "$source"
  if [ "$line" = ok ]; then
    expect_ok "$name" 2024 "$cases/$name.jss"
  else
    expect_error "$name" 2024 "$cases/$name.jss" "$line" "$text"
  fi
done <<'EOF'
missing_endscript|2|EndScript|Const A = 1\nScript Lire ()\n\tSayLine ()\n
missing_endfunction|1|EndFunction|Void Function F (int n)\n\tReturn\n
endscript_alone|3|EndScript sans Script|Script A ()\nEndScript\nEndScript\n
endfunction_alone|1|EndFunction sans Function|EndFunction\n
nested_script|3|ouvert dans Function F|Function F ()\n\tlet x = 1\nScript A ()\nEndScript\nEndFunction\n
endscript_closes_function|2|EndScript ferme Function F|Int Function F ()\nEndScript\n
missing_include|2|absent.jsh|; en-tête\nInclude "absent.jsh"\nScript A ()\nEndScript\n
include_without_name|1|Include|Include\nScript A ()\nEndScript\n
open_block_comment|2|*/|Script A ()\n/* jamais fermé\nEndScript\n
messages_unclosed|1|EndMessages|Messages\n@msgA\ntexte\n@@\n
script_in_messages|2|Messages|Messages\nScript A ()\nEndScript\nEndMessages\n
masked_keywords|ok||Script A () ; Script B ()\n\tSayString ("EndScript ; Function")\n\t/* EndScript\n\tFunction G () */\nEndScript\n
message_text_is_free|ok||Messages\n@msgA\nScript B () ; not code\nEndFunction "\n@@\n@msgB texte sur une ligne @@\nEndMessages\nScript A ()\nEndScript\n
two_line_header|ok||Void Function\n    F (int n)\n\tReturn\nEndFunction\n
tabs_and_case|ok||\tsCRIPT a ()\n\tendscript\nINT\tFUNCTION f ()\nENDFUNCTION\n
EOF

# Test hooks: forced failure, and a compiler that never ends (the installer's time-out case).
put "$cases/Fails.jss" 'Script A ()\n; jawssim: fail\nEndScript'
expect_error "; jawssim: fail" 2024 "$cases/Fails.jss" 2 'jawssim: fail'

put "$cases/Hangs.jss" 'Script A ()\n  ; jawssim: hang\nEndScript'
rm -f "$cases/Hangs.jsb"
runs_log="$fs/JAWS/2024/scompile-runs.log"
hang_win=$(win_path "$cases/Hangs.jss")
(cd "$cases" && exec "$W" "$(compiler 2024)" "$hang_win") </dev/null >"$scratch/hang.out" 2>&1 &
hang_job=$!
check "the hanging compiler reached its hang" wait_until 60 has_line "$runs_log" "HANG .*Hangs\\.jss"
check "the hanging compiler is still running" running "$fs_win\\JAWS\\2024\\scompile.exe"
hang_pid=$(processes | grep -iF "$fs_win\\JAWS\\2024\\scompile.exe" | cut -f1 | head -n1)
if [ -n "$hang_pid" ]; then "$W" taskkill /f /pid "$hang_pid" </dev/null >/dev/null 2>&1 || true; fi
wait "$hang_job" || true
check "the hung compiler is gone once ended" wait_until 30 not_running "$fs_win\\JAWS\\2024\\scompile.exe"
check "the hung compiler wrote no .jsb" test ! -e "$cases/Hangs.jsb"

# Usage errors.
status=0; in_wine "$scratch/out" "$drive_c" "$(compiler 2024)" || status=$?
check "no argument: exit $status, want 2" test $status -eq 2
status=0; in_wine "$scratch/out" "$drive_c" "$(compiler 2024)" 'C:\jawssim-tests\absent.jss' || status=$?
check "missing source: exit $status, want 1" test $status -eq 1

rm -rf "$drive_c/jawssim-tests"
finish
