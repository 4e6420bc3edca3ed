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

namespace velu::operations {
namespace {

using platform::Control;
namespace flags = wizard::action_flags;

struct Step {
  std::function<bool()> run;
  const char* errorItem;
};

// Runs the steps in order up to the first failure; the failed step's error item, or "".
std::string RunChain(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (!step.run()) return step.errorItem;
  }
  return {};
}

merge::BackupPlace BackupPlaceFor(wizard::Installer& installer, const std::string& destinationFolder) {
  return {BackupFolder(installer, destinationFolder), installer.bases.userJaws,
          installer.bases.sharedJaws, &installer.backupsWritten};
}

// The Default.Jss and ConfigNames.Ini backups go below the script name: when it cannot be a
// folder name, the step that needs it fails before anything is written.
bool BackupFolderRefused(wizard::Installer& installer) {
  const std::string& scriptName = installer.package.info.scriptName;
  const std::optional<std::string> problem = NameProblem(scriptName);
  if (problem) installer.log.AddLogLine("! Refused backup folder name " + scriptName + " : " + *problem);
  return problem.has_value();
}

jaws::JawsEnvironment Environment(wizard::Installer& installer) {
  return {installer.sys.files, installer.sys.processes, installer.sys.ui, installer.log};
}

}  // namespace

std::vector<jaws::CompileRow> CompileRows(wizard::Installer& installer) {
  namespace ff = package::file_flags;
  const jaws::JawsInstallation target = TargetInstallation(installer);
  std::vector<jaws::CompileRow> rows;
  for (const wizard::FileRow& row : wizard::FileRowsInDisplayOrder(installer)) {
    const package::FileEntry* entry = EntryOf(installer, row);
    if (entry == nullptr) continue;
    jaws::CompileRow c;
    c.name = entry->name;
    ResolvedPath resolved =
        ResolveFilePath(entry->name, entry->destination, installer.bases, target.destinationFolder);
    c.path = std::move(resolved.path);
    c.refusal = resolved.problem.value_or("");
    c.group = entry->group;
    c.compileOrder = entry->compileOrder;
    c.compile = entry->Has(ff::Compile);
    c.associateDefaultJss = entry->Has(ff::AssociateDefaultJss);
    c.compileRefused = entry->Has(ff::CompileRefused);
    c.associationRefused = entry->Has(ff::AssociationRefused);
    c.checked = row.checked;
    rows.push_back(std::move(c));
  }
  return rows;
}

merge::DefaultJssJob DefaultJssJobFor(wizard::Installer& installer) {
  const int group = wizard::SelectedGroup(installer);
  const jaws::JawsInstallation target = TargetInstallation(installer);
  merge::DefaultJssJob job;
  job.defaultJssPath = target.destinationFolder + "Default.Jss";
  job.backup = BackupPlaceFor(installer, target.destinationFolder);
  for (const wizard::FileRow& row : wizard::FileRowsInDisplayOrder(installer)) {
    const package::FileEntry* entry = EntryOf(installer, row);
    if (entry == nullptr || entry->group != group ||
        !entry->Has(package::file_flags::AssociateDefaultJss))
      continue;
    merge::MergeFileRow m;
    m.name = entry->name;
    ResolvedPath resolved =
        ResolveFilePath(entry->name, entry->destination, installer.bases, target.destinationFolder);
    m.path = std::move(resolved.path);
    m.refusal = resolved.problem.value_or("");
    m.checked = row.checked;
    m.associationRefused = entry->Has(package::file_flags::AssociationRefused);
    job.mergeFiles.push_back(std::move(m));
  }
  return job;
}

merge::AliasJob AliasJobFor(wizard::Installer& installer) {
  wizard::SelectedGroup(installer);
  const jaws::JawsInstallation target = TargetInstallation(installer);
  merge::AliasJob job;
  job.configNamesPath =
      core::ResolveFolderMacros(target.destinationFolder, installer.bases, target.destinationFolder) +
      "ConfigNames.Ini";
  // What the user typed (or left) in the field is what gets declared.
  job.aliasField = wizard::AliasesToDeclare(installer);
  job.scriptName = installer.package.info.scriptName;
  job.backup = BackupPlaceFor(installer, target.destinationFolder);
  return job;
}

bool UpdateDefaultJss(wizard::Installer& installer, bool removeOnly) {
  const merge::DefaultJssJob job = DefaultJssJobFor(installer);
  core::Log& log = installer.log;
  if (!job.mergeFiles.empty() && BackupFolderRefused(installer)) {
    log.AddLogLine("* Search Merge Default.Jss");
    log.AddLogLine(" DefaultJSS = " + job.defaultJssPath);
    log.AddProgressLine("");
    log.AddProgressLine(removeOnly ? "* Nettoyage du Default.Jss" : "* Mise à jour du Default.Jss");
    log.AddProgressLine("- Fichier Default.Jss");
    log.AddProgressLine("! Fichier est inaccéssible");
    return false;
  }
  return merge::UpdateDefaultJss(installer.sys.files, log, job, removeOnly);
}

