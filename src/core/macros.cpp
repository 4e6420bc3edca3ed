/*
 * Turns package destination templates into real folders from base folders looked up once through
 * the shell. ComputeFolderBases collects the bases with SpecialFolder, which keeps only absolute
 * paths and gives them a final separator. ResolveFolderMacros and MirrorPath then put those bases
 * into templates. ExpandTextMacros fills date masks and the name and version macros in free text.
 */
#include "core/macros.h"

#include <array>

#include "core/dates.h"
#include "core/text.h"

namespace velu::core {

bool IsAbsolutePath(std::string_view path) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // The drive form needs the backslash after the colon: "C:\x" is absolute, while "C:x" is not.
  if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return false;
  // \\server\share\ : both parts non-empty, then a separator.
  const std::size_t serverEnd = path.find('\\', 2);
  // A separator right after the leading pair ("\\\share") means an empty server name.
  if (serverEnd == std::string_view::npos || serverEnd == 2) return false;
  const std::size_t shareEnd = path.find('\\', serverEnd + 1);
  // "\\srv\share\" passes; "\\srv\share" without a final separator and "\\srv\\" with an empty
  // share do not.
  return shareEnd != std::string_view::npos && shareEnd > serverEnd + 1;
}

std::string SpecialFolder(platform::Shell& shell, platform::SpecialFolderId id) {
  std::string folder = shell.SpecialFolder(id);
  if (folder.empty()) return folder;
  folder = WithTrailingSeparator(folder);
  // A relative folder would put the user's files below wherever the program runs: refused like
  // an unknown one.
  return IsAbsolutePath(folder) ? folder : std::string();
}

FolderBases ComputeFolderBases(platform::Shell& shell) {
  FolderBases b;
  b.userAppData = SpecialFolder(shell, platform::SpecialFolderId::AppData);
  b.commonAppData = SpecialFolder(shell, platform::SpecialFolderId::CommonAppData);
  b.documents = SpecialFolder(shell, platform::SpecialFolderId::Documents);
  // Without its application data folder a JAWS folder is unknown, not a relative path.
  if (!b.userAppData.empty()) b.userJaws = b.userAppData + "Freedom Scientific\\JAWS\\";
  if (!b.commonAppData.empty()) b.sharedJaws = b.commonAppData + "Freedom Scientific\\JAWS\\";
  return b;
}

std::string WithTrailingSeparator(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '\\') out += '\\';
  return out;
}

std::string WithoutTrailingSeparator(std::string_view path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string ResolveFolderMacros(std::string_view templ, const FolderBases& bases,
                                std::string_view jawsScriptPath) {
  const std::array<std::pair<std::string_view, std::string_view>, 6> macros = {{
      {"%user%", bases.userJaws},
      {"%allusers%", bases.sharedJaws},
      {"%userappdata%", bases.userAppData},
      {"%allusersappdata%", bases.commonAppData},
      {"%mydoc%", bases.documents},
      {"%jawsscriptpath%", jawsScriptPath},
  }};
  // Only the trimmed, lowered copy is tested for the prefix; the replacement works on the template
  // as given.
  const std::string probe = text::LowerUtf8(text::Trim(templ));
  for (const auto& [macro, value] : macros) {
    // The first macro that starts the template wins, and then every case-insensitive occurrence of
    // it is replaced. The value loses its final separator, so "%User%\Settings" becomes the JAWS
    // base folder followed by "\Settings". An empty base leaves "\Settings".
    if (text::StartsWith(probe, macro))
      return text::ReplaceAllNoCase(templ, macro, WithoutTrailingSeparator(value));
  }
  return std::string(templ);
}

std::string MirrorPath(std::string_view templ, const FolderBases& bases) {
  // Dropping "%JawsScriptPath%" first leaves, for example, "\Settings"; that no longer starts with
  // a macro, so the next call returns it unchanged.
  const std::string rest = text::ReplaceAllNoCase(templ, "%JawsScriptPath%", "");
  std::string resolved = ResolveFolderMacros(rest, bases, "");
  // Without a colon the resolved path is already relative. With one, "C:\Prog\x" gives "Disque
  // C\Prog\x".
  const std::size_t first = resolved.find(':');
  if (first == std::string::npos) return resolved;
  const std::size_t second = resolved.find(':', first + 1);
  // With a second colon, only the text between the first two colons is kept and everything after
  // the second is dropped.
  const std::string between = second == std::string::npos
                                  ? resolved.substr(first + 1)
                                  : resolved.substr(first + 1, second - first - 1);
  return "Disque " + resolved.substr(0, first) + between;
}

std::string ExpandTextMacros(std::string_view mask, const TextMacroValues& values, std::int64_t now) {
  // Date masks are formatted before the names and versions go in, so those values are never read
  // as date masks.
  std::string out = FormatDate(mask, now);
  out = text::ReplaceAllNoCase(out, "%AN", values.applicationName);
  out = text::ReplaceAllNoCase(out, "%AV", values.applicationVersion);
  out = text::ReplaceAllNoCase(out, "%SN", values.scriptName);
  out = text::ReplaceAllNoCase(out, "%SV", values.scriptVersion);
  // Only spaces are trimmed, at both ends.
  return std::string(text::Trim(out));
}

}  // namespace velu::core
