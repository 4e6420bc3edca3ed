// The new-version check: the package's web folder holds a small ini file (named after the
// application and its version) giving the date and address of the newest version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/questions.h"
#include "session/session.h"

namespace velu::operations {

// The date mask of the version file and of the log lines about it.
inline constexpr std::string_view kVersionDateMask = "%dd/%mm/%yyyy %hh:%ii";

// What a version file says. Only keys before the first section header count; keys are matched
// without regard to case, values are trimmed; ";" lines are comments; a UTF-8 or UTF-16
// byte-order mark is accepted (without one, text that is not UTF-8 is read as Windows-1252).
// The first line of a key wins.
struct VersionFile {
  std::string newVersionName;           // "Name New Version", "" when missing
  std::optional<std::int64_t> newDate;  // "New Date", nullopt when missing or not a date
};
VersionFile ReadVersionFile(std::string_view bytes);

// The address to open for the new version: a web or mail address as the address filter lets
// it through, or a bare file name taken relative to `updateSiteUrl`; nullopt for anything else.
std::optional<std::string> NewVersionAddress(std::string_view name, std::string_view updateSiteUrl);

// `name` with every character Windows forbids in a file name left out.
std::string FileNameOnly(std::string_view name);

// The check itself: `automatic` for the start-up check, which says nothing unless a newer
// version exists. The version file is downloaded into the temporary folder (an absolute one,
// under a name the file name checks accept) and removed again on every path; a file that
// cannot be had or read back is told as the site not answering. The question (`questions`)
// names the address « Oui » opens. True when the program is to end: the new version accepted
// and opened from the button (the start-up check goes on into the wizard).
bool CheckForNewVersion(session::Session& session, core::Questions& questions, bool automatic);

}  // namespace velu::operations
