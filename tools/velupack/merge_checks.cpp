/*
 * Scans a merge file line by line and reports, as MergeWarning records, directive comments the
 * installer would ignore or could not remove again. CheckMergeFile skips a UTF-8 mark, splits the
 * content at CR, LF, CRLF or NUL, numbers the lines from 1 and hands each to CheckLine. CheckLine
 * recognises merge_tag and the merge directives, then checks tabs, missing arguments and whether
 * the installer's own tag removal finds the code again. Quoted texts are turned into UTF-8 for the
 * messages.
 */
#include "merge_checks.h"

#include "core/text.h"
#include "merge/merge_file.h"
#include "merge/script_reader.h"

namespace velu::velupack {

namespace {

constexpr std::string_view kNamed[] = {"merge_addendfunction", "merge_addendscript", "merge_replacescript",
                                        "merge_replacefunction"};
constexpr std::string_view kUnnamed[] = {"merge_addbegininclude", "merge_addendinclude"};

bool HasUtf8Mark(std::string_view content) { return content.substr(0, 3) == "\xEF\xBB\xBF"; }

// One line, as the installer reads it: trimmed of spaces, ";", the keyword up to the first
// space, its argument (a name, then the code, for the named directives).
void CheckLine(std::string_view content, std::string_view line, int number, std::vector<MergeWarning>& out) {
  const auto print = [&](std::string_view bytes) { return MergeTextForPrinting(bytes, content); };
  const std::string_view trimmed = text::Trim(line);
  if (trimmed.empty() || trimmed[0] != ';') return;
  std::string_view rest = text::Trim(trimmed.substr(1));
  // A tab does not separate words for the installer: a keyword glued to a tab is no keyword.
  std::string_view probe = rest;
  while (!probe.empty() && (probe[0] == ' ' || probe[0] == '\t')) probe.remove_prefix(1);
  // The keyword runs to the first blank and is lowered so that case does not matter. For
  // "Merge_Tag\tx" it is "merge_tag", and the character after it is a tab, so tabbed is true.
  const std::string lowered = text::LowerCp1252(probe.substr(0, probe.find_first_of(" \t")));
  const bool tabbed = probe.size() > lowered.size() && probe[lowered.size()] == '\t';
  bool known = lowered == "merge_tag";
  for (std::string_view k : kNamed) known |= lowered == k;
  for (std::string_view k : kUnnamed) known |= lowered == k;
  if (!known) return;
  // The probe is shorter than rest only when it skipped leading blanks that Trim kept, and that
  // case is reported as "preceded".
  if (tabbed || probe.size() != rest.size()) {
    out.push_back({number, "\"" + lowered + "\" is " + (tabbed ? "followed" : "preceded") +
                               " by a tab: the installer does not recognise it (separate the words with spaces)",
                   false});
    return;
  }
  // The argument is everything after the first space, trimmed, or empty when there is no space.
  const std::size_t space = rest.find(' ');
  const std::string_view argument = space == std::string_view::npos ? std::string_view{} : text::Trim(rest.substr(space));
  if (lowered == "merge_tag") {
    if (argument.find(']') != std::string_view::npos)
      out.push_back({number, "the tag \"" + print(argument) + "\" holds \"]\": the lines it marks could not be "
                             "found again, and removal would leave them behind",
                     true});
    return;
  }
  const bool named = lowered.find("include") == std::string::npos;
  std::string_view code = argument;
  if (named) {
    // "merge_addendfunction Foo x = 1" gives the name "Foo" and the code "x = 1". With no second
    // space the code is empty.
    const std::size_t nameEnd = argument.find(' ');
    code = nameEnd == std::string_view::npos ? std::string_view{} : text::Trim(argument.substr(nameEnd));
    const std::string_view name = argument.substr(0, argument.find(' '));
    const std::string what = lowered.find("script") != std::string::npos ? "script" : "function";
    if (!code.empty() && name.find('\t') != std::string_view::npos) {
      out.push_back({number, "\"" + lowered + "\": the " + what + " name holds a tab, which does not separate "
                             "words: it names no " + what, false});
      return;
    }
    if (argument.empty() || code.empty()) {
      const bool tab = argument.find('\t') != std::string_view::npos;
      out.push_back({number, "\"" + lowered + "\" needs a " + what + " name and a code line: the installer ignores it" +
                                 (tab ? " (a tab does not separate words)" : ""),
                     false});
      return;
    }
  } else if (code.empty()) {
    out.push_back({number, "\"" + lowered + "\" needs a code line: the installer ignores it", false});
    return;
  }
  // Asked of the installer's own cleanup: the line as it would be written, tag included, must
  // come out again.
  merge::MergeText written;
  // Appends the probe tag to the code and runs the installer's removal. If the tag survives, the
  // code hid it inside an open string or block comment.
  written.text = std::string(code) + merge::TagComment("velupack-probe");
  merge::RemoveTaggedText(written, "velupack-probe");
  if (written.text.find("velupack-probe") != std::string::npos)
    out.push_back({number, "the line \"" + print(code) + "\" leaves a string open or opens a block comment: "
                           "its tag would not be found again, and removal would leave it behind",
                   true});
}

}  // namespace

// Content carrying the UTF-8 mark is already UTF-8; otherwise its bytes are read as Windows-1252.
std::string MergeTextForPrinting(std::string_view bytes, std::string_view content) {
  return HasUtf8Mark(content) ? std::string(bytes) : text::Cp1252ToUtf8(bytes);
}

std::vector<MergeWarning> CheckMergeFile(std::string_view content) {
  std::vector<MergeWarning> out;
  // Skips the three mark bytes, so the first line does not start with them.
  std::size_t from = HasUtf8Mark(content) ? 3 : 0;
  int number = 1;
  while (from < content.size()) {
    std::size_t end = from;
    while (end < content.size() && content[end] != '\r' && content[end] != '\n' && content[end] != '\0') ++end;
    CheckLine(content, content.substr(from, end - from), number++, out);
    // CRLF counts as one break, so the number advances once. A break at the very end adds no empty
    // line, because the loop stops at the content's size.
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ++end;
    from = end + 1;
  }
  return out;
}

}  // namespace velu::velupack
