// Merge files, and the text work of the Default.Jss update: removing a package's earlier
// insertions, and the load and save rules. Pure: no platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "merge/script_reader.h"

namespace velu::merge {

// What a merge file asks for: its entries in file order and its tag, in two forms. As the merge
// file holds them (its byte-order mark dropped; the path-made Include line and default tag in
// Windows-1252), for a Default.Jss in Windows-1252; and in UTF-8, converted from the merge
// file's own encoding (UTF-8 when it starts with the byte-order mark, Windows-1252 otherwise),
// for a Default.Jss that starts with the UTF-8 byte-order mark.
struct MergeFile {
  std::vector<MergeEntry> entries;
  std::string tag;
  std::vector<MergeEntry> entriesUtf8;
  std::string tagUtf8;
};

// The tag of a merge file that names none: its path (UTF-8, as used to open it) without every
// ".velumerge.jss", whatever its case, in Windows-1252. A "]" of the path would end the tag's
// bracket for the cleanup, which would never find its lines again: it becomes "|", which no
// path holds, so the tag stays the path's own. Any other path gives the tag it always gave.
std::string DefaultTag(std::string_view path);
// The same in UTF-8.
std::string DefaultTagUtf8(std::string_view path);

// Parses a merge file's bytes. `path` (UTF-8) gives the default tag and the file name of the
// Include line closing the list. An empty content gives no entry at all.
MergeFile ParseMergeFile(std::string_view content, std::string_view path);

// Line ends as the removal leaves them: CR LF and a lone CR become a line feed, and a final
// line feed is added when missing.
void NormaliseLineEnds(std::string& text);

// Prepares `mergeText.text` (line ends as line feeds, a final line feed) and builds
// `mergeText.masked`, removing every tag line and block marker of `tag`. Case is disregarded by
// the Windows-1252 rules, applied to the bytes and, for a tag that differs so, to UTF-8 text.
void RemoveTaggedText(MergeText& mergeText, std::string_view tag);
// The same for a merge file's tag in both its encodings, Windows-1252 and UTF-8, whatever the
// merge file's own, so that what an earlier installation wrote in either is found.
void RemoveTaggedText(MergeText& mergeText, const MergeFile& mergeFile);

// The merge pass for a merge file: its lines and tag in the encoding of `mergeText.text` (UTF-8
// when the text starts with the UTF-8 byte-order mark).
void MergeInto(MergeText& mergeText, const MergeFile& mergeFile);

// Whether loaded bytes can be processed: a NUL byte would end the text for the engine, and
// everything after it would be lost at the save.
bool IsLoadableText(std::string_view bytes);

// The bytes to save: every line feed as CR LF.
std::string ToSavedText(std::string_view text);

}  // namespace velu::merge
