#include "operations/path_checks.h"

#include <array>
#include <cctype>
#include <utility>

#include "core/text.h"

namespace velu::operations {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Windows opens these as devices whatever the folder and the extension.
bool IsDeviceName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string base = AsciiLower(text::TrimRight(name.substr(0, dot)));
  for (const std::string_view device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
    if (base == device) return true;
  }
  if (base.size() < 4 || (base.compare(0, 3, "com") != 0 && base.compare(0, 3, "lpt") != 0))
    return false;
  const std::string_view number = std::string_view(base).substr(3);
  // A digit, or the superscripts one, two and three (UTF-8).
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

// UTF-16 units of UTF-8 text: what Windows counts in a name.
std::size_t Utf16Length(std::string_view s) {
  std::size_t units = 0;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) != 0x80) ++units;  // a lead byte
    if (c >= 0xF0) ++units;           // four bytes: a surrogate pair
  }
  return units;
}

struct Macro {
  std::string_view lower;
  std::string_view value;
};

// The folder macros, in the order the resolution tries them.
std::array<Macro, 6> Macros(const core::FolderBases& bases, std::string_view jawsScriptPath) {
  return {{{"%user%", bases.userJaws},
           {"%allusers%", bases.sharedJaws},
           {"%userappdata%", bases.userAppData},
           {"%allusersappdata%", bases.commonAppData},
           {"%mydoc%", bases.documents},
           {"%jawsscriptpath%", jawsScriptPath}}};
}

// The macro that begins the destination (blanks before it allowed), if any.
std::optional<Macro> LeadingMacro(std::string_view destination, const core::FolderBases& bases,
                                  std::string_view jawsScriptPath) {
  const std::string probe = text::LowerUtf8(text::TrimLeft(destination));
  for (const Macro& macro : Macros(bases, jawsScriptPath)) {
    if (text::StartsWith(probe, macro.lower)) return macro;
  }
  return std::nullopt;
}

}  // namespace

bool ForbiddenInName(char c) {
  return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
}

std::optional<std::string> NameProblem(std::string_view name) {
  if (name.empty()) return "an empty name";
  if (name == "." || name == "..") return "a step out of its folder";
  for (const char c : name) {
    if (ForbiddenInName(c)) return "a character Windows forbids in a name";
  }
  if (name.back() == '.' || name.back() == ' ') return "a name ending with a dot or a blank";
  if (IsDeviceName(name)) return "a device name of Windows";
  if (Utf16Length(name) > 255) return "a name longer than 255 characters";
  return std::nullopt;
}

std::optional<std::string> RelativeFolderProblem(std::string_view path) {
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) {
      if (auto problem = NameProblem(path.substr(start, end - start))) return problem;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> DestinationProblem(std::string_view destination) {
  const core::FolderBases none;
  const std::optional<Macro> macro = LeadingMacro(destination, none, "");
  if (!macro) return "no folder macro at its start";
  const std::string_view rest = text::TrimLeft(destination).substr(macro->lower.size());
  if (rest.empty() || !IsSeparator(rest.front()) || !IsSeparator(rest.back()))
    return "no separator after its folder macro or at its end";
  return RelativeFolderProblem(rest);
}

ResolvedFolder ResolveDestination(std::string_view destination, const core::FolderBases& bases,
                                  std::string_view jawsScriptPath) {
  ResolvedFolder out;
  if ((out.problem = DestinationProblem(destination))) return out;
  const std::optional<Macro> macro = LeadingMacro(destination, bases, jawsScriptPath);
  const std::string base = core::WithoutTrailingSeparator(macro->value);
  if (base.empty()) {
    out.problem = "the folder its macro stands for is unknown";
    return out;
  }
  std::string folder = core::ResolveFolderMacros(destination, bases, jawsScriptPath);
  // Blanks before the macro stay in front of the folder, and a second macro further on is
  // replaced too: either way the folder would not be the one the macro names.
  if (!text::StartsWith(folder, base) || folder.size() == base.size() ||
      !IsSeparator(folder[base.size()])) {
    out.problem = "a path out of the folder its macro stands for";
    return out;
  }
  if ((out.problem = RelativeFolderProblem(std::string_view(folder).substr(base.size())))) return out;
  out.folder = std::move(folder);
  return out;
}

ResolvedFolder MirrorDestination(std::string_view destination, const core::FolderBases& bases) {
  ResolvedFolder out;
  if ((out.problem = DestinationProblem(destination))) return out;
  std::string mirror = core::MirrorPath(destination, bases);
  // A second drive in the resolved text cuts the mirror short, and the name would be glued on.
  if (mirror.empty() || !IsSeparator(mirror.back())) {
    out.problem = "a path that cannot be mirrored below another folder";
    return out;
  }
  if ((out.problem = RelativeFolderProblem(mirror))) return out;
  out.folder = std::move(mirror);
  return out;
}

ResolvedPath ResolveFilePath(std::string_view name, std::string_view destination,
                             const core::FolderBases& bases, std::string_view jawsScriptPath) {
  ResolvedPath out;
  if (auto problem = NameProblem(name)) {
    out.problem = "name " + std::string(name) + " : " + *problem;
    return out;
  }
  const ResolvedFolder folder = ResolveDestination(destination, bases, jawsScriptPath);
  if (folder.problem) {
    out.problem = "destination " + std::string(destination) + " : " + *folder.problem;
    return out;
  }
  out.path = folder.folder + std::string(name);
  return out;
}

}  // namespace velu::operations
