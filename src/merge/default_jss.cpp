/*
 * Reads and writes the Default.Jss text and the merge files through the file system, and runs the
 * Default.Jss update. UpdateDefaultJss backs the file up with BackupFile and loads it into a
 * MergeText. For each checked row, it reads the merge file, removes that file's tagged text and,
 * unless only removing, merges the file in. The text is saved once at the end, and only when no
 * row failed and at least one row was done.
 */
#include "merge/default_jss.h"

#include <cstdint>

namespace velu::merge {
namespace {

bool ReadWhole(platform::FileSystem& files, const std::string& path, std::string& out) {
  std::vector<std::uint8_t> bytes;
  if (!files.ReadAll(path, bytes)) return false;
  // The bytes are copied one for one into the string; no encoding is applied here.
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

bool LoadText(platform::FileSystem& files, const std::string& path, MergeText& mergeText) {
  std::string bytes;
  // When reading fails or IsLoadableText rejects the bytes, mergeText is left untouched.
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
  // Parsing cannot report failure here; only an unreadable file returns false.
  mergeFile = ParseMergeFile(content, path);
  return true;
}

bool UpdateDefaultJss(platform::FileSystem& files, core::Log& log, const DefaultJssJob& job,
                      bool removeOnly) {
  log.AddLogLine("* Search Merge Default.Jss");
  // With no merge file, Default.Jss is neither backed up nor read.
  if (job.mergeFiles.empty()) return true;

  log.AddLogLine(" DefaultJSS = " + job.defaultJssPath);
  log.AddProgressLine("");
  log.AddProgressLine(
      log.texts(removeOnly ? core::Text::ProgressDefaultJssCleanSection : core::Text::ProgressDefaultJssUpdateSection));
  log.AddProgressLine(log.texts(core::Text::ProgressDefaultJssItem));
  // A file we could not save first is not rewritten.
  if (!BackupFile(files, log, job.backup, job.defaultJssPath)) {
    log.AddProgressLine(log.texts(core::Text::ProgressDefaultJssUnreachable));
    return false;
  }
  MergeText mergeText;
  mergeText.language = log.texts.language;
  if (!LoadText(files, job.defaultJssPath, mergeText)) {
    log.AddProgressLine(log.texts(core::Text::ProgressLoadError));
    return false;
  }
  log.AddProgressLine(log.texts(core::Text::ProgressDefaultJssLoaded));

  int done = 0;
  int errors = 0;
  for (const auto& row : job.mergeFiles) {
    log.AddProgressLine(log.texts(core::Text::ProgressMergeFileItem, row.name));
    if (!row.checked || row.associationRefused) {
      log.AddProgressLine(log.texts(core::Text::ProgressMergeFileLeftOut));
      continue;
    }
    // A path refused by the destination checks is never opened: it could lie anywhere.
    if (row.refusal.empty()) {
      log.AddLogLine(" MergeFile = " + row.path);
    } else {
      log.AddLogLine("! Refused " + row.refusal);
    }
    MergeFile mergeFile;
    // A refused or unreadable merge file stops the loop. The remaining rows are not processed, and
    // nothing is saved.
    if (!row.refusal.empty() || !ReadMergeFile(files, row.path, mergeFile)) {
      log.AddProgressLine(log.texts(core::Text::ProgressMergeFileUnreachable));
      ++errors;
      break;
    }
    log.AddProgressLine(log.texts(core::Text::ProgressMergeFileLoaded));
    // Removal comes first for every row. A removeOnly run stops right after it, and an update
    // merges into the cleaned text.
    RemoveTaggedText(mergeText, mergeFile);
    if (removeOnly) {
      log.AddProgressLine(log.texts(core::Text::ProgressCleanDone));
      ++done;
      continue;
    }
    MergeInto(mergeText, mergeFile);
    // A conflict, unlike an unreadable file, does not stop the loop, so later rows are still
    // processed.
    if (mergeText.conflicts.empty()) {
      log.AddProgressLine(log.texts(core::Text::ProgressUpdateDone));
      ++done;
    } else {
      // Every conflict is reported before giving up.
      log.AddProgressLine(mergeText.conflicts);
      ++errors;
    }
  }
  // A single error in any row means Default.Jss is not written.
  if (errors > 0) return false;
  // Every row was left out, so the file is not rewritten.
  if (done == 0) return true;

  log.AddProgressLine(log.texts(core::Text::ProgressSaveDefaultJss));
  // The safe write leaves the file as it was on failure: there is nothing to restore.
  if (!SaveText(files, job.defaultJssPath, mergeText)) {
    log.AddProgressLine(log.texts(core::Text::ProgressSaveError));
    return false;
  }
  log.AddProgressLine(log.texts(core::Text::ProgressSaved));
  return true;
}

}  // namespace velu::merge
