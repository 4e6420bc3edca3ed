// The run's state: what the program holds from start to end, below both front ends (the wizard,
// a run without a window) and the operations they start. What the user chose is not here but in
// a Choices value (choices.h); the wizard's pages and focus are the wizard's own.
#pragma once

#include <string>
#include <vector>

#include "core/log.h"
#include "core/macros.h"
#include "jaws/installation.h"
#include "merge/backup.h"
#include "package/package.h"
#include "platform/platform.h"

namespace velu::session {

struct Session {
  explicit Session(const platform::Platform& p) : sys(p), log(p.ui) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Platform sys;  // the operating system seam
  core::Log log;           // the log list and the progress list
  core::Texts& texts = log.texts;  // the user's language (the log holds it for its progress lines)

  std::string executablePath;
  std::string windowsLanguage;
  // What decides the user's language before the package's own choice is known: Windows' display
  // language and the command line's /ui=.
  bool windowsIsFrench = true;
  core::LanguageChoice commandLineLanguage = core::LanguageChoice::Auto;
  core::FolderBases bases;
  package::Package package;  // read at start; the files' bytes come from package::FileBytes
  // Highest version first, shared settings among them, the chosen-folder entry last.
  std::vector<jaws::JawsInstallation> installations;
  std::string runningJawsVersion;  // major version of the running JAWS, "" when none runs
  merge::BackupRun backupsWritten;   // what the operations saved under "Bak\" in this run
};

}  // namespace velu::session
