// Compiling the installed scripts with the JAWS compiler of the selected installation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/macros.h"
#include "jaws/installation.h"
#include "jaws/programs.h"

namespace velu::jaws {

// One row of the file list as the compilation sees it: the fields of its file entry and the
// row's check mark. The wizard fills these in display order.
struct CompileRow {
  std::string name;
  std::string destination;  // folder template beginning with a folder macro
  std::int32_t group = 0;
  std::int32_t compileOrder = 0;
  bool compile = false;               // Compile
  bool associateDefaultJss = false;   // AssociateDefaultJss
  bool compileRefused = false;        // CompileRefused
  bool associationRefused = false;    // AssociationRefused
  bool checked = false;               // the row's check mark
};

struct CompileRequest {
  const std::vector<CompileRow>& rows;
  std::int32_t selectedGroup = 0;
  const JawsInstallation& selected;  // installPath (the compiler) and destinationFolder
  const core::FolderBases& bases;
  bool removing = false;  // a removal run compiles only the default script
};

// Compiles every script of the selected group, in compileOrder; true when none failed.
bool CompileScripts(const CompileRequest& request, JawsEnvironment& env,
                    std::uint32_t timeoutMs = kDefaultWaitMs);
// Runs the compiler of `selected` on one file; true when it ended in time with exit code 0.
bool CompileScript(const std::string& path, const JawsInstallation& selected, JawsEnvironment& env,
                   std::uint32_t timeoutMs = kDefaultWaitMs);

}  // namespace velu::jaws
