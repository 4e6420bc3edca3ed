// The installation without a window ("/quiet"): one action carried out from the command line's
// options, into one JAWS version after another, with no window, no sound, no question and no
// message box; what happened goes to the log file of "/log", how it ended to the exit code.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/lines_ui.h"
#include "platform/platform.h"
#include "session/choices.h"
#include "session/session.h"

namespace velu::app {

// The user interface of a run without a window: nothing is shown; the log and progress lines
// are kept in the order they were written (all of them: the log file is not bounded as the
// wizard's log list is), and a message box, which nobody would see, becomes a line too.
class QuietUi final : public core::LinesUi {
 public:
  std::vector<std::string> lines;

  void AppendLine(platform::Control control, const std::string& text) override;
  platform::MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                      platform::MessageButtons buttons) override;
};

// The choices of each run of the operations, in order, or why the options cannot be carried out
// on this computer with this package (the session opened, the password already tried).
struct QuietPlan {
  std::vector<session::Choices> runs;
  std::string error;
};
// The options give what they name; every choice they leave open is the wizard's own
// preselection (session/preselection.h), the group and the language for each version. The
// restart the package asks for is done without a question.
QuietPlan PlanQuietRun(const session::Session& session, const QuietOptions& options);

// The whole run, from the command line to the exit code (exit_codes). `platform.ui` is never
// used: no window is made and no box is shown.
int RunQuiet(platform::Platform& platform, const CommandLine& line);

}  // namespace velu::app
