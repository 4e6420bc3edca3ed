#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "package/package_reader.h"
#include "platform/platform.h"
#include "session/session.h"
#include "wizard/wizard.h"

namespace velu::app {

// The name of the mutex that keeps a second copy of the program from running.
inline constexpr const char* kInstanceName = "VeLu";

// Holds the single-instance mutex until the end of the run.
class MutexHold {
 public:
  explicit MutexHold(platform::Instance& instance) : instance_(instance) {}
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;
  ~MutexHold() { instance_.ReleaseMutex(); }

 private:
  platform::Instance& instance_;
};

// Makes the operations that the action and version check buttons call, for the session of the
// run; without it the program's own operations are made.
using OperationsFactory =
    std::function<std::unique_ptr<wizard::OperationsHooks>(session::Session& session)>;

// What the run's session holds once the program has started (the window, when there is one,
// built): the log header, the Windows language, the folder bases, the package read from our own
// executable and with it the user's language for good (ReadLanguageRequest's, then the package's
// InstallerLanguage), the JAWS installations named in that language with the chosen-folder entry
// last, the running JAWS. Every front end starts so. Returns how the package read went; past a
// failure nothing more is done.
package::ScanResult OpenSession(session::Session& session);

// The language the command line asks for: the last "/ui=fr" or "/ui=en" (any case), else Auto.
core::LanguageChoice LanguageOption(const std::vector<std::string>& arguments);
// Windows' display language and the command line's choice (/ui=) into the session, and the
// language they give until the package's own choice is read (OpenSession settles it).
void ReadLanguageRequest(session::Session& session, core::LanguageChoice commandLine);

// The wizard.
int Main(platform::Platform& platform, const OperationsFactory& makeOperations = {});
// The program with its command line (app/command_line.h): the usage box for "/?", the run
// without a window for "/quiet", else the wizard. Returns the process's exit code.
int Main(platform::Platform& platform, const std::vector<std::string>& arguments);

}  // namespace velu::app
