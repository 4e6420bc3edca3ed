// Folder macros (package destinations are templates that begin with one), text macros, the
// special-folder lookup and the two trailing-separator helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace velu::core {

// The base folders the folder macros stand for, computed once at start. Each is absolute and
// ends with "\", or is empty when the shell does not know the folder (a macro standing for an
// empty base is refused by the path checks).
struct FolderBases {
  std::string userJaws;       // %User%: user application data + "Freedom Scientific\JAWS\"
  std::string sharedJaws;     // %AllUsers%: common application data + "Freedom Scientific\JAWS\"
  std::string userAppData;    // %UserAppData%
  std::string commonAppData;  // %AllUsersAppData%
  std::string documents;      // %MyDoc%
};

// Whether `path` is absolute: a drive ("C:\...") or a share ("\\server\share\..."). Anything
// else would be taken below the current folder.
bool IsAbsolutePath(std::string_view path);

// The shell folder with a final "\", or "" when Windows does not know it or gives a path that
// is not absolute.
std::string SpecialFolder(platform::Shell& shell, platform::SpecialFolderId id);
// The bases; those of the JAWS folders are empty when their application data folder is.
FolderBases ComputeFolderBases(platform::Shell& shell);

std::string WithTrailingSeparator(std::string_view path);     // "" gives "\"
std::string WithoutTrailingSeparator(std::string_view path);

// The real folder of a destination template; `jawsScriptPath` is the destination folder of the
// selected installation (what "%JawsScriptPath%" stands for). Only a macro that begins the
// template (spaces before it allowed) is expanded; any other template comes back unchanged.
std::string ResolveFolderMacros(std::string_view templ, const FolderBases& bases,
                                std::string_view jawsScriptPath);
// The macro-free relative form of a destination, appended to a base folder by the copy and the
// backups: "%JawsScriptPath%" removed, other macros resolved, "C:" turned into "Disque C".
std::string MirrorPath(std::string_view templ, const FolderBases& bases);

struct TextMacroValues {
  std::string applicationName;     // %AN
  std::string applicationVersion;  // %AV
  std::string scriptName;          // %SN
  std::string scriptVersion;       // %SV
};

// Formats the date masks with `now`, replaces the text macros, trims spaces.
std::string ExpandTextMacros(std::string_view mask, const TextMacroValues& values, std::int64_t now);

}  // namespace velu::core
