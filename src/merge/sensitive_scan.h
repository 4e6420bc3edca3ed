// The warning about merge files that add code to a function sensitive to security.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/questions.h"

namespace velu::merge {

// One row of the file list that is a merge file of the selected group, in display order.
struct ScanRow {
  std::string name;      // the package entry's name
  bool checked = false;  // the row's check mark
  // The merge file's bytes, extracted from the package into memory; nullopt when that fails.
  std::function<std::optional<std::string>()> extract;
};

// Lists, per checked merge file, each directive that adds code at the end of KeyPressedEvent,
// and gives one warning (« Attention ») when any was found.
void ScanSensitiveFunctions(core::Log& log, core::Questions& questions, const std::vector<ScanRow>& rows);

}  // namespace velu::merge
