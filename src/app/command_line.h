// The program's command line: "/?" (the usage), "/quiet" (a run without a window) and the
// options of that run. Read from the arguments as Windows splits them (CommandLineToArgvW: quotes
// group blanks, the program's own path left out), names without regard to case.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/texts.h"
#include "jaws/restart.h"
#include "session/choices.h"

namespace velu::app {

// The exit codes of a run without a window.
namespace exit_codes {
inline constexpr int Done = 0;
inline constexpr int OperationFailed = 1;
inline constexpr int BadCommandLine = 2;
inline constexpr int Busy = 3;  // another copy runs, or the script manager is open
inline constexpr int BadPackage = 4;
}  // namespace exit_codes

// Which JAWS versions a run without a window installs into.
enum class JawsSelection { Preselected, All, Running, Listed };

struct QuietOptions {
  std::optional<session::Action> action;   // /action=backup|install|copy|remove
  std::string actionValue;                 // as written, for messages
  JawsSelection jaws = JawsSelection::Preselected;
  std::vector<std::string> versions;       // /jaws=2024,2023 (JawsSelection::Listed)
  std::optional<std::string> language;     // /lang=fra, lower-cased
  bool shared = false;                     // /shared
  std::optional<std::string> folder;       // /folder=PATH, with a final "\"
  std::optional<std::string> group;        // /group=NAME
  bool allFiles = false;                   // /files=all
  std::optional<std::string> aliases;      // /aliases=a;b
  std::optional<std::string> password;     // /password=TEXT
  std::optional<jaws::RestartChoice> restart;  // /restart (Always) or /norestart (Never)
  core::LanguageChoice ui = core::LanguageChoice::Auto;  // /ui=fr|en: the language of the texts
  // The option names given (lower case, "restart" for /norestart too), for the checks that
  // depend on the action.
  std::vector<std::string> given;
  bool Given(const std::string& name) const;
};

struct CommandLine {
  bool usage = false;  // "/?"
  bool quiet = false;  // "/quiet" or "/q"
  std::string logFile;  // /log=FILE as written ("" without it); read even from a refused line
  std::string shown;    // the arguments as the log file shows them (the password's value hidden)
  QuietOptions options;
  std::string error;  // why the line is refused; "" when it is accepted
};

// Reads `arguments` (the program's path not among them). Without "/quiet" nor "/?", the options
// are not looked at (the wizard starts and ignores them).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace velu::app
