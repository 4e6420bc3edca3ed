// Files made for one JAWS language: how a file record carries its language, and which files of a
// group are written for a target.
//
// A language file's record stores, in its int32 `group` field, a value that no group index can
// take (docs/package-format.md):
//
//   bit 31      0
//   bit 30      1: a language file
//   bits 25-29  first letter of the code  (a = 1 ... z = 26)
//   bits 20-24  second letter
//   bits 15-19  third letter
//   bits 0-14   the group index (0 ... 32767)
//
// so "deu" in group 1 is 0x40000000 | 4 << 25 | 5 << 20 | 21 << 15 | 1 = 0x485A8001. An installer
// that does not know the field attaches such a record to no group: it never lists, installs or
// copies it, and installs the files without a language only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"
#include "package/package.h"

namespace velu::package {

inline constexpr std::int32_t kLanguageFileBit = 0x40000000;
inline constexpr std::int32_t kMaxLanguageFileGroup = 0x7FFF;

// The stored `group` value of a file of group `group` made for `language` (three letters a-z,
// either case), or nullopt when either cannot be stored (a group above kMaxLanguageFileGroup).
std::optional<std::int32_t> EncodeLanguageGroup(std::int32_t group, std::string_view language);

struct LanguageGroup {
  std::int32_t group = 0;
  std::string language;  // three lower-case letters
};
// The group index and language a stored `group` value carries, or nullopt when it is no
// language file's value (bit 31 set, bit 30 clear, or a letter outside a-z).
std::optional<LanguageGroup> DecodeLanguageGroup(std::int32_t stored);

// Where the files are written, as the rule below needs it.
enum class TargetKind {
  LanguageFolder,  // a JAWS settings folder of one language (`language`)
  PlainFolder,     // a folder of the user's choice, or settings without a language folder
  Copy,            // a copy: every language, each in a sub-folder named by its code
};
struct FileTarget {
  TargetKind kind = TargetKind::PlainFolder;
  std::string language;  // the code, for a language folder
};

// The files of `group` written for `target`, as indexes into `files`, in package order.
// Protected files count only when `unlocked`. Into a language folder: the files of that language,
// each replacing the file without a language of the same destination and name (case
// disregarded), and the files without a language that none replaces; files of other languages
// are left out. Into a plain folder: the files without a language. A copy: every file.
std::vector<int> FilesForTarget(const std::vector<FileEntry>& files, std::int32_t group,
                                const FileTarget& target, bool unlocked);

// The folder a copy puts the file in below the copy folder: its language code and "\", or "".
std::string CopySubFolder(const FileEntry& file);

// What the file page and the progress list add after a language file's name: ", langue " and
// the language as the target page names it (", langue deu", ", langue Français"); "" otherwise.
std::string LanguageNote(const core::Texts& texts, const FileEntry& file);

}  // namespace velu::package
