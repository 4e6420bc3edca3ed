/*
 * Saves a copy of a settings file before that file is rewritten, and creates the folders such a
 * copy needs. BackupFile either brings a missing user file in from the shared settings, or hands
 * an existing file to SaveBackup. SaveBackup skips places the current BackupRun already wrote and
 * creates the folder chain. When the place holds different bytes, it first moves them aside under
 * a numbered name via KeepOlderBackup. RootLength and AfterComponents find the part of a path that
 * CreateFolderChain must not create, and BackupRun::Key makes different spellings of one place
 * compare equal.
 */
#include "merge/backup.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace velu::merge {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The end of `count` path components from `from` on, each with its separator (or the end).
std::size_t AfterComponents(std::string_view p, std::size_t from, int count) {
  std::size_t i = from;
  // Each round skips one component and the separator after it. For "\\server\share\x" from index 2
  // with count 2, i stops just after "share\", at 15.
  for (int c = 0; c < count && i < p.size(); ++c) {
    while (i < p.size() && !IsSeparator(p[i])) ++i;
    if (i < p.size()) ++i;
  }
  return i;
}

// Length of the root of a path, which exists whenever the path can be reached at all:
// "C:\", "\\server\share\", "\\?\C:\", "\\?\UNC\server\share\", "\"; 0 for a relative path.
std::size_t RootLength(std::string_view p) {
  if (p.size() >= 4 && IsSeparator(p[0]) && IsSeparator(p[1]) && (p[2] == '?' || p[2] == '.') &&
      IsSeparator(p[3])) {
    // "\\?\UNC\server\share\" skips two components after its 8-character prefix. Any other "\\?\"
    // or "\\.\" path keeps one component: "\\?\C:\" gives 7.
    if (p.size() >= 8 && text::LowerCp1252(p.substr(4, 3)) == "unc" && IsSeparator(p[7]))
      return AfterComponents(p, 8, 2);
    return AfterComponents(p, 4, 1);
  }
  if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) return AfterComponents(p, 2, 2);
  // A drive root: "C:\x" gives 3, while a drive-relative "C:x" gives 2.
  if (p.size() >= 2 && p[1] == ':') return p.size() >= 3 && IsSeparator(p[2]) ? 3 : 2;
  if (!p.empty() && IsSeparator(p[0])) return 1;
  return 0;
}

bool IsFolder(platform::FileSystem& files, const std::string& path) {
  return files.Query(path).kind == platform::PathKind::Folder;
}

// More numbered copies than this means something else fills the folder: give up.
constexpr int kMaxNumberedCopies = 999;

// Keeps the older backup at `backupPath` (its bytes `older`) under a numbered name, unless a
// numbered copy already holds it.
bool KeepOlderBackup(platform::FileSystem& files, core::Log& log, const std::string& backupPath,
                     const std::vector<std::uint8_t>& older) {
  for (int n = 1; n <= kMaxNumberedCopies; ++n) {
    // Names are tried from 1 upward, and the first missing one receives the copy. With ".1" and
    // ".2" present and holding other bytes, the older backup becomes ".3".
    const std::string numbered = backupPath + "." + text::Dec(n);
    const platform::PathInfo info = files.Query(numbered);
    if (info.kind == platform::PathKind::Missing) {
      if (files.CopyFile(backupPath, numbered)) {
        log.AddLogLine(" Older backup kept : " + numbered);
        return true;
      }
      log.AddLogLine("! Older backup not kept : " + backupPath + " -> " + numbered);
      return false;
    }
    std::vector<std::uint8_t> bytes;
    // A numbered copy with the same size and bytes already keeps this backup, so no new number is
    // used. A folder or an unreadable numbered name is passed over.
    if (info.kind == platform::PathKind::File && info.size == older.size() &&
        files.ReadAll(numbered, bytes) && bytes == older)
      return true;
  }
  // All 999 numbered names hold other contents.
  log.AddLogLine("! No free numbered name for the older backup : " + backupPath);
  return false;
}

}  // namespace

