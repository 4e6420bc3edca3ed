// The JAWS script source reader and merge engine.
//
// Works on bytes held in std::string: the working text of a Default.Jss (line feeds only, ending
// with one; Windows-1252, or UTF-8 when it starts with the UTF-8 byte-order mark, which then
// stays first), its masked copy, and the merge entries of one merge file, in the text's
// encoding. Keywords are ASCII, so one byte-wise scan serves both encodings. Knows just
// enough of the script language to find each Script and Function block, its name, its end and
// its last top-level Return, and inserts the package's tagged lines there. Pure: no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"

namespace velu::merge {

// Merge entry kinds: the low byte is the target, ReplaceBit marks a replacement.
inline constexpr std::int32_t TargetFunction = 1;
inline constexpr std::int32_t TargetInclude = 2;
inline constexpr std::int32_t TargetScript = 3;
inline constexpr std::int32_t ReplaceBit = 0x200;
inline constexpr std::int32_t ReplaceFunction = ReplaceBit | TargetFunction;  // 0x201
inline constexpr std::int32_t ReplaceScript = ReplaceBit | TargetScript;      // 0x203

// One instruction of a merge file.
struct MergeEntry {
  std::int32_t kind = 0;
  std::int32_t atStart = 0;  // includes only: 1 before the first block, 0 at the end of the file
  std::string name;          // script or function name as written (empty for includes)
  std::string text;          // one code line, no line break

  friend bool operator==(const MergeEntry&, const MergeEntry&) = default;
};

// The state of the merge of one Default.Jss.
struct MergeText {
  std::string text;                 // the working text: line feeds only, ending with one
  std::string masked;               // lowered, tab-free, strings and comments blanked
  std::size_t insertedLength = 0;   // bytes inserted into `text` by the current pass
  std::string tag;                  // tag of the current merge file, in the text's encoding
  std::string conflicts;            // the pass's conflict report (UTF-8), one line per conflict
  std::string spare;                // the text before the last pass, kept for its memory
  core::Language language = core::Language::French;  // of the conflict report
};

// The tag comment closing every inserted line, and the block marker of a replaced block.
std::string TagComment(std::string_view tag);
std::string BlockMarker(std::string_view tag);

// The masked copy of `text`: same length; lowered, tabs as spaces, the contents of strings and
// every comment as spaces (line feeds inside block comments too).
std::string mask(std::string_view text);

// The lines of every entry, in list order, for this block name (lowered on both sides), target
// (low byte of the kind) and atStart, each followed by the tag comment.
std::string collectLines(const std::vector<MergeEntry>& entries, std::string_view tag,
                         std::string_view name, std::int32_t target, std::int32_t atStart);

// Whether the block `blockName` (lowered) with the exact kind ReplaceScript or ReplaceFunction
// is to be replaced. A header that already carries another package's block marker refuses,
// and a line naming the block and that package's tag is appended to `conflicts`. For a UTF-8
// text, `shownNameUtf8` is the block name as that line shows it; when it is empty the name is
// Windows-1252. The tag is shown from UTF-8 when its bytes are UTF-8, else from Windows-1252,
// whatever the text: an installation may have written it in either.
bool checkReplace(const std::vector<MergeEntry>& entries, std::string_view blockName,
                  std::int32_t kind, std::string_view headerText, std::string& conflicts,
                  std::string_view shownNameUtf8 = {}, core::Language language = core::Language::French);

// One merge pass over `mergeText.masked`: inserts the entries' lines into `mergeText.text` under
// `mergeText.tag`. `conflicts` empty afterwards means success. `masked` is stale afterwards.
void mergePass(MergeText& mergeText, const std::vector<MergeEntry>& entries);

}  // namespace velu::merge
