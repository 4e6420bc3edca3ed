#include "merge/merge_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "core/text.h"
#include "merge/mask_scan.h"

namespace velu::merge {
namespace {

constexpr std::size_t npos = std::string::npos;

struct Directive {
  std::string_view keyword;
  std::int32_t kind;
  std::int32_t atStart;
  bool named;  // name and code, or one argument as code
};

constexpr Directive kDirectives[] = {
    {"merge_addendfunction", TargetFunction, 0, true},
    {"merge_addendscript", TargetScript, 0, true},
    {"merge_replacescript", ReplaceScript, 0, true},
    {"merge_replacefunction", ReplaceFunction, 0, true},
    {"merge_addbegininclude", TargetInclude, 1, false},
    {"merge_addendinclude", TargetInclude, 0, false},
};

// Handles one line of a merge file; `tagSeen` tells a merge_tag line was met.
void ParseLine(std::string_view line, bool& tagSeen, MergeFile& out) {
  const std::string_view trimmed = text::Trim(line);
  if (trimmed.empty() || trimmed[0] != ';') return;
  const std::string_view rest = text::Trim(trimmed.substr(1));
  const std::size_t space = rest.find(' ');
  const std::string keyword = text::LowerCp1252(rest.substr(0, space));
  const std::string_view argument =
      space == npos ? std::string_view{} : text::Trim(rest.substr(space));
  if (keyword == "merge_tag") {
    out.tag = std::string(argument);
    tagSeen = true;
    return;
  }
  for (const auto& d : kDirectives) {
    if (keyword != d.keyword) continue;
    MergeEntry e;
    e.kind = d.kind;
    e.atStart = d.atStart;
    if (d.named) {
      const std::size_t nameEnd = argument.find(' ');
      e.name = std::string(argument.substr(0, nameEnd));
      if (nameEnd != npos) e.text = std::string(text::Trim(argument.substr(nameEnd)));
      if (e.name.empty() || e.text.empty()) return;
    } else {
      e.text = std::string(argument);
      if (e.text.empty()) return;
    }
    out.entries.push_back(std::move(e));
    return;
  }
}

bool EqualsLowered(std::string_view s, std::string_view lowered) {
  if (s.size() != lowered.size()) return false;
  for (std::size_t k = 0; k < s.size(); ++k)
    if (static_cast<char>(text::LowerCp1252(static_cast<unsigned char>(s[k]))) != lowered[k])
      return false;
  return true;
}

}  // namespace

// Done in place: the text only shrinks.
void NormaliseLineEnds(std::string& s) {
  std::size_t cr = s.find('\r');
  if (cr != npos) {
    char* p = s.data();
    const std::size_t n = s.size();
    std::size_t to = cr;
    std::size_t from = cr;
#if VELU_MERGE_SSE2
    // 16 bytes at a time. A chunk without carriage return is stored whole (it lands at or
    // before its load); until 16 returns are dropped, a chunk is cut at its first one.
    while (from + 16 < n) {
      const __m128i v = detail::Load16(p + from);
      const int crs = detail::MoveMask(_mm_cmpeq_epi8(v, detail::Splat('\r')));
      if (crs == 0) {
        detail::Store16(p + to, v);
        from += 16;
        to += 16;
        continue;
      }
      if (from - to >= 16) {
        // Far enough behind the reading: the whole chunk at once, every carriage return as a
        // line feed, then the returns before a line feed dropped by storing the rest of the
        // chunk again one byte lower each time. Stores end below the next chunk's bytes.
        const int lfAfter = detail::MoveMask(_mm_cmpeq_epi8(detail::Load16(p + from + 1), detail::Splat('\n')));
        const __m128i lined = _mm_xor_si128(
            v, _mm_and_si128(_mm_cmpeq_epi8(v, detail::Splat('\r')), detail::Splat(static_cast<char>('\r' ^ '\n'))));
        detail::Store16(p + to, lined);
        int drops = crs & lfAfter;
        if (drops == 0) {
          from += 16;
          to += 16;
          continue;
        }
        char chunk[32] = {};
        detail::Store16(chunk, lined);
        std::size_t seg = 0;
        std::size_t out = to;
        do {
          const std::size_t at = detail::FirstBit(drops);
          out += at - seg;
          seg = at + 1;
          detail::Store16(p + out, detail::Load16(chunk + seg));
          drops &= drops - 1;
        } while (drops != 0);
        to = out + 16 - seg;
        from += 16;
        continue;
      }
      const unsigned at = detail::FirstBit(crs);
      std::memmove(p + to, p + from, at);
      const int lfs = detail::MoveMask(_mm_cmpeq_epi8(v, detail::Splat('\n')));
      const bool pair = at + 1 < 16 ? ((lfs >> (at + 1)) & 1) != 0 : p[from + 16] == '\n';
      from += at;
      to += at;
      p[to++] = '\n';
      from += pair ? 2 : 1;
    }
#endif
    while (from < n) {
      if (p[from] == '\r') {
        p[to++] = '\n';
        from += (from + 1 < n && p[from + 1] == '\n') ? 2 : 1;
        continue;
      }
      const void* next = std::memchr(p + from, '\r', n - from);
      const std::size_t stop = next ? static_cast<std::size_t>(static_cast<const char*>(next) - p) : n;
      std::memmove(p + to, p + from, stop - from);
      to += stop - from;
      from = stop;
    }
    s.resize(to);
  }
  if (s.empty() || s.back() != '\n') s += '\n';
}

namespace {

// Byte ranges [begin, end) to cut, in increasing order, merged where they overlap.
class Cuts {
 public:
  void Add(std::size_t begin, std::size_t end) {
    // A range never starts before the line of the previous one; drop what it swallows.
    while (!ranges_.empty() && ranges_.back().first >= begin) ranges_.pop_back();
    if (!ranges_.empty() && ranges_.back().second >= begin) {
      ranges_.back().second = std::max(ranges_.back().second, end);
    } else {
      ranges_.emplace_back(begin, end);
    }
  }
  // Where offsets of the text before the cuts lie after them, asked in increasing order.
  class Mapper {
   public:
    explicit Mapper(const Cuts& cuts) : ranges_(cuts.ranges_) {}
    std::size_t operator()(std::size_t offset) {
      while (next_ < ranges_.size() && ranges_[next_].second <= offset) {
        removed_ += ranges_[next_].second - ranges_[next_].first;
        ++next_;
      }
      std::size_t inside = 0;  // an offset within a cut lands where the cut was
      if (next_ < ranges_.size() && ranges_[next_].first < offset) inside = offset - ranges_[next_].first;
      return offset - removed_ - inside;
    }

