/*
 * Builds one scan row per chosen file that is in the package's file list, belongs to the chosen
 * group and carries the Default.Jss association flag, then hands the rows to
 * merge::ScanSensitiveFunctions.
 */
#include "session/sensitive_scan.h"

#include <optional>
#include <string>
#include <vector>

#include "merge/sensitive_scan.h"
#include "package/extraction.h"

namespace velu::session {

void ScanSensitiveFunctions(Session& session, const Choices& choices, core::Questions& questions) {
  std::vector<merge::ScanRow> rows;
  for (const FileChoice& file : choices.files) {
    if (file.entry < 0 || static_cast<std::size_t>(file.entry) >= session.package.files.size()) continue;
    const package::FileEntry& entry = session.package.files[static_cast<std::size_t>(file.entry)];
    if (entry.group != choices.group || !entry.Has(package::file_flags::AssociateDefaultJss)) continue;
    // The loader reads the file's bytes only when called and gives nullopt when they cannot be
    // read; its references hold because the rows end with this call.
    rows.push_back({entry.name, file.ticked, [&session, &entry]() -> std::optional<std::string> {
                      const auto bytes = package::FileBytes(session.package, session.sys.files, session.log, entry);
                      if (!bytes) return std::nullopt;
                      return std::string(bytes->begin(), bytes->end());
                    }});
  }
  merge::ScanSensitiveFunctions(session.log, questions, rows);
}

}  // namespace velu::session
