/*
 * Runs the merge-preview command: reads a Default.Jss and merge files, runs the installer's merge
 * engine on them, and prints or writes the text the installer would save. RunMergePreview reads
 * each input, prints CheckMergeFile warnings, then goes through the merge files in order on one
 * shared MergeText, removing each file's earlier insertions and merging it in. It then builds a
 * copy of the original with those insertions removed. ReportUnmatched tests each script or
 * function directive against that copy with Lands, and blanks block-comment delimiters to explain
 * a miss. A conflict from any merge stops the run before output.
 */
#include "merge_preview.h"

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "host_files.h"
#include "merge/merge_file.h"
#include "merge/script_reader.h"
#include "merge_checks.h"

namespace velu::velupack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: velupack merge-preview [--remove] DEFAULT.JSS MERGEFILE... [-o OUT]\n"
    "  Prints the Default.Jss that the installer would save after merging the merge files\n"
    "  into DEFAULT.JSS (or, with --remove, after removing their earlier insertions), and\n"
    "  warns about what would not work: directives the installer would ignore or that match\n"
    "  no script or function, lines it could not remove again. With --remove, only the\n"
    "  warnings that concern the removal.\n"
    "  DEFAULT.JSS may be \"-\" for the standard input. OUT is written beside its place and\n"
    "  renamed into place; it may be DEFAULT.JSS itself, never a merge file.\n"
    "  A merge file without a merge_tag line is tagged with its path as given here, less\n"
    "  \".velumerge.jss\", as the installer tags it with the path it installed it to.\n"
    "  Exit codes: 0 done, 1 failure (nothing written), 2 the command line is wrong.\n";

// Builds the path from the UTF-8 bytes as a u8string, so non-ASCII names keep their characters on
// every system.
fs::path P(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// The whole file ("-" is the standard input, read in chunks so that pipes work too).
bool ReadInput(const std::string& path, std::string& out, std::string& why) {
  if (path != "-") {
    if (ReadWholeFile(P(path), out)) return true;
    why = WhyUnreadable(P(path));
    return false;
  }
  out.clear();
  char chunk[65536];
  // A failed read still leaves the final partial chunk in gcount, so it is appended before the
  // loop stops. End of file alone sets only failbit, and only badbit counts as a failure.
  while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0)
    out.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
  // Set in advance; callers read it only when false is returned.
  why = "the standard input cannot be read";
  return !std::cin.bad();
}

struct Source {
  std::string path;
  std::string content;
  merge::MergeFile mergeFile;
};

std::string Clean(std::string text, const std::vector<Source>& sources) {
  merge::MergeText mt;
  mt.text = std::move(text);
  // Removes each merge file's earlier insertions in command-line order, giving the Default.Jss as
  // the merge pass would find it with none of them present.
  for (const auto& s : sources) merge::RemoveTaggedText(mt, s.mergeFile);
  return mt.text;
}

// The line of each directive of a merge file, in the order of its entries: the lines the
// installer's own parser takes a directive from.
std::vector<int> DirectiveLines(std::string_view content, const std::string& path) {
  std::vector<int> lines;
  std::size_t from = 0;
  int number = 1;
  // Splits lines as the installer does: CR, LF and NUL each end a line, and CR LF ends only one.
  while (from < content.size()) {
    std::size_t end = from;
    while (end < content.size() && content[end] != '\r' && content[end] != '\n' && content[end] != '\0') ++end;
    // A line on its own gives its directive, then the closing Include.
    if (merge::ParseMergeFile(content.substr(from, end - from), path).entries.size() > 1) lines.push_back(number);
    ++number;
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ++end;
    from = end + 1;
  }
  // ReportUnmatched reads index k as the line of entry k, and prints no line number when k is past
  // the end.
  return lines;
}

