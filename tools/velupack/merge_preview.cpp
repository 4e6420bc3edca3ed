#include "merge_preview.h"

#include <cstddef>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "merge/merge_file.h"
#include "merge/script_reader.h"

namespace velu::velupack {
namespace {

constexpr std::string_view kUsage =
    "usage: velupack merge-preview [--remove] DEFAULT.JSS MERGEFILE... [-o OUT]\n"
    "  Prints the Default.Jss that the installer would save after merging the merge files\n"
    "  into DEFAULT.JSS (or, with --remove, after removing their earlier insertions).\n"
    "  DEFAULT.JSS may be \"-\" for the standard input.\n"
    "  A merge file without a merge_tag line is tagged with its path as given here, less\n"
    "  \".velumerge.jss\", as the installer tags it with the path it installed it to.\n";

// The whole file ("-" is the standard input), read in chunks so that pipes work too.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) return false;
    in = &file;
  }
  out.clear();
  char chunk[65536];
  while (in->read(chunk, sizeof chunk) || in->gcount() > 0)
    out.append(chunk, static_cast<std::size_t>(in->gcount()));
  return !in->bad();
}

// Merge lines the cleanup could not find again.
void WarnUnsafeMergeLines(const std::string& name, const merge::MergeFile& mergeFile) {
  for (const auto& e : mergeFile.entries) {
    std::size_t quotes = 0;
    for (char c : e.text) quotes += c == '"';
    if (quotes % 2 != 0 || e.text.find("/*") != std::string::npos ||
        e.text.find("*/") != std::string::npos) {
      std::cerr << "warning: " << name << ": the line \"" << e.text
                << "\" leaves a string open or holds a comment delimiter: its tag would not be "
                   "found again, and removal would leave it behind\n";
    }
  }
}

struct Source {
  std::string path;
  merge::MergeFile mergeFile;
};

std::string Clean(std::string text, const std::vector<Source>& sources) {
  merge::MergeText mt;
  mt.text = std::move(text);
  for (const auto& s : sources) merge::RemoveTaggedText(mt, s.mergeFile);
  return mt.text;
}

}  // namespace

int RunMergePreview(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (!args.empty() && args[0] == "merge-preview") args.erase(args.begin());
  bool removeOnly = false;
  std::string outPath;
  std::vector<std::string> files;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--remove") {
      removeOnly = true;
    } else if (args[k] == "-o" || args[k] == "--output") {
      if (k + 1 >= args.size()) {
        std::cerr << kUsage;
        return 2;
      }
      outPath = args[++k];
    } else if (args[k] == "-h" || args[k] == "--help") {
      std::cout << kUsage;
      return 0;
    } else {
      files.push_back(args[k]);
    }
  }
  if (files.size() < 2) {
    std::cerr << kUsage;
    return 2;
  }

  std::string original;
  if (!ReadFile(files[0], original)) {
    std::cerr << "velupack merge-preview: cannot read " << files[0] << "\n";
    return 2;
  }
  if (!merge::IsLoadableText(original)) {
    std::cerr << "velupack merge-preview: " << files[0]
              << " holds a NUL byte: the installer does not process it (\"! Erreur durant le "
                 "chargement\") and leaves it as it is\n";
    return 1;
  }
  std::vector<Source> sources;
  for (std::size_t k = 1; k < files.size(); ++k) {
    std::string content;
    if (!ReadFile(files[k], content)) {
      std::cerr << "velupack merge-preview: cannot read " << files[k] << "\n";
      return 2;
    }
    sources.push_back({files[k], merge::ParseMergeFile(content, files[k])});
    WarnUnsafeMergeLines(files[k], sources.back().mergeFile);
  }

  std::string normalised = original;
  merge::NormaliseLineEnds(normalised);

  merge::MergeText mt;
  mt.text = original;
  std::string conflicts;
  for (const auto& s : sources) {
    merge::RemoveTaggedText(mt, s.mergeFile);
    if (removeOnly) continue;
    merge::MergeInto(mt, s.mergeFile);
    conflicts += mt.conflicts;
  }
  if (!conflicts.empty()) {
    std::cerr << conflicts << "velupack merge-preview: replacement conflict: the installer would "
                              "save nothing\n";
    return 1;
  }
  if (!removeOnly) {
    if (Clean(mt.text, sources) != Clean(normalised, sources)) {
      std::cerr << "warning: removing these merge files again would not give back this "
                   "Default.Jss\n";
    }
  }

  const std::string saved = merge::ToSavedText(mt.text);
  if (outPath.empty()) {
    std::cout.write(saved.data(), static_cast<std::streamsize>(saved.size()));
    std::cout.flush();
    return std::cout ? 0 : 2;
  }
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out.write(saved.data(), static_cast<std::streamsize>(saved.size()));
  out.close();
  if (!out) {
    std::cerr << "velupack merge-preview: cannot write " << outPath << "\n";
    return 2;
  }
  return 0;
}

}  // namespace velu::velupack
