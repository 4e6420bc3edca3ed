/*
 * Packs a three-letter language code and a group index into one stored group value and unpacks it
 * again, then picks the files of a group that a target receives. The encoder and decoder share
 * kLetterShifts, so a value written by one is read back by the other. FilesForTarget first
 * collects the places taken by files of the target's language, then walks the list in package
 * order so that plain files in those places drop out.
 */
#include "package/language_files.h"

#include <set>

#include "core/fatal.h"
#include "core/text.h"

namespace velu::package {

namespace {

// Bit offsets of the first, second and third letters of the code, each field five bits wide.
constexpr int kLetterShifts[3] = {25, 20, 15};

// The place of a file in its group: the same destination and name, case disregarded.
std::string PlaceKey(const FileEntry& file) { return text::LowerUtf8(file.destination + "\n" + file.name); }

}  // namespace

std::optional<std::int32_t> EncodeLanguageGroup(std::int32_t group, std::string_view language) {
  if (group < 0 || group > kMaxLanguageFileGroup || language.size() != 3) return std::nullopt;
  std::int32_t value = kLanguageFileBit | group;
  for (std::size_t i = 0; i < 3; ++i) {
    // The letter is lowered as Windows-1252, so "DEU" encodes like "deu"; anything still outside
    // a-z is refused.
    const char c = static_cast<char>(text::LowerCp1252(static_cast<unsigned char>(language[i])));
    if (c < 'a' || c > 'z') return std::nullopt;
    // For "deu" the letters are d=4, e=5 and u=21, which gives 4<<25 | 5<<20 | 21<<15 on top of
    // bit 30 and the group index.
    value |= static_cast<std::int32_t>(c - 'a' + 1) << kLetterShifts[i];
  }
  return value;
}

std::optional<LanguageGroup> DecodeLanguageGroup(std::int32_t stored) {
  // A negative value has bit 31 set; without bit 30 the value is an ordinary group index.
  if (stored < 0 || (stored & kLanguageFileBit) == 0) return std::nullopt;
  LanguageGroup out;
  out.group = stored & kMaxLanguageFileGroup;
  for (const int shift : kLetterShifts) {
    // A letter field of 0 or of 27-31 holds no letter, so the whole value is refused.
    const int letter = (stored >> shift) & 0x1F;
    if (letter < 1 || letter > 26) return std::nullopt;
    out.language += static_cast<char>('a' + letter - 1);
  }
  return out;
}

std::vector<int> FilesForTarget(const std::vector<FileEntry>& files, std::int32_t group,
                                const FileTarget& target, bool unlocked) {
  const auto available = [&](const FileEntry& f) {
    return f.group == group && (unlocked || !f.Has(file_flags::Protected));
  };
  const std::string language = text::LowerUtf8(target.language);
  // An empty language code makes a language folder act as a plain folder.
  const bool languageFolder = target.kind == TargetKind::LanguageFolder && !language.empty();
  std::set<std::string> replaced;  // places taken by a file of the target's language
  if (languageFolder) {
    for (const FileEntry& f : files)
      if (available(f) && f.language == language) replaced.insert(PlaceKey(f));
  }
  std::vector<int> out;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileEntry& f = files[i];
    if (!available(f)) continue;
    bool written = false;
    if (target.kind == TargetKind::Copy) {
      written = true;
    } else if (f.language.empty()) {
      // A file without a language is dropped only when a file of the target's language takes the
      // same place.
      written = !languageFolder || replaced.count(PlaceKey(f)) == 0;
    } else {
      // A file with a language goes only into a folder of exactly that language, never into a
      // plain folder.
      written = languageFolder && f.language == language;
    }
    if (written) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::string CopySubFolder(const FileEntry& file) { return file.language.empty() ? "" : file.language + "\\"; }

std::string LanguageNote(const core::Texts& texts, const FileEntry& file) {
  return file.language.empty() ? "" : texts(core::Text::LanguageNote, core::LanguageDisplayName(texts, file.language));
}

}  // namespace velu::package