// Whether the merge file's entry `k` alone inserts anything into `text` (or meets another
// package's replacement).
bool Lands(const std::string& text, const merge::MergeFile& mergeFile, std::size_t k) {
  // A one-entry merge file under a fixed tag of its own, so its insertion is not mixed up with
  // those of the real merge files.
  merge::MergeFile probe;
  probe.tag = probe.tagUtf8 = "velupack merge-preview probe";
  probe.entries = {mergeFile.entries[k]};
  // The UTF-8 form is copied only when the merge file has one for this entry.
  if (k < mergeFile.entriesUtf8.size()) probe.entriesUtf8 = {mergeFile.entriesUtf8[k]};
  merge::MergeText mt;
  mt.text = text;
  // Removes any text already carrying the probe's tag, so the size compared below starts without
  // it.
  merge::RemoveTaggedText(mt, probe);
  const std::size_t before = mt.text.size();
  merge::MergeInto(mt, probe);
  // A size change means the entry inserted something. A conflict counts too, since the entry then
  // met another package's replacement.
  return mt.text.size() != before || !mt.conflicts.empty();
}

// `text` with the delimiters of its block comments blanked, so that what they hide is code:
// strings, ";" comments (to the end of their line) and block comments read as the compiler
// reads them.
std::string WithoutBlockComments(std::string text) {
  enum class State { Code, String, LineComment, BlockComment } state = State::Code;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const bool pair = k + 1 < text.size();
    switch (state) {
      case State::Code:
        if (c == '"') state = State::String;
        else if (c == ';') state = State::LineComment;
        else if (c == '/' && pair && text[k + 1] == '*') text[k] = text[k + 1] = ' ', ++k, state = State::BlockComment;
        break;
      case State::String:
        // A string also ends at a line break, so an unclosed quote cannot swallow the rest of the
        // file.
        if (c == '"' || c == '\n') state = State::Code;
        break;
      case State::LineComment:
        if (c == '\n') state = State::Code;
        break;
      case State::BlockComment:
        if (c == '*' && pair && text[k + 1] == '/') text[k] = text[k + 1] = ' ', ++k, state = State::Code;
        break;
    }
  }
  return text;
}

// Each script or function directive that lands nowhere in `original`: said so, and whether a
// block comment hides its block.
void ReportUnmatched(const std::string& defaultName, const std::string& original, const Source& s) {
  const std::vector<int> lines = DirectiveLines(s.content, s.path);
  std::optional<std::string> uncommented;
  for (std::size_t k = 0; k < s.mergeFile.entries.size(); ++k) {
    const merge::MergeEntry& e = s.mergeFile.entries[k];
    // Only the low byte of the kind names the target; entries for other targets are skipped.
    const std::int32_t target = e.kind & 0xFF;
    if ((target != merge::TargetScript && target != merge::TargetFunction) || Lands(original, s.mergeFile, k)) continue;
    // Computed once, on the first directive that misses, and reused for the rest.
    if (!uncommented) uncommented = WithoutBlockComments(original);
    const std::string what = target == merge::TargetScript ? "script" : "function";
    const std::string name = MergeTextForPrinting(e.name, s.content);
    std::cerr << "warning: " << s.path << (k < lines.size() ? ":" + std::to_string(lines[k]) : std::string()) << ": ";
    // Landing once the delimiters are blanked means the target exists but is hidden in a block
    // comment.
    if (Lands(*uncommented, s.mergeFile, k))
      std::cerr << "the " << what << " \"" << name << "\" stands inside a block comment (/* ... */) of " << defaultName
                << ": the installer merges nothing into it\n";
    else
      std::cerr << "no " << what << " \"" << name << "\" in " << defaultName << ": the directive merges nothing\n";
  }
}

}  // namespace

