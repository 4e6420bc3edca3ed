/*
 * Turns the session's choices into the jobs of the lower layers and runs the chosen action as a
 * chain of steps. Each step is a closure that returns true on success, and RunChain stops at the
 * first false, so a failed file step keeps the merge, compile, alias and JAWS steps from running.
 * Every package file path comes from ResolveFilePath, with the target installation's destination
 * folder given as the value of %jawsscriptpath%. Every action, None included, logs a start line
 * and ends with a success or error progress line.
 */
#include "operations/runner.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/macros.h"
#include "core/text.h"
#include "jaws/restart.h"
#include "operations/install.h"
#include "operations/path_checks.h"
#include "operations/selection.h"
#include "session/choices.h"

namespace velu::operations {
namespace {

using core::Text;
using session::Action;

// One link of a chain: `run` does the work and returns true on success, and `errorItem` is the
// text put in the outcome when it fails.
struct Step {
  std::function<bool()> run;
  std::string_view errorItem;
};

// Runs the steps in order up to the first failure; the failed step's error item, if any.
void RunChain(const std::vector<Step>& steps, session::Outcome& outcome) {
  // Steps after a failed one are not run, and nothing done by earlier steps is undone.
  for (const Step& step : steps) {
    if (!step.run()) {
      // Only the failing step is recorded, and the chain ends there, so one run adds at most one
      // item to failedSteps.
      outcome.failedSteps.emplace_back(step.errorItem);
      return;
    }
  }
}

// The merge layer gets the package's "Bak\" + script name + "\" folder under the destination, both
// JAWS bases, and a pointer to the session's list of backups written.
merge::BackupPlace BackupPlaceFor(session::Session& session, const std::string& destinationFolder) {
  return {BackupFolder(session.package, destinationFolder), session.bases.userJaws, session.bases.sharedJaws,
          &session.backupsWritten};
}

// The Default.Jss and ConfigNames.Ini backups go below the script name: when it cannot be a
// folder name, the step that needs it fails before anything is written.
bool BackupFolderRefused(session::Session& session) {
  const std::string& scriptName = session.package.info.scriptName;
  // The script name must be valid as a single folder name, because it becomes one folder level of
  // the backup path.
  const std::optional<std::string> problem = NameProblem(scriptName);
  if (problem) session.log.AddLogLine("! Refused backup folder name " + scriptName + " : " + *problem);
  return problem.has_value();
}

jaws::JawsEnvironment Environment(session::Session& session) {
  return {session.sys.files, session.sys.processes, session.log};
}

}  // namespace

// One row for each file choice that names a package entry, in any group. The group and the tick
// travel with the row, so the compile layer does the filtering.
std::vector<jaws::CompileRow> CompileRows(session::Session& session, const session::Choices& choices) {
  namespace ff = package::file_flags;
  const jaws::JawsInstallation target = session::TargetInstallation(session, choices);
  std::vector<jaws::CompileRow> rows;
  for (const session::FileChoice& row : choices.files) {
    const package::FileEntry* entry = EntryOf(session.package, row);
    // A choice whose index names no entry is skipped rather than failing the step.
    if (entry == nullptr) continue;
    jaws::CompileRow c;
    c.name = entry->name;
    ResolvedPath resolved =
        ResolveFilePath(entry->name, entry->destination, session.bases, target.destinationFolder);
    // On a refusal the path stays empty and the reason goes in `refusal`. An accepted path gets an
    // empty refusal from value_or.
    c.path = std::move(resolved.path);
    c.refusal = resolved.problem.value_or("");
    c.group = entry->group;
    c.compileOrder = entry->compileOrder;
    c.compile = entry->Has(ff::Compile);
    c.associateDefaultJss = entry->Has(ff::AssociateDefaultJss);
    c.compileRefused = row.compileRefused;
    c.associationRefused = row.associationRefused;
    c.checked = row.ticked;
    rows.push_back(std::move(c));
  }
  return rows;
}

merge::DefaultJssJob DefaultJssJobFor(session::Session& session, const session::Choices& choices) {
  const jaws::JawsInstallation target = session::TargetInstallation(session, choices);
  merge::DefaultJssJob job;
  job.defaultJssPath = target.destinationFolder + "Default.Jss";
  job.backup = BackupPlaceFor(session, target.destinationFolder);
  for (const session::FileChoice& row : choices.files) {
    const package::FileEntry* entry = EntryOf(session.package, row);
    // Unlike CompileRows, only entries of the chosen group flagged AssociateDefaultJss are kept.
    // Unticked ones stay in the job with their tick.
    if (entry == nullptr || entry->group != choices.group ||
        !entry->Has(package::file_flags::AssociateDefaultJss))
      continue;
    merge::MergeFileRow m;
    m.name = entry->name;
    ResolvedPath resolved =
        ResolveFilePath(entry->name, entry->destination, session.bases, target.destinationFolder);
    m.path = std::move(resolved.path);
    m.refusal = resolved.problem.value_or("");
    m.checked = row.ticked;
    m.associationRefused = row.associationRefused;
    job.mergeFiles.push_back(std::move(m));
  }
  return job;
}

merge::AliasJob AliasJobFor(session::Session& session, const session::Choices& choices) {
  const jaws::JawsInstallation target = session::TargetInstallation(session, choices);
  merge::AliasJob job;
  // The destination folder is run through ResolveFolderMacros, with itself as the script path,
  // before ConfigNames.Ini is appended. Default.Jss uses the folder as it is.
  job.configNamesPath =
      core::ResolveFolderMacros(target.destinationFolder, session.bases, target.destinationFolder) +
      "ConfigNames.Ini";
  job.aliasField = choices.aliases;
  job.scriptName = session.package.info.scriptName;
  job.backup = BackupPlaceFor(session, target.destinationFolder);
  return job;
}

bool UpdateDefaultJss(session::Session& session, const session::Choices& choices, bool removeOnly) {
  const merge::DefaultJssJob job = DefaultJssJobFor(session, choices);
  core::Log& log = session.log;
  // The script name is only checked when there is something to merge. On a refusal the section,
  // its Default.Jss path and an unreachable message are logged, and the step fails before
  // Default.Jss is touched.
  if (!job.mergeFiles.empty() && BackupFolderRefused(session)) {
    log.AddLogLine("* Search Merge Default.Jss");
    log.AddLogLine(" DefaultJSS = " + job.defaultJssPath);
    log.AddProgressLine("");
    log.AddProgressLine(
        log.texts(removeOnly ? Text::ProgressDefaultJssCleanSection : Text::ProgressDefaultJssUpdateSection));
    log.AddProgressLine(log.texts(Text::ProgressDefaultJssItem));
    log.AddProgressLine(log.texts(Text::ProgressDefaultJssUnreachable));
    return false;
  }
  return merge::UpdateDefaultJss(session.sys.files, log, job, removeOnly);
}

bool CompileScripts(session::Session& session, const session::Choices& choices, bool removing) {
  const std::vector<jaws::CompileRow> rows = CompileRows(session, choices);
  const jaws::JawsInstallation target = session::TargetInstallation(session, choices);
  jaws::JawsEnvironment env = Environment(session);
  return jaws::CompileScripts({rows, choices.group, target, removing}, env);
}

bool UpdateAliases(session::Session& session, const session::Choices& choices, bool removeOnly) {
  const merge::AliasJob job = AliasJobFor(session, choices);
  core::Log& log = session.log;
  // As for Default.Jss, the check only applies when the alias field holds non-blank text. A
  // refusal fails the step before ConfigNames.Ini is read or written.
  if (!text::Trim(job.aliasField).empty() && BackupFolderRefused(session)) {
    log.AddLogLine("* AliasUpdate( " + std::string(removeOnly ? "1" : "0") + " ) ");
    log.AddLogLine(" " + job.configNamesPath);
    log.AddProgressLine("");
    log.AddProgressLine(log.texts(Text::ProgressAliasSection));
    log.AddProgressLine(log.texts(Text::ProgressConfigNamesMissing));
    return false;
  }
  return merge::UpdateAliases(session.sys.files, log, job, removeOnly);
}

jaws::JawsFinish FinishWithJaws(session::Session& session, const session::Choices& choices,
                                core::Questions& questions) {
  const jaws::JawsInstallation target = session::TargetInstallation(session, choices);
  jaws::JawsEnvironment env = Environment(session);
  return jaws::FinishWithJaws(target, choices.restart, questions, env);
}

session::Outcome RunOperations(session::Session& session, const session::Choices& choices,
                               core::Questions& questions) {
  core::Log& log = session.log;
  const core::Texts& t = session.texts;
  log.AddProgressLine("");
  log.AddProgressLine(log.texts(Text::RunStart));
  log.AddLogLine("");
  log.AddLogLine("*** Begin of process");

  // Without a destination folder every path would be relative to wherever the program runs.
  const bool haveFolder = !session::TargetInstallation(session, choices).destinationFolder.empty();
  if (!haveFolder) log.AddLogLine("! No destination folder");
  // Only the first step of each chain is wrapped. When it fails for lack of a folder, the chain
  // stops, so the later steps never run either.
  const auto needsFolder = [haveFolder](std::function<bool()> run) -> std::function<bool()> {
    return [haveFolder, run] { return haveFolder && run(); };
  };
  session::Outcome outcome;
  // Only RestartFailed fails this step. Any other result, including one where JAWS was not
  // restarted, counts as success. jawsRestarted is set only for Restarted.
  const auto finish = [&] {
    const jaws::JawsFinish ended = FinishWithJaws(session, choices, questions);
    outcome.jawsRestarted = ended == jaws::JawsFinish::Restarted;
    return ended != jaws::JawsFinish::RestartFailed;
  };

  switch (choices.action) {
    // Copying is a single step: no merge, compile or JAWS finish follows.
    case Action::CopyToFolder:
      RunChain({{needsFolder([&] { return CopyFilesToFolder(session, choices); }),
                 t(Text::ErrorItemCopy)}},
               outcome);
      break;
    case Action::Install:
    case Action::InstallAfterBackup: {
      // The two install actions differ only in whether replaced files are backed up first.
      const bool backup = choices.action == Action::InstallAfterBackup;
      RunChain({
                   {needsFolder([&] { return InstallFiles(session, choices, backup); }),
                    t(Text::ErrorItemInstall)},
                   {[&] { return UpdateDefaultJss(session, choices, false); },
                    t(Text::ErrorItemMerge)},
                   {[&] { return CompileScripts(session, choices, false); },
                    t(Text::ErrorItemCompile)},
                   {[&] { return UpdateAliases(session, choices, false); },
                    t(Text::ErrorItemAliases)},
                   {finish, t(Text::ErrorItemRestart)},
               },
               outcome);
      break;
    }
    // Removal writes no package files. It unmerges Default.Jss, compiles with `removing` set,
    // removes the aliases, then finishes with JAWS.
    case Action::RemoveAssociation:
      RunChain({
                   {needsFolder([&] { return UpdateDefaultJss(session, choices, true); }),
                    t(Text::ErrorItemUnmerge)},
                   {[&] { return CompileScripts(session, choices, true); },
                    t(Text::ErrorItemCompile)},
                   {[&] { return UpdateAliases(session, choices, true); },
                    t(Text::ErrorItemRemoveAliases)},
                   {finish, t(Text::ErrorItemRestart)},
               },
               outcome);
      break;
    // No step runs; only the start and end lines are written.
    case Action::None:
      break;
  }

  log.AddProgressLine("");
  log.AddProgressLine(t(outcome.Succeeded() ? Text::SuccessLine : Text::ErrorsLine));
  return outcome;
}

}  // namespace velu::operations
