#include "merge/aliases.h"

#include <algorithm>
#include <cstdint>

#include "core/text.h"

namespace velu::merge {

std::vector<std::string> AliasList(std::string_view aliasField) {
  std::vector<std::string> out;
  std::string_view rest = text::Trim(aliasField);
  while (true) {
    const std::size_t semicolon = rest.find(';');
    const std::string piece(text::Trim(rest.substr(0, semicolon)));
    if (!piece.empty() && std::find(out.begin(), out.end(), piece) == out.end())
      out.push_back(piece);
    if (semicolon == std::string_view::npos) break;
    rest = rest.substr(semicolon + 1);
  }
  return out;
}

std::optional<char> AliasForbiddenCharacter(std::string_view alias) {
  for (const char c : alias) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '[' || c == ']' || c == '=' || c == ';') return c;
  }
  return std::nullopt;
}

std::string RewriteConfigNames(std::string_view content, const std::vector<std::string>& aliasesLower,
                               std::string_view newLines, bool removeOnly,
                               std::string_view scriptNameLower, bool utf8) {
  std::string out;
  out.reserve(content.size() + newLines.size() + 32);
  std::string section;
  bool placed = removeOnly;
  std::size_t from = 0;
  while (from < content.size()) {
    std::size_t end = from;
    while (end < content.size() && content[end] != '\r' && content[end] != '\n') ++end;
    const std::string_view line = content.substr(from, end - from);
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() &&
        content[end + 1] == '\n')
      ++end;
    from = end + 1;

    const std::string t = utf8 ? text::LowerUtf8(text::Trim(line)) : text::LowerCp1252(text::Trim(line));
    bool keep = true;
    bool header = false;
    if (!t.empty() && t[0] == '[' && t.find(']', 1) != std::string::npos) {
      section = std::string(text::Trim(std::string_view(t).substr(1, t.find(']', 1) - 1)));
      header = true;
    } else if (section == "confignames") {
      std::string_view key = t;
      key = key.substr(0, key.find(';'));
      const std::size_t equals = key.find('=');
      key = key.substr(0, equals);
      const bool named = std::find(aliasesLower.begin(), aliasesLower.end(), key) != aliasesLower.end();
      // A removal takes out only what an installation of this package wrote.
      const bool ours = equals != std::string_view::npos &&
                        text::Trim(std::string_view(t).substr(equals + 1)) == scriptNameLower;
      keep = !named || (removeOnly && !ours);
    }
    if (keep) {
      out += line;
      out += "\r\n";
    }
    // One section, as a person editing the file expects: the new lines go right after the
    // first "[ConfigNames]" header, even when nothing else follows it.
    if (header && section == "confignames" && !placed) {
      out += newLines;
      placed = true;
    }
  }
  if (!placed) {
    out += "[ConfigNames]\r\n";
    out += newLines;
  }
  return out;
}

bool UpdateAliases(platform::FileSystem& files, core::Log& log, const AliasJob& job,
                   bool removeOnly) {
  log.AddLogLine("* AliasUpdate( " + text::Dec(removeOnly ? 1 : 0) + " ) ");
  log.AddLogLine(" " + job.configNamesPath);
  if (text::Trim(job.aliasField).empty()) return true;

  log.AddProgressLine("");
  log.AddProgressLine(log.texts(core::Text::ProgressAliasSection));

  // An alias is written as the key of a line: "[x]" would open a section and cut the user's
  // later aliases out of [ConfigNames]. Such a list writes nothing.
  for (const auto& alias : AliasList(job.aliasField)) {
    if (AliasForbiddenCharacter(alias)) {
      log.AddLogLine("! Refused alias " + alias + " : a character an ini key cannot hold");
      log.AddProgressLine(log.texts(core::Text::ProgressAliasForbidden, alias));
      return false;
    }
  }

  // A file we could not save first is not rewritten.
  if (!BackupFile(files, log, job.backup, job.configNamesPath)) {
    log.AddProgressLine(log.texts(core::Text::ProgressConfigNamesMissing));
    return false;
  }
  std::vector<std::uint8_t> bytes;
  // A NUL byte means another encoding (UTF-16, say): rewriting it line by line would damage it.
  if (!files.ReadAll(job.configNamesPath, bytes) ||
      std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) != bytes.end()) {
    log.AddProgressLine(log.texts(core::Text::ProgressConfigNamesOpenError));
    return false;
  }
  std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A file marked UTF-8 is compared and written in UTF-8; any other in Windows-1252.
  const bool utf8 = text::StartsWithUtf8Bom(content);
  if (utf8) content.remove_prefix(text::kUtf8Bom.size());
  std::vector<std::string> aliasesLower;
  std::string newLines;
  const std::string scriptName = utf8 ? job.scriptName : text::Utf8ToCp1252Lossy(job.scriptName);
  const std::string scriptNameLower = utf8 ? text::LowerUtf8(scriptName) : text::LowerCp1252(scriptName);
  for (const auto& alias : AliasList(job.aliasField)) {
    const std::string written = utf8 ? alias : text::Utf8ToCp1252Lossy(alias);
    aliasesLower.push_back(utf8 ? text::LowerUtf8(written) : text::LowerCp1252(written));
    newLines += written + "=" + scriptName + "\r\n";
  }
  std::string output = utf8 ? std::string(text::kUtf8Bom) : std::string();
  output += RewriteConfigNames(content, aliasesLower, newLines, removeOnly, scriptNameLower, utf8);
  if (!files.WriteAll(job.configNamesPath, reinterpret_cast<const std::uint8_t*>(output.data()),
                      output.size())) {
    log.AddProgressLine(log.texts(core::Text::ProgressConfigNamesWriteError));
    return false;
  }
  return true;
}

}  // namespace velu::merge
