/*
 * Gathers the rows to compile, orders them, then runs the selected installation's scompile.exe on
 * each in turn. CompileScripts keeps only rows of the selected group. A row contributes its own
 * script when it is marked for compiling and this is not a removal run. Otherwise, a row tied to
 * the default script contributes an entry redirected to Default.Jss in the destination folder.
 * Each row so tied adds its own entry. After a stable sort by compileOrder, each entry is logged
 * and either left out, reported unreachable, or handed to CompileScript, and any unreachable or
 * failed entry makes the overall result false.
 */
#include "jaws/compile.h"

#include <algorithm>

#include "core/text.h"

namespace velu::jaws {
namespace {

constexpr const char* kDefaultScriptName = "Default.Jss";

}  // namespace

bool CompileScript(const std::string& path, const JawsInstallation& selected, JawsEnvironment& env,
                   std::uint32_t timeoutMs) {
  // installPath ends with a separator, so this yields the program folder's compiler.
  const std::string compiler = selected.installPath + "scompile.exe";
  env.log.AddLogLine("* Script to compile ");
  env.log.AddLogLine(" - JCompil = " + compiler);
  if (!ProgramExists(env.files, compiler)) {
    env.log.AddLogLine("! Error, file not found");
    return false;
  }
  env.log.AddLogLine(" - File = " + path);
  // The quotes keep a path with spaces as one argument; the compiler runs in the script's own
  // folder.
  const std::unique_ptr<platform::Process> process = env.processes.Start(
      compiler, "\"" + path + "\"", std::string(text::FolderPart(path)), true);
  // Logs id 0 when the process could not be started.
  env.log.AddLogLine(" Id scompile.exe = " + text::Dec(process ? process->Id() : 0));
  if (!process) return false;
  // A compiler that does not end in time is left running.
  if (process->Wait(timeoutMs) != platform::WaitResult::Ended) return false;
  const std::uint32_t code = process->ExitCode();
  if (code == 0) return true;
  env.log.AddLogLine(" ExitCode = " + text::Dec(code));
  return false;
}

bool CompileScripts(const CompileRequest& request, JawsEnvironment& env, std::uint32_t timeoutMs) {
  env.log.AddLogLine("* Search file to compile");
  std::vector<CompileRow> work;
  for (const CompileRow& row : request.rows) {
    if (row.group != request.selectedGroup) continue;
    // In a removal run a compile row falls through to the default-script branch, so only
    // Default.Jss entries remain.
    if (row.compile && !request.removing) {
      work.push_back(row);
    } else if (row.associateDefaultJss) {
      // The Default.Jss the merge edited, wherever the merge file itself lies.
      work.push_back(row);
      work.back().name = kDefaultScriptName;
      work.back().path = request.selected.destinationFolder + kDefaultScriptName;
      // The refusal belonged to the row's own path, which the destination folder's Default.Jss
      // replaces.
      work.back().refusal.clear();
    }
  }
  // Nothing to compile counts as success, and no section heading is printed.
  if (work.empty()) return true;
  env.log.AddProgressLine("");
  env.log.AddProgressLine(env.log.texts(core::Text::ProgressCompileSection));
  // Stable, so equal orders keep display order: orders 2, 1, 1 run as the two 1s in display order,
  // then 2.
  std::stable_sort(work.begin(), work.end(), [](const CompileRow& a, const CompileRow& b) {
    return a.compileOrder < b.compileOrder;
  });
  bool ok = true;
  for (const CompileRow& row : work) {
    env.log.AddProgressLine(env.log.texts(core::Text::ProgressScriptItem, row.name));
    // Left-out rows are not failures and leave `ok` unchanged.
    if (!row.checked || row.compileRefused || row.associationRefused) {
      env.log.AddProgressLine(env.log.texts(core::Text::ProgressCompileLeftOut));
      continue;
    }
    if (!row.refusal.empty()) {
      // Refused by the destination checks: never looked at, never compiled.
      env.log.AddLogLine("! Refused " + row.refusal);
      env.log.AddProgressLine(env.log.texts(core::Text::ProgressCompileFileUnreachable));
      ok = false;
      continue;
    }
    const std::string& path = row.path;
    // A folder or a missing path both count as unreachable.
    if (env.files.Query(path).kind != platform::PathKind::File) {
      env.log.AddProgressLine(env.log.texts(core::Text::ProgressCompileFileUnreachable));
      ok = false;
      continue;
    }
    if (CompileScript(path, request.selected, env, timeoutMs)) {
      env.log.AddProgressLine(env.log.texts(core::Text::ProgressCompiled));
    } else {
      env.log.AddProgressLine(env.log.texts(core::Text::ProgressCompileFailed));
      ok = false;
    }
  }
  return ok;
}

}  // namespace velu::jaws