std::string BackupRun::Key(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = IsSeparator(path[i]) ? '\\' : path[i];
    // A leading "\\" (a share) stays; elsewhere a run of separators is one.
    if (c == '\\' && i > 1 && !out.empty() && out.back() == '\\') continue;
    out += c;
  }
  return text::LowerUtf8(out);
}

BackupResult SaveBackup(platform::FileSystem& files, core::Log& log, BackupRun* run,
                        const std::string& path, const std::string& backupPath) {
  // A place this run already wrote holds the run's own output, not the user's file, so it is kept
  // instead of overwritten.
  if (run != nullptr && run->Wrote(backupPath)) {
    log.AddLogLine(" Backup of this run kept : " + backupPath);
    return BackupResult::KeptFromRun;
  }
  if (!CreateFolderChain(files, backupPath)) return BackupResult::FolderFailed;
  if (files.Query(backupPath).kind == platform::PathKind::File) {
    std::vector<std::uint8_t> older;
    std::vector<std::uint8_t> current;
    if (!files.ReadAll(backupPath, older) || !files.ReadAll(path, current)) {
      log.AddLogLine("! Backup not compared : " + path + " -> " + backupPath);
      return BackupResult::CopyFailed;
    }
    // Same bytes: nothing is copied, but the place is still recorded so later backups in this run
    // leave it alone.
    if (older == current) {
      if (run != nullptr) run->Add(backupPath);
      return BackupResult::Saved;
    }
    // Different bytes: the older backup is set aside first. If that fails, the place is not
    // overwritten.
    if (!KeepOlderBackup(files, log, backupPath, older)) return BackupResult::CopyFailed;
  }
  if (!files.CopyFile(path, backupPath)) return BackupResult::CopyFailed;
  if (run != nullptr) run->Add(backupPath);
  return BackupResult::Saved;
}

bool CreateFolderChain(platform::FileSystem& files, const std::string& path) {
  const std::string folder(text::FolderPart(path));
  // No folder part, or a folder that already exists, means there is nothing to create.
  if (folder.empty() || IsFolder(files, folder)) return true;
  // Creation starts after the root, since a root is never created.
  std::size_t end = RootLength(folder);
  while (end < folder.size()) {
    std::size_t next = end;
    while (next < folder.size() && !IsSeparator(folder[next])) ++next;
    // An empty component, made by doubled separators, leaves next equal to end and is skipped.
    if (next > end) {
      const std::string prefix = folder.substr(0, next) + "\\";
      if (!IsFolder(files, prefix) && !files.CreateFolder(prefix)) return false;
    }
    end = next + 1;
  }
  return true;
}

bool BackupFile(platform::FileSystem& files, core::Log& log, const BackupPlace& place,
                const std::string& path) {
  if (files.Query(path).kind != platform::PathKind::File) {
    const std::string& user = place.userJawsFolder;
    // The shared counterpart is the path with the user folder removed, appended to the shared
    // folder. A failed copy is only logged, and true is still returned because there was no user
    // file to lose.
    if (!user.empty() && path.find(user) != std::string::npos) {
      const std::string shared = place.sharedJawsFolder + text::ReplaceAll(path, user, "");
      if (files.Query(shared).kind == platform::PathKind::File && !files.CopyFile(shared, path))
        log.AddLogLine(" ! Error during back of JawsAllUsers file");
    }
    return true;
  }
  const std::string backupPath = place.backupFolder + std::string(text::FileNamePart(path));
  switch (SaveBackup(files, log, place.run, path, backupPath)) {
    case BackupResult::FolderFailed:
      log.AddLogLine("! Folder dest not exist");
      return false;
    case BackupResult::CopyFailed:
      log.AddLogLine("! Copy error");
      return false;
    case BackupResult::Saved:
    case BackupResult::KeptFromRun:
      break;
  }
  return true;
}

}  // namespace velu::merge
