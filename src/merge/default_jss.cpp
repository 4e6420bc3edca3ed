#include "merge/default_jss.h"

#include <cstdint>

namespace velu::merge {
namespace {

bool ReadWhole(platform::FileSystem& files, const std::string& path, std::string& out) {
  std::vector<std::uint8_t> bytes;
  if (!files.ReadAll(path, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

bool LoadText(platform::FileSystem& files, const std::string& path, MergeText& mergeText) {
  std::string bytes;
  if (!ReadWhole(files, path, bytes) || !IsLoadableText(bytes)) return false;
  mergeText.text = std::move(bytes);
  return true;
}

bool SaveText(platform::FileSystem& files, const std::string& path, const MergeText& mergeText) {
  const std::string bytes = ToSavedText(mergeText.text);
  return files.WriteAll(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool ReadMergeFile(platform::FileSystem& files, const std::string& path, MergeFile& mergeFile) {
  std::string content;
  if (!ReadWhole(files, path, content)) return false;
  mergeFile = ParseMergeFile(content, path);
  return true;
}

bool UpdateDefaultJss(platform::FileSystem& files, core::Log& log, const DefaultJssJob& job,
                      bool removeOnly) {
  log.AddLogLine("* Search Merge Default.Jss");
  if (job.mergeFiles.empty()) return true;

  log.AddLogLine(" DefaultJSS = " + job.defaultJssPath);
  log.AddProgressLine("");
  log.AddProgressLine(removeOnly ? "* Nettoyage du Default.Jss" : "* Mise à jour du Default.Jss");
  log.AddProgressLine("- Fichier Default.Jss");
  // A file we could not save first is not rewritten.
  if (!BackupFile(files, log, job.backup, job.defaultJssPath)) {
    log.AddProgressLine("! Fichier est inaccéssible");
    return false;
  }
  MergeText mergeText;
  if (!LoadText(files, job.defaultJssPath, mergeText)) {
    log.AddProgressLine("! Erreur durant le chargement");
    return false;
  }
  log.AddProgressLine(" Fichier chargeé !");

  int done = 0;
  int errors = 0;
  for (const auto& row : job.mergeFiles) {
    log.AddProgressLine("- Fichier de mise à jour " + row.name);
    if (!row.checked || row.associationRefused) {
      log.AddProgressLine(" Fichier désélectionné par l'utilisateur");
      continue;
    }
    // A path refused by the destination checks is never opened: it could lie anywhere.
    if (row.refusal.empty()) {
      log.AddLogLine(" MergeFile = " + row.path);
    } else {
      log.AddLogLine("! Refused " + row.refusal);
    }
    MergeFile mergeFile;
    if (!row.refusal.empty() || !ReadMergeFile(files, row.path, mergeFile)) {
      log.AddProgressLine("! Fichier inaccéssible");
      ++errors;
      break;
    }
    log.AddProgressLine(" Fichier chargé !");
    RemoveTaggedText(mergeText, mergeFile);
    if (removeOnly) {
      log.AddProgressLine(" Nettoyage effectuée !");
      ++done;
      continue;
    }
    MergeInto(mergeText, mergeFile);
    if (mergeText.conflicts.empty()) {
      log.AddProgressLine(" Mise à jour effectuée !");
      ++done;
    } else {
      // Every conflict is reported before giving up.
      log.AddProgressLine(mergeText.conflicts);
      ++errors;
    }
  }
  if (errors > 0) return false;
  if (done == 0) return true;

  log.AddProgressLine("- Enregistrement du Default.Jss");
  // The safe write leaves the file as it was on failure: there is nothing to restore.
  if (!SaveText(files, job.defaultJssPath, mergeText)) {
    log.AddProgressLine("! Erreur durant l'enregistrement");
    return false;
  }
  log.AddProgressLine(" Fichier enregistré !");
  return true;
}

}  // namespace velu::merge