   private:
    const std::vector<std::pair<std::size_t, std::size_t>>& ranges_;
    std::size_t next_ = 0;
    std::size_t removed_ = 0;
  };
  // Cuts the ranges out of `s`, in place.
  void Apply(std::string& s) const {
    if (ranges_.empty()) return;
    char* p = s.data();
    std::size_t to = ranges_.front().first;
    for (std::size_t r = 0; r < ranges_.size(); ++r) {
      const std::size_t from = ranges_[r].second;
      const std::size_t until = r + 1 < ranges_.size() ? ranges_[r + 1].first : s.size();
      std::memmove(p + to, p + from, until - from);
      to += until - from;
    }
    s.resize(to);
  }

 private:
  std::vector<std::pair<std::size_t, std::size_t>> ranges_;
};

}  // namespace

std::string DefaultTagUtf8(std::string_view path) {
  return text::ReplaceAll(text::ReplaceAllNoCase(path, ".velumerge.jss", ""), "]", "|");
}

std::string DefaultTag(std::string_view path) { return text::Utf8ToCp1252Lossy(DefaultTagUtf8(path)); }

MergeFile ParseMergeFile(std::string_view content, std::string_view path) {
  MergeFile out;
  out.tag = DefaultTag(path);
  out.tagUtf8 = DefaultTagUtf8(path);
  if (content.empty()) return out;
  const bool utf8 = text::StartsWithUtf8Bom(content);
  if (utf8) content.remove_prefix(text::kUtf8Bom.size());
  bool tagSeen = false;
  std::size_t from = 0;
  while (from < content.size()) {
    std::size_t end = from;
    while (end < content.size() && content[end] != '\r' && content[end] != '\n' &&
           content[end] != '\0')
      ++end;
    ParseLine(content.substr(from, end - from), tagSeen, out);
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() &&
        content[end + 1] == '\n')
      ++end;
    from = end + 1;
  }
  const auto toUtf8 = [utf8](std::string_view s) {
    return utf8 ? std::string(s) : text::Cp1252ToUtf8(s);
  };
  if (tagSeen) out.tagUtf8 = toUtf8(out.tag);
  out.entriesUtf8.reserve(out.entries.size() + 1);
  for (const auto& e : out.entries)
    out.entriesUtf8.push_back(MergeEntry{e.kind, e.atStart, toUtf8(e.name), toUtf8(e.text)});
  MergeEntry include;
  include.kind = TargetInclude;
  include.atStart = 1;
  include.text = "Include \"" + std::string(text::FileNamePart(path)) + "\"";
  out.entriesUtf8.push_back(include);
  include.text = "Include \"" + text::Utf8ToCp1252Lossy(text::FileNamePart(path)) + "\"";
  out.entries.push_back(std::move(include));
  return out;
}

