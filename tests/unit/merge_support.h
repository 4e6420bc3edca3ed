// Helpers shared by the merge engine tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "merge/merge_file.h"
#include "merge/script_reader.h"

namespace velu::merge::mergetest {

// One merge file of a run: its path (for the default tag and the Include line) and its text.
struct MergeSource {
  std::string path;
  std::string content;
};

// What UpdateDefaultJss does to the text for these merge files, in order: clean, then merge
// unless removeOnly. Conflicts, if any, are collected into `conflicts`.
inline std::string RunFiles(std::string text, const std::vector<MergeSource>& files, bool removeOnly,
                       std::string* conflicts = nullptr) {
  MergeText mt;
  mt.text = std::move(text);
  for (const auto& f : files) {
    const MergeFile mf = ParseMergeFile(f.content, f.path);
    RemoveTaggedText(mt, mf);
    if (removeOnly) continue;
    MergeInto(mt, mf);
    if (conflicts) *conflicts += mt.conflicts;
  }
  return mt.text;
}

inline std::string Merge(std::string text, const std::string& mergeFile,
                         std::string* conflicts = nullptr) {
  return RunFiles(std::move(text), {{"pkg.velumerge.jss", mergeFile}}, false, conflicts);
}

inline std::string Remove(std::string text, const std::string& mergeFile) {
  return RunFiles(std::move(text), {{"pkg.velumerge.jss", mergeFile}}, true);
}

// The text as the save would normalise it, without any merge: line feeds only, final one.
inline std::string Normalised(std::string text) {
  MergeText mt;
  mt.text = std::move(text);
  RemoveTaggedText(mt, "no such tag");
  return mt.text;
}

// Empty when equal; otherwise where two long texts first differ, with the lines around it.
inline std::string FirstDifference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return {};
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const std::size_t from = actual.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t start = from == std::string::npos ? 0 : from + 1;
  const std::size_t line = static_cast<std::size_t>(
      std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
  return "line " + std::to_string(line + 1) + "\n  actual:   " + actual.substr(start, at - start + 120) +
         "\n  expected: " + expected.substr(start, at - start + 120);
}

}  // namespace velu::merge::mergetest