int RunMergePreview(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  // RunProgram passes the command name along with the arguments.
  if (!args.empty() && args[0] == "merge-preview") args.erase(args.begin());
  bool removeOnly = false;
  std::string outPath;
  std::vector<std::string> files;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--remove") {
      removeOnly = true;
    } else if (args[k] == "-o" || args[k] == "--output") {
      if (k + 1 >= args.size()) {
        std::cerr << "velupack merge-preview: " << args[k] << " needs a value\n" << kUsage;
        return 2;
      }
      outPath = args[++k];
    } else if (args[k] == "-h" || args[k] == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (args[k].size() > 1 && args[k][0] == '-') {
      std::cerr << "velupack merge-preview: unknown option \"" << args[k] << "\"\n" << kUsage;
      return 2;
    } else {
      files.push_back(args[k]);
    }
  }
  if (files.size() < 2) {
    std::cerr << kUsage;
    return 2;
  }

  std::string original, why;
  if (!ReadInput(files[0], original, why)) {
    std::cerr << "velupack merge-preview: cannot read " << files[0] << ": " << why << "\n";
    return 1;
  }
  // A Default.Jss the installer would refuse stops the run here, before any merge file is read.
  if (!merge::IsLoadableText(original)) {
    std::cerr << "velupack merge-preview: " << files[0]
              << " holds a NUL byte: the installer does not process it (\"! Erreur durant le "
                 "chargement\") and leaves it as it is\n";
    return 1;
  }
  std::vector<Source> sources;
  for (std::size_t k = 1; k < files.size(); ++k) {
    Source s;
    s.path = files[k];
    if (!ReadInput(files[k], s.content, why)) {
      std::cerr << "velupack merge-preview: cannot read " << files[k] << ": " << why << "\n";
      return 1;
    }
    // Checked before anything is merged, because renaming the output into place would replace a
    // merge file being read. The Default.Jss itself may be the output.
    if (!outPath.empty() && files[k] != "-" && SameFile(P(outPath), P(files[k]))) {
      std::cerr << "velupack merge-preview: the output " << outPath << " is the merge file " << files[k]
                << ": choose another -o (nothing written)\n";
      return 1;
    }
    s.mergeFile = merge::ParseMergeFile(s.content, files[k]);
    // With --remove, only the warnings flagged as concerning the removal are printed.
    for (const MergeWarning& w : CheckMergeFile(s.content))
      if (w.removal || !removeOnly) std::cerr << "warning: " << files[k] << ":" << w.line << ": " << w.message << "\n";
    sources.push_back(std::move(s));
  }

  // Line ends are normalised only in this copy, which feeds the warnings; the merge starts from
  // the original bytes.
  std::string normalised = original;
  merge::NormaliseLineEnds(normalised);

  merge::MergeText mt;
  mt.text = original;
  std::string conflicts;
  for (const auto& s : sources) {
    // Each merge file first removes its own earlier insertions, then merges. With --remove the
    // merge is skipped, leaving only the removal.
    merge::RemoveTaggedText(mt, s.mergeFile);
    if (removeOnly) continue;
    merge::MergeInto(mt, s.mergeFile);
    // Collected after each merge file, so one report covers every file.
    conflicts += mt.conflicts;
  }
  if (!conflicts.empty()) {
    std::cerr << conflicts << "velupack merge-preview: replacement conflict: the installer would "
                              "save nothing\n";
    return 1;
  }
  if (!removeOnly) {
    // Against the text without the earlier insertions of these merge files, as the pass saw it.
    const std::string clean = Clean(normalised, sources);
    for (const auto& s : sources) ReportUnmatched(files[0], clean, s);
    // Round-trip check: cleaning the merged result must give the same text as cleaning the
    // original.
    if (Clean(mt.text, sources) != clean) {
      std::cerr << "warning: removing these merge files again would not give back this "
                   "Default.Jss\n";
    }
  }

  // Converted to the installer's saved form before it is printed or written.
  const std::string saved = merge::ToSavedText(mt.text);
  if (outPath.empty()) {
    std::cout.write(saved.data(), static_cast<std::streamsize>(saved.size()));
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "velupack merge-preview: cannot write the standard output\n";
      return 1;
    }
    return 0;
  }
  if (!WriteFileAtomically(P(outPath), saved, why)) {
    std::cerr << "velupack merge-preview: cannot write " << outPath << ": " << why << " (nothing written)\n";
    return 1;
  }
  return 0;
}

}  // namespace velu::velupack