namespace {

// The bracket texts that name the tags looked for, lowered: byte by byte by the Windows-1252
// rules, and for a tag whose UTF-8 reading lowers otherwise (non-ASCII letters), as UTF-8 too.
class TagNames {
 public:
  void Add(std::string_view tag) {
    AddName("velu-" + std::string(tag), lineBytes_, lineUtf8_);
    AddName("velucomment-" + std::string(tag), markerBytes_, markerUtf8_);
  }
  bool IsLine(std::string_view inner) const { return Matches(inner, lineBytes_, lineUtf8_); }
  bool IsMarker(std::string_view inner) const { return Matches(inner, markerBytes_, markerUtf8_); }

 private:
  static void AddName(const std::string& name, std::vector<std::string>& bytes,
                      std::vector<std::string>& utf8) {
    const std::string lowered = text::LowerCp1252(name);
    const std::string loweredUtf8 = text::LowerUtf8(name);
    AddOnce(bytes, lowered);
    if (loweredUtf8 != lowered) AddOnce(utf8, loweredUtf8);
  }
  static void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  static bool Matches(std::string_view inner, const std::vector<std::string>& bytes,
                      const std::vector<std::string>& utf8) {
    for (const auto& name : bytes)
      if (EqualsLowered(inner, name)) return true;
    // Lowering keeps the UTF-8 length of every character.
    for (const auto& name : utf8)
      if (name.size() == inner.size() && text::LowerUtf8(inner) == name) return true;
    return false;
  }
  std::vector<std::string> lineBytes_, markerBytes_, lineUtf8_, markerUtf8_;
};

// A block marker turned its line into a comment: once it is gone, the line is code again (a
// Return the merge pass must see, say), and may open or close a block comment that changes the
// lines after it. The masked copy of each such line is made again, from a line start where the
// scan stands in code (a line feed the mask kept: not inside a block comment), over as many
// lines as it takes for the new scan and the old copy to stand in code at the same line feed;
// from there on the old copy is right.
void RemaskMarkedLines(const std::string& t, std::string& m, const Cuts& cuts,
                       const std::vector<std::size_t>& markerLines) {
  std::size_t done = 0;  // the copy is right before this
  Cuts::Mapper map(cuts);
  for (const std::size_t line : markerLines) {
    std::size_t from = std::max(map(line), done);
    if (from >= t.size()) break;
    while (from > done && m[from - 1] != '\n') {
      const std::size_t lf = from >= 2 ? t.rfind('\n', from - 2) : npos;
      from = lf == npos || lf + 1 < done ? done : lf + 1;
    }
    // The text ends with a line feed: every line has one.
    std::size_t span = t.find('\n', from) + 1 - from;
    while (true) {
      std::string again = mask(std::string_view(t).substr(from, span));
      const std::size_t last = from + span - 1;
      if (last + 1 >= t.size() || (again.back() == '\n' && m[last] == '\n')) {
        m.replace(from, span, again);
        done = from + span;
        break;
      }
      // Inside a block comment the marker hid, or one that hid the marker: twice the lines.
      span = t.find('\n', std::min(t.size() - 1, from + 2 * span)) + 1 - from;
    }
  }
}

void RemoveTags(MergeText& mergeText, const TagNames& tags) {
  std::string& t = mergeText.text;
  NormaliseLineEnds(t);
  Cuts cuts;
  std::vector<std::size_t> markerLines;  // starts of the lines that lose a block marker, in order
  detail::MaskScan(t, mergeText.masked,
                   [&](std::size_t lineStart, std::size_t semicolon, std::size_t lineFeed) {
                     const std::string_view line(t.data(), lineFeed);
                     std::size_t from = semicolon + 1;
                     while (true) {
                       const std::size_t open = detail::FindByte(t.data(), from, lineFeed, '[');
                       if (open == lineFeed) return;
                       const std::size_t close = detail::FindByte(t.data(), open, lineFeed, ']');
                       if (close == lineFeed) return;
                       const std::string_view inner =
                           text::Trim(line.substr(open + 1, close - open - 1));
                       if (tags.IsLine(inner)) {
                         cuts.Add(lineStart, lineFeed + 1);
                         return;
                       }
                       if (tags.IsMarker(inner)) {
                         // From the marker's own semicolon: the last one before the "[", or
                         // the comment's when the marker opened the comment.
                         const std::size_t own = line.rfind(';', open);
                         cuts.Add(own != npos && own > semicolon ? own : semicolon, close + 1);
                         if (markerLines.empty() || markerLines.back() != lineStart)
                           markerLines.push_back(lineStart);
                       }
                       from = close;
                     }
                   });
  cuts.Apply(t);
  cuts.Apply(mergeText.masked);
  RemaskMarkedLines(t, mergeText.masked, cuts, markerLines);
}

}  // namespace