bool CompileScripts(wizard::Installer& installer, bool removing) {
  const int group = wizard::SelectedGroup(installer);
  const std::vector<jaws::CompileRow> rows = CompileRows(installer);
  const jaws::JawsInstallation target = TargetInstallation(installer);
  jaws::JawsEnvironment env = Environment(installer);
  return jaws::CompileScripts({rows, group, target, removing}, env);
}

bool UpdateAliases(wizard::Installer& installer, bool removeOnly) {
  const merge::AliasJob job = AliasJobFor(installer);
  core::Log& log = installer.log;
  if (!text::Trim(job.aliasField).empty() && BackupFolderRefused(installer)) {
    log.AddLogLine("* AliasUpdate( " + std::string(removeOnly ? "1" : "0") + " ) ");
    log.AddLogLine(" " + job.configNamesPath);
    log.AddProgressLine("");
    log.AddProgressLine("* Mise à jour des alias du ConfigNames.Ini");
    log.AddProgressLine("! Le fichier ConfigNames.Ini est introuvable");
    return false;
  }
  return merge::UpdateAliases(installer.sys.files, log, job, removeOnly);
}

bool FinishWithJaws(wizard::Installer& installer) {
  const jaws::JawsInstallation target = TargetInstallation(installer);
  jaws::JawsEnvironment env = Environment(installer);
  return jaws::FinishWithJaws(target, installer.sys.ui.IsChecked(Control::RestartCheckBox), env);
}

void RunOperations(wizard::Installer& installer) {
  if (installer.operationsDone) return;  // one run per program run
  core::Log& log = installer.log;
  platform::Ui& ui = installer.sys.ui;
  log.AddProgressLine("");
  log.AddProgressLine("*** Début des opérations ");
  ui.SetText(Control::CancelButton, "Fermer");
  log.AddLogLine("");
  log.AddLogLine("*** Begin of process");

  // Without a destination folder every path would be relative to wherever the program runs.
  const bool haveFolder = !TargetInstallation(installer).destinationFolder.empty();
  if (!haveFolder) log.AddLogLine("! No destination folder");
  const auto needsFolder = [haveFolder](std::function<bool()> run) -> std::function<bool()> {
    return [haveFolder, run] { return haveFolder && run(); };
  };

  const int action = installer.actionFlags;
  std::string errors;
  if ((action & flags::CopyToFolder) != 0) {
    errors += RunChain({{needsFolder([&] { return CopyFilesToFolder(installer); }),
                         "- Erreur durant la copie des fichiers !\n"}});
  }
  if ((action & flags::Install) != 0) {
    const bool backup = (action & flags::BackupFirst) != 0;
    errors += RunChain({
        {needsFolder([&] { return InstallFiles(installer, backup); }),
         "- Erreur durant l'installation des fichiers !\n"},
        {[&] { return UpdateDefaultJss(installer, false); },
         "- Ereur durant la mise à jour du Default.JSS !\n"},
        {[&] { return CompileScripts(installer, false); },
         "- Erreur durant la compilation des scripts !\n"},
        {[&] { return UpdateAliases(installer, false); },
         "- Erreur durant la mise à jour des alias dans le fichier ConfigName.ini !\n"},
        {[&] { return FinishWithJaws(installer); },
         "- Erreur durant le rechargement des scripts par JAWS !\n"},
    });
  }
  if ((action & flags::RemoveAssociation) != 0) {
    errors += RunChain({
        {needsFolder([&] { return UpdateDefaultJss(installer, true); }),
         "- Erreur durant le retrait des commande d'adaptation du fichier Default.JSS !\n"},
        {[&] { return CompileScripts(installer, true); },
         "- Erreur durant la compilation des scripts !\n"},
        {[&] { return UpdateAliases(installer, true); },
         "- Erreur durant le retrait des alias du fichier ConfiName.ini!\n"},
        {[&] { return FinishWithJaws(installer); },
         "- Erreur durant le rechargement des scripts par JAWS !\n"},
    });
  }

  installer.operationsDone = true;
  for (const Control c : {Control::NextButton, Control::BackButton, Control::ActionButton})
    ui.SetEnabled(c, false);
  ui.SetEnabled(Control::CancelButton, true);
  log.AddProgressLine("");

  Control focus = Control::CancelButton;
  if (errors.empty()) {
    ui.ShowMessage("Info", "Toutes les opérations ont été éffectué avec succés !",
                   platform::MessageButtons::Ok);
    log.AddProgressLine("Toutes les opérations se sont terminées avec succés ! ");
  } else {
    ui.ShowMessage("Erreur",
                   "Des erreurs se sont produites : \n" + errors +
                       "Les scripts risquent de ne pas fonctionner correctement.",
                   platform::MessageButtons::Ok);
    log.AddProgressLine("Des erreurs se sont produites durant les opérations !");
    focus = Control::ProgressList;
  }
  // A focus still pending from the page entry would move the focus away again.
  installer.focus.pendingFocus = Control::None;
  installer.focus.focusCountdown = 0;
  installer.focus.pageFocus = focus;
  installer.focus.rememberedFocus = focus;
  ui.Focus(focus);
}

}  // namespace velu::operations
