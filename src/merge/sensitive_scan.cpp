/*
 * Each checked merge file is extracted through its row's callback and parsed. Every function entry
 * naming KeyPressedEvent (trimmed, lowered) goes to the progress log under the row's name, and
 * after all rows one warning is told if any row had such an entry.
 */
#include "merge/sensitive_scan.h"

#include "core/text.h"
#include "merge/merge_file.h"

namespace velu::merge {

void ScanSensitiveFunctions(core::Log& log, core::Questions& questions, const std::vector<ScanRow>& rows) {
  bool found = false;
  for (const auto& row : rows) {
    if (!row.checked || !row.extract) continue;
    const std::optional<std::string> content = row.extract();
    // A row whose extraction fails is skipped silently, with no progress line.
    if (!content) continue;
    std::string report;
    for (const auto& entry : ParseMergeFile(*content, "").entries) {
      // The kind must equal TargetFunction (1) exactly, so a ReplaceFunction entry (0x201) is not
      // listed.
      if (entry.kind == TargetFunction &&
          text::Trim(text::LowerCp1252(entry.name)) == "keypressedevent")
        report += "Function KeyPressedEvent\n";
    }
    if (report.empty()) continue;
    log.AddProgressLine("");
    log.AddProgressLine(log.texts(core::Text::ProgressSensitiveItem, row.name));
    log.AddProgressLine(report);
    found = true;
  }
  if (found) {
    questions.Tell(std::string(log.texts(core::Text::TitleWarning)),
                   std::string(log.texts(core::Text::SensitiveFunctionWarning)));
  }
}

}  // namespace velu::merge
