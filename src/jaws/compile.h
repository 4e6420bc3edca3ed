// Compiling the installed scripts with the JAWS compiler of the selected installation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jaws/installation.h"
#include "jaws/programs.h"

namespace velu::jaws {

// One row of the file list as the compilation sees it: the fields of its file entry and the
// row's check mark. The wizard fills these in display order.
struct CompileRow {
  std::string name;
  std::string path;     // where the file lies: its destination resolved and checked, + name
  std::string refusal;  // why that path was refused (then `path` is empty), or ""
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
  // installPath (the compiler), and destinationFolder, whose Default.Jss is the one the merge
  // edited and the one compiled for every default-script entry.
  const JawsInstallation& selected;
  bool removing = false;  // a removal run compiles only the default script
};

// Compiles every script of the selected group, in compileOrder; true when none failed.
bool CompileScripts(const CompileRequest& request, JawsEnvironment& env,
                    std::uint32_t timeoutMs = kDefaultWaitMs);
// Runs the compiler of `selected` on one file; true when it ended in time with exit code 0.
bool CompileScript(const std::string& path, const JawsInstallation& selected, JawsEnvironment& env,
                   std::uint32_t timeoutMs = kDefaultWaitMs);

}  // namespace velu::jaws
