// The package's application aliases in the "[ConfigNames]" section of ConfigNames.Ini.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "merge/backup.h"
#include "platform/platform.h"

namespace velu::merge {

// What the alias update needs; filled by the wizard.
struct AliasJob {
  std::string configNamesPath;  // destination folder + "ConfigNames.Ini"
  std::string aliasField;       // the alias field's text (the selected group's aliases)
  std::string scriptName;       // the package's configuration name
  BackupPlace backup;
};

// The aliases of the field: split at ";", trimmed, empty and repeated ones dropped, in order.
std::vector<std::string> AliasList(std::string_view aliasField);

// What an alias must not hold, since it is written as a key of an ini line: "[" or "]" (a
// section header), "=" (the end of the key), ";" (a comment) or a control character (the end
// of the line). Returns the first such character, or nullopt when the alias can be written.
std::optional<char> AliasForbiddenCharacter(std::string_view alias);

// The new ConfigNames.Ini bytes (no byte-order mark) from the old ones. Unless removeOnly,
// every line of "[ConfigNames]" naming one of the aliases (lower-cased) is dropped and
// `newLines` go right after the section's header, or into a section appended at the end. With
// removeOnly, only the lines that name an alias and the package's own configuration name
// (`scriptNameLower`, lowered) are dropped: a line the user wrote for another configuration
// stays. Lines are lowered as Windows-1252 bytes, or as UTF-8 text (`utf8`, a file marked UTF-8).
std::string RewriteConfigNames(std::string_view content, const std::vector<std::string>& aliasesLower,
                               std::string_view newLines, bool removeOnly,
                               std::string_view scriptNameLower, bool utf8 = false);

// Adds or replaces the package's alias lines, or only removes them (removeOnly). True when there
// was nothing to do or the file was written. An alias holding a forbidden character writes
// nothing and fails.
bool UpdateAliases(platform::FileSystem& files, core::Log& log, const AliasJob& job,
                   bool removeOnly);

}  // namespace velu::merge
