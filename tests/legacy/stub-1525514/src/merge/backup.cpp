/*
 * Makes sure folder chains exist and saves files before they are rewritten. RootLength measures
 * the root a path starts with, using AfterComponents to step over server and share names.
 * CreateFolderChain creates each folder after that root, from the left. BackupFile calls
 * CreateFolderChain on the backup destination before it copies the file there.
 */
#include "merge/backup.h"

#include <string_view>

#include "core/text.h"

namespace velu::merge {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The end of `count` path components from `from` on, each with its separator (or the end).
std::size_t AfterComponents(std::string_view p, std::size_t from, int count) {
  std::size_t i = from;
  // If the path has fewer components than asked for, the loop stops at the end of the string and
  // returns its size.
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
    // The comparison is lowercased, so "UNC" is recognised in any case. For "\\?\UNC\srv\sh\x" the
    // root ends after "srv\" and "sh\", giving 8 + 4 + 3 = 15.
    if (p.size() >= 8 && text::LowerCp1252(p.substr(4, 3)) == "unc" && IsSeparator(p[7]))
      return AfterComponents(p, 8, 2);
    return AfterComponents(p, 4, 1);
  }
  if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) return AfterComponents(p, 2, 2);
  // "C:" with no separator after it gives 2: the drive-relative root.
  if (p.size() >= 2 && p[1] == ':') return p.size() >= 3 && IsSeparator(p[2]) ? 3 : 2;
  if (!p.empty() && IsSeparator(p[0])) return 1;
  return 0;
}

bool IsFolder(platform::FileSystem& files, const std::string& path) {
  return files.Query(path).kind == platform::PathKind::Folder;
}

}  // namespace

bool CreateFolderChain(platform::FileSystem& files, const std::string& path) {
  const std::string folder(text::FolderPart(path));
  // A bare file name has an empty folder part, so there is nothing to create. An existing folder
  // is accepted without walking its parents.
  if (folder.empty() || IsFolder(files, folder)) return true;
  std::size_t end = RootLength(folder);
  while (end < folder.size()) {
    std::size_t next = end;
    while (next < folder.size() && !IsSeparator(folder[next])) ++next;
    // An empty component, as left by doubled separators, is skipped instead of producing the same
    // prefix twice.
    if (next > end) {
      // Every prefix is queried and created with a trailing separator. "C:\A\B" is tried as
      // "C:\A\" and then "C:\A\B\".
      const std::string prefix = folder.substr(0, next) + "\\";
      if (!IsFolder(files, prefix) && !files.CreateFolder(prefix)) return false;
    }
    // At the last component, next equals the size, so end goes one past it and the loop ends.
    end = next + 1;
  }
  return true;
}

bool BackupFile(platform::FileSystem& files, core::Log& log, const BackupPlace& place,
                const std::string& path) {
  // This branch covers a missing path and a path that is a folder.
  if (files.Query(path).kind != platform::PathKind::File) {
    const std::string& user = place.userJawsFolder;
    // The user folder is searched for anywhere in the path, not only as a prefix.
    if (!user.empty() && path.find(user) != std::string::npos) {
      // The shared path is the shared folder followed by whatever remains of the path once the
      // user folder text is removed.
      const std::string shared = place.sharedJawsFolder + text::ReplaceAll(path, user, "");
      if (files.Query(shared).kind == platform::PathKind::File && !files.CopyFile(shared, path))
        log.AddLogLine(" ! Error during back of JawsAllUsers file");
    }
    // A failed copy from the shared settings is only logged: the caller still gets true.
    return true;
  }
  // Only the file name is kept, so files with the same name in different folders share one backup
  // path.
  const std::string backupPath = place.backupFolder + std::string(text::FileNamePart(path));
  if (!CreateFolderChain(files, backupPath)) {
    log.AddLogLine("! Folder dest not exist");
    return false;
  }
  if (!files.CopyFile(path, backupPath)) {
    log.AddLogLine("! Copy error");
    return false;
  }
  return true;
}

}  // namespace velu::merge