void RemoveTaggedText(MergeText& mergeText, std::string_view tag) {
  TagNames tags;
  tags.Add(tag);
  RemoveTags(mergeText, tags);
}

void RemoveTaggedText(MergeText& mergeText, const MergeFile& mergeFile) {
  // Whatever the encodings of Default.Jss and of the merge file, an earlier installation may
  // have written the tag in Windows-1252 or in UTF-8: both are looked for.
  TagNames tags;
  tags.Add(mergeFile.tag);
  tags.Add(mergeFile.tagUtf8);
  if (const std::optional<std::string> cp1252 = text::Utf8ToCp1252(mergeFile.tagUtf8)) tags.Add(*cp1252);
  RemoveTags(mergeText, tags);
}

void MergeInto(MergeText& mergeText, const MergeFile& mergeFile) {
  const bool utf8 = text::StartsWithUtf8Bom(mergeText.text);
  mergeText.tag = utf8 ? mergeFile.tagUtf8 : mergeFile.tag;
  mergePass(mergeText, utf8 ? mergeFile.entriesUtf8 : mergeFile.entries);
}

bool IsLoadableText(std::string_view bytes) { return bytes.find('\0') == npos; }

std::string ToSavedText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 16);
  std::size_t from = 0;
  while (true) {
    const std::size_t lf = text.find('\n', from);
    if (lf == npos) break;
    out.append(text.substr(from, lf - from));
    out += "\r\n";
    from = lf + 1;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace velu::merge
