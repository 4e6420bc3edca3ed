/*
 * Reads the program's arguments into a CommandLine in two passes. The first pass looks at every
 * argument, even ones it will refuse: it builds `shown` with the password's value hidden, and it
 * sets `usage`, `quiet` and the first /log value, so a refused line can still be logged. The
 * second pass checks the arguments in order and stops at the first problem, leaving `error` set
 * and `options` filled only up to that point. kOptions maps each written name to a slot, and
 * ReadValue turns a slot's value into QuietOptions fields.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/quiet_texts.h"
#include "core/macros.h"
#include "core/text.h"

namespace velu::app {
namespace {

namespace texts = quiet_texts;

enum class Takes { Nothing, Value };

// The options: the name written, the name it counts as (a second one is a repetition), whether
// it takes a value.
struct OptionRow {
  std::string_view name;
  std::string_view slot;
  Takes takes;
};
// Lookup is an exact match on the lower-cased name. /q shares the "quiet" slot and /norestart
// shares the "restart" slot, so writing both names of one slot counts as a repetition.
constexpr std::array<OptionRow, 16> kOptions = {{
    {"?", "?", Takes::Nothing},
    {"quiet", "quiet", Takes::Nothing},
    {"q", "quiet", Takes::Nothing},
    {"action", "action", Takes::Value},
    {"jaws", "jaws", Takes::Value},
    {"lang", "lang", Takes::Value},
    {"shared", "shared", Takes::Nothing},
    {"folder", "folder", Takes::Value},
    {"group", "group", Takes::Value},
    {"files", "files", Takes::Value},
    {"aliases", "aliases", Takes::Value},
    {"password", "password", Takes::Value},
    {"restart", "restart", Takes::Nothing},
    {"norestart", "restart", Takes::Nothing},
    {"log", "log", Takes::Value},
    {"ui", "ui", Takes::Value},
}};

struct ActionName {
  std::string_view name;
  session::Action action;
};
constexpr std::array<ActionName, 4> kActionNames = {{{"backup", session::Action::InstallAfterBackup},
                                                      {"install", session::Action::Install},
                                                      {"copy", session::Action::CopyToFolder},
                                                      {"remove", session::Action::RemoveAssociation}}};

// Only A to Z are changed; bytes above 0x7F stay as they are, so an accented letter keeps its case
// here.
std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct Argument {
  std::string name;  // lower case, without the "/"
  bool hasValue = false;
  std::string value;
};

// A name needs the leading "/" and at least one more character. For example, "/Jaws= 2024" gives
// the name "jaws" and the value " 2024" as written, and "/=x" gives an empty name that no row
// matches.
std::optional<Argument> Split(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '/') return std::nullopt;
  const std::size_t equals = argument.find('=');
  Argument a;
  // Without "=", the name runs to the end; with it, the name is the equals - 1 characters after
  // the slash.
  a.name = AsciiLower(std::string_view(argument).substr(1, equals == std::string::npos ? std::string::npos : equals - 1));
  if (equals != std::string::npos) {
    a.hasValue = true;
    a.value = argument.substr(equals + 1);
  }
  return a;
}

const OptionRow* FindOption(const std::string& name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// A path of the command line: Windows' splitting turns the backslash before a closing quote
// into a quote ("C:\Mes scripts\" gives C:\Mes scripts"), which no path can hold.
std::string PathProblem(const std::string& name, const std::string& path, bool mustBeAbsolute) {
  // Checked for /log as well as /folder; only /folder must also be absolute.
  if (path.find('"') != std::string::npos) return texts::QuoteInPath(name);
  if (mustBeAbsolute && !core::IsAbsolutePath(path)) return texts::NotAbsolute(name, path);
  return {};
}

// Reads one accepted option's value into `options`; the reason when the value is refused.
std::string ReadValue(const std::string& slot, const Argument& a, QuietOptions& options) {
  // Comparisons use the trimmed, lower-cased value; fields that keep text take it from a.value
  // instead.
  const std::string lower = AsciiLower(text::Trim(a.value));
  if (slot == "action") {
    for (const ActionName& known : kActionNames) {
      if (known.name == lower) options.action = known.action;
    }
    // Kept even when no name matched, so the refusal can quote what was written.
    options.actionValue = a.value;
    if (!options.action) return texts::BadValue(a.name, a.value, "backup, install, copy, remove");
  } else if (slot == "jaws") {
    if (lower == "all") {
      options.jaws = JawsSelection::All;
    } else if (lower == "running") {
      options.jaws = JawsSelection::Running;
    } else {
      options.jaws = JawsSelection::Listed;
      // Splits the lower-cased list on commas and trims each part. "2024, 2023" gives "2024" then
      // "2023"; "2024,,2023" is refused as an empty version, and "2024,2024" as a repeated one.
      std::size_t start = 0;
      while (true) {
        const std::size_t comma = lower.find(',', start);
        // For the last part, comma is npos and comma - start wraps around, so substr takes the
        // rest of the string.
        const std::string version(text::Trim(std::string_view(lower).substr(start, comma - start)));
        if (version.empty()) return texts::kEmptyVersion;
        if (std::find(options.versions.begin(), options.versions.end(), version) != options.versions.end())
          return texts::VersionTwice(version);
        options.versions.push_back(version);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
  } else if (slot == "lang") {
    if (lower.empty()) return texts::ValueNeeded(a.name);
    // Emptiness is judged on the ASCII-lowered text, but the stored language is lowered by
    // LowerUtf8, so non-ASCII letters are lowered too.
    options.language = text::LowerUtf8(text::Trim(a.value));
  } else if (slot == "folder") {
    const std::string path(text::Trim(a.value));
    if (path.empty()) return texts::ValueNeeded(a.name);
    if (std::string problem = PathProblem(a.name, path, true); !problem.empty()) return problem;
    // The trimmed path gets a final separator: "C:\Scripts" is stored as "C:\Scripts\".
    options.folder = core::WithTrailingSeparator(path);
  } else if (slot == "group") {
    if (lower.empty()) return texts::ValueNeeded(a.name);
    options.group = std::string(text::Trim(a.value));
  } else if (slot == "files") {
    if (lower != "default" && lower != "all") return texts::BadValue(a.name, a.value, "default, all");
    options.allFiles = lower == "all";
  } else if (slot == "ui") {
    if (lower == "fr") {
      options.ui = core::LanguageChoice::French;
    } else if (lower == "en") {
      options.ui = core::LanguageChoice::English;
    } else {
      return texts::BadValue(a.name, a.value, "fr, en");
    }
  } else if (slot == "aliases") {
    // Aliases and password are stored untrimmed and unchecked, even when empty.
    options.aliases = a.value;
  } else if (slot == "password") {
    options.password = a.value;
  }
  // An empty string means the value was accepted.
  return {};
}

}  // namespace

bool QuietOptions::Given(const std::string& name) const {
  return std::find(given.begin(), given.end(), name) != given.end();
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // What decides the kind of run, and where a refusal is written, is read first.
  for (const std::string& argument : arguments) {
    const std::optional<Argument> a = Split(argument);
    const OptionRow* row = a ? FindOption(a->name) : nullptr;
    if (!line.shown.empty()) line.shown += ' ';
    // row is non-null only when Split succeeded, so a is valid here. "/Password=abc" is shown as
    // "/Password=***", keeping the name as written.
    const bool secret = row != nullptr && row->slot == "password" && a->hasValue;
    const std::string written = secret ? argument.substr(0, argument.find('=') + 1) + "***" : argument;
    // An argument with a blank is shown in quotes, so the log shows where it begins and ends.
    line.shown += written.find(' ') != std::string::npos ? "\"" + written + "\"" : written;
    if (row == nullptr) continue;
    if (row->slot == "?") line.usage = true;
    if (row->slot == "quiet") line.quiet = true;
    // Only the first /log with a value is kept; a second one is refused later as a repetition.
    if (row->slot == "log" && a->hasValue && line.logFile.empty()) line.logFile = std::string(text::Trim(a->value));
  }

  QuietOptions& options = line.options;
  for (const std::string& argument : arguments) {
    const std::optional<Argument> a = Split(argument);
    if (!a) {
      line.error = texts::NotAnOption(argument);
      return line;
    }
    const OptionRow* row = FindOption(a->name);
    if (row == nullptr) {
      line.error = texts::UnknownOption(argument);
      return line;
    }
    const std::string slot(row->slot);
    // The slot is recorded before its value is checked, so a repeat is refused even when the first
    // copy is the one in error.
    if (options.Given(slot)) {
      line.error = slot == "restart" ? texts::kRestartTwice : texts::RepeatedOption(row->slot);
      return line;
    }
    options.given.push_back(slot);
    if (row->takes == Takes::Nothing && a->hasValue) {
      line.error = texts::NoValueTaken(a->name);
      return line;
    }
    if (row->takes == Takes::Value && !a->hasValue) {
      line.error = texts::ValueNeeded(a->name);
      return line;
    }
    if (slot == "shared") options.shared = true;
    if (slot == "restart")
      options.restart = a->name == "restart" ? jaws::RestartChoice::Always : jaws::RestartChoice::Never;
    // The value comes from the first pass, so a /log whose value trims to nothing is refused here.
    if (slot == "log") {
      if (line.logFile.empty()) {
        line.error = texts::ValueNeeded(a->name);
        return line;
      }
      if (std::string problem = PathProblem(a->name, line.logFile, false); !problem.empty()) {
        line.error = problem;
        return line;
      }
    }
    // /log is left out because its value was read in the first pass; the value-less options were
    // handled just above.
    if (row->takes == Takes::Value && slot != "log") {
      if (std::string problem = ReadValue(slot, *a, options); !problem.empty()) {
        line.error = problem;
        return line;
      }
    }
  }
  return line;
}

}  // namespace velu::app
