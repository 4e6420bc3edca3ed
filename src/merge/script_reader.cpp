#include "merge/script_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "core/text.h"
#include "merge/mask_scan.h"

namespace velu::merge {
namespace {

constexpr std::size_t npos = std::string::npos;
constexpr std::string_view kReturn = "return";
constexpr std::string_view kScript = "script";
constexpr std::string_view kEndScript = "endscript";
constexpr std::string_view kFunction = "function";
constexpr std::string_view kEndFunction = "endfunction";

// In a pending line, joined lines keep their line feeds in `masked`; every test treats them
// as spaces.
bool IsBlank(char c) { return c == ' ' || c == '\n'; }

// The character before a keyword that lets it count (after only blanks, or after one of these).
bool IsKeywordLead(char c) { return IsBlank(c) || c == ')' || c == '"'; }

std::string LowerName(std::string_view name) { return text::LowerCp1252(name); }

// Text of a Default.Jss, lowered, in UTF-8 for a progress line. Bytes that are UTF-8 are read
// so; others are Windows-1252 (a line an installation wrote before the file became UTF-8, or a
// Windows-1252 file).
std::string LoweredForShowing(std::string_view bytes) {
  return text::IsUtf8(bytes) ? text::LowerUtf8(bytes) : text::Cp1252ToUtf8(text::LowerCp1252(bytes));
}

// Whether `span` holds " " + word, the blank being a space or a line feed inside the span.
bool ContainsAfterBlank(std::string_view span, std::string_view word) {
  std::size_t from = 1;
  while (from < span.size()) {
    const std::size_t hit = span.find(word, from);
    if (hit == npos) return false;
    if (IsBlank(span[hit - 1])) return true;
    from = hit + 1;
  }
  return false;
}

// Finds the first occurrence of a word in a line that may grow at its end (a pending header
// joins the next line): the part already searched is never searched again.
class GrowingFind {
 public:
  explicit GrowingFind(std::string_view word) : word_(word) {}
  void Reset(std::size_t from) {
    from_ = from;
    found_ = npos;
  }
  void Disarm() { from_ = npos; }
  std::size_t From() const { return from_; }
  // First occurrence at or after the start given to Reset, before `end`; npos when none.
  std::size_t In(std::string_view masked, std::size_t end) {
    if (found_ != npos) return found_;
    if (end >= from_ + word_.size()) {
      const std::size_t hit = masked.substr(0, end).find(word_, from_);
      if (hit != npos) return found_ = hit;
      from_ = end - word_.size() + 1;
    }
    return npos;
  }

 private:
  std::string_view word_;
  std::size_t from_ = 0;
  std::size_t found_ = npos;
};

// The first "return", "script" and "function" of a line that may grow at its end, found in one
// walk over its bytes. A word cannot run past the line feed that ends the part searched, so
// that part is never searched again.
class KeywordFind {
 public:
  void Reset(std::size_t from) {
    from_ = from;
    return_ = script_ = function_ = npos;
  }
  void Extend(std::string_view masked, std::size_t end) {
    const char* m = masked.data();
    std::size_t k = from_;
#if VELU_MERGE_SSE2
    // Only where "re", "sc" or "fu" starts can a word start: 16 places at a time. The loads
    // may read past `end` (not past the text): places from `end` on are dropped.
    while (k < end && k + 17 <= masked.size() &&
           (return_ == npos || script_ == npos || function_ == npos)) {
      const __m128i v = detail::Load16(m + k);
      const __m128i w = detail::Load16(m + k + 1);
      const auto pair = [&](char a, char b) {
        return _mm_and_si128(_mm_cmpeq_epi8(v, detail::Splat(a)), _mm_cmpeq_epi8(w, detail::Splat(b)));
      };
      int hits = detail::MoveMask(
          _mm_or_si128(_mm_or_si128(pair('r', 'e'), pair('s', 'c')), pair('f', 'u')));
      if (end - k < 16) hits &= (1 << (end - k)) - 1;
      while (hits != 0) {
        Check(m, k + detail::FirstBit(hits), end);
        hits &= hits - 1;
      }
      k = std::min(k + 16, end);
    }
    if (return_ != npos && script_ != npos && function_ != npos) k = end;
#endif
    for (; k < end; ++k) Check(m, k, end);
    from_ = std::max(from_, end);
  }
  std::size_t Return() const { return return_; }
  std::size_t Script() const { return script_; }
  std::size_t Function() const { return function_; }

 private:
  void Check(const char* m, std::size_t k, std::size_t end) {
    switch (m[k]) {
      case 'r':
        if (return_ == npos && Is(m, k, end, kReturn)) return_ = k;
        break;
      case 's':
        if (script_ == npos && Is(m, k, end, kScript)) script_ = k;
        break;
      case 'f':
        if (function_ == npos && Is(m, k, end, kFunction)) function_ = k;
        break;
      default:
        break;
    }
  }
  static bool Is(const char* m, std::size_t k, std::size_t end, std::string_view word) {
    return end - k >= word.size() && std::memcmp(m + k, word.data(), word.size()) == 0;
  }
  std::size_t from_ = 0;
  std::size_t return_ = npos;
  std::size_t script_ = npos;
  std::size_t function_ = npos;
};

// One merge pass. Insertions come at offsets of the unchanging masked copy, in increasing order
// in every real script, so the merged text is built by appending spans of the source between
// them. An insertion behind the spans already copied (only in malformed text, a stray EndScript
// in a replaced function, say) still lands at its own offset: after what was inserted at or
// before that offset, before what was inserted after it.
class Pass {
 public:
  Pass(MergeText& mt, const std::vector<MergeEntry>& entries)
      : mt_(mt), entries_(entries), masked_(mt.masked) {
    source_ = std::move(mt_.text);
    // A byte-order mark stays first: the first line starts after it.
    textStart_ = text::StartsWithUtf8Bom(source_) ? text::kUtf8Bom.size() : 0;
    utf8_ = textStart_ != 0;
    mt_.text = std::move(mt_.spare);
    mt_.text.clear();
    mt_.text.reserve(source_.size() + source_.size() / 8 + 256);
    mt_.insertedLength = 0;
    mt_.conflicts.clear();
    marker_ = BlockMarker(mt_.tag);
    for (const auto& e : entries_) {
      names_.insert(LowerName(e.name));
      nameFilter_[NameFilterBit(LowerName(e.name))] = true;
    }
  }

  void Run() {
    const std::string_view m = masked_;
    const std::size_t n = m.size();
    std::size_t i = detail::FindByte(m.data(), textStart_, n, '\n');
    StartLine(textStart_);
    while (i < n) {
      Line(i);
      std::size_t next = i + 1;
      // Once the begin includes are placed, outside a replaced block and a pending header, a
      // line holding none of the three words changes nothing: go straight to the next line
      // that holds one.
      if (includesPlaced_ && !replacing_ && !pendingHeader_) {
        const std::size_t word = NextWord(m, next);
        std::size_t start = word;
        while (start > next && m[start - 1] != '\n') --start;
        if (start != next) {
          StartLine(start);
          next = start;
        }
      }
      i = detail::FindByte(m.data(), next, n, '\n');
    }
    Flush();
    mt_.text += collectLines(entries_, mt_.tag, "", TargetInclude, 0);
    mt_.spare = std::move(source_);
  }

 private:
  // Offset of the first "return", "script" or "function" at or after `from`, or the end.
  static std::size_t NextWord(std::string_view m, std::size_t from) {
    const std::size_t n = m.size();
    const char* p = m.data();
    const auto isWord = [&](std::size_t k) {
      switch (p[k]) {
        case 'r': return n - k >= kReturn.size() && std::memcmp(p + k, kReturn.data(), kReturn.size()) == 0;
        case 's': return n - k >= kScript.size() && std::memcmp(p + k, kScript.data(), kScript.size()) == 0;
        case 'f':
          return n - k >= kFunction.size() &&
                 std::memcmp(p + k, kFunction.data(), kFunction.size()) == 0;
        default: return false;
      }
    };
    std::size_t k = from;
#if VELU_MERGE_SSE2
    for (; k + 17 <= n; k += 16) {
      const __m128i v = detail::Load16(p + k);
      const __m128i w = detail::Load16(p + k + 1);
      const auto pair = [&](char a, char b) {
        return _mm_and_si128(_mm_cmpeq_epi8(v, detail::Splat(a)), _mm_cmpeq_epi8(w, detail::Splat(b)));
      };
      int hits = detail::MoveMask(
          _mm_or_si128(_mm_or_si128(pair('r', 'e'), pair('s', 'c')), pair('f', 'u')));
      while (hits != 0) {
        const std::size_t at = k + detail::FirstBit(hits);
        if (isWord(at)) return at;
        hits &= hits - 1;
      }
    }
#endif
    for (; k < n; ++k)
      if (isWord(k)) return k;
    return n;
  }

  // Inserts `s` at `offset` of the source: after what was inserted before at that offset, but
  // lines of code go before the block markers there. A marker comments out the old line that
  // starts at its offset; a line landing at the same offset (the final-Return place of a
  // function whose replaced body a stray EndScript ended early) must stay live.
  void insertAt(std::size_t offset, std::string_view s, bool marker = false) {
    const auto goesBefore = [&](const Insertion& earlier) {
      return earlier.offset > offset || (earlier.offset == offset && earlier.marker && !marker);
    };
    if (offset >= copied_ && (inserted_.empty() || !goesBefore(inserted_.back()))) {
      mt_.text.append(source_, copied_, offset - copied_);
      copied_ = offset;
      mt_.text.append(s);
      inserted_.push_back({offset, s.size(), marker});
    } else {
      auto after = inserted_.end();
      std::size_t later = 0;
      while (after != inserted_.begin() && goesBefore(*std::prev(after))) {
        --after;
        later += after->length;
      }
      mt_.text.insert(offset + mt_.insertedLength - later, s);
      inserted_.insert(after, {offset, s.size(), marker});
    }
    mt_.insertedLength += s.size();
  }

  // Comments out the physical lines that start in [from, to) with a block marker each: `from`
  // and every line after a line feed of the source, those inside a block comment that joins
  // them into one masked line included. A line is marked once, however often its pending line
  // is looked at again.
  void MarkLines(std::size_t from, std::size_t to) {
    for (std::size_t line = from; line <= to;) {
      if (line >= markedUpTo_) {
        insertAt(line, marker_, true);
        markedUpTo_ = line + 1;
      }
      const std::size_t lf = detail::FindByte(source_.data(), line, to, '\n');
      if (lf >= to) break;
      line = lf + 1;
    }
  }

  void Flush() {
    mt_.text.append(source_, copied_, npos);
    copied_ = source_.size();
  }

  std::string Collect(std::string_view name, std::int32_t target, std::int32_t atStart) {
    if (!Named(name)) return {};
    return collectLines(entries_, mt_.tag, name, target, atStart);
  }

  void StartLine(std::size_t start) {
    lineStart_ = start;
    nonBlankFrom_ = start;
    firstNonBlank_ = npos;
    keywords_.Reset(start);
    endScriptFind_.Reset(start);
    endFunctionFind_.Reset(start);
    for (Parentheses* p : {&scriptParentheses_, &functionParentheses_}) {
      p->armed = false;
      p->close.Disarm();
    }
    typeWordChecked_ = false;
  }

  // Offset of the first non-blank character of the pending line before `end`, or `end`.
  std::size_t FirstNonBlank(std::size_t end) {
    if (firstNonBlank_ == npos) {
      std::size_t k = nonBlankFrom_;
      while (k < end && IsBlank(masked_[k])) ++k;
      if (k < end) firstNonBlank_ = k;
      nonBlankFrom_ = k;
    }
    return firstNonBlank_ == npos ? end : firstNonBlank_;
  }

  // Where lines go for an end keyword found at `at`: the line start when only blanks precede
  // it, the keyword itself after a blank, ")" or a double quote; nullopt otherwise.
  std::optional<std::size_t> KeywordPlace(std::size_t at, std::size_t end) {
    if (FirstNonBlank(end) >= at) return lineStart_;
    if (IsKeywordLead(masked_[at - 1])) return at;
    return std::nullopt;
  }

  // Inserts the lines collected for an end keyword (or a final Return) at `place`. Removal
  // deletes tagged lines whole, so when code stands before the keyword on its line the lines
  // start on a line of their own: the code keeps its own line and survives the removal. In a
  // replaced block that code is part of the old body and is commented out like the rest of it
  // (not on a header line, which must stay active).
  void InsertBeforeKeyword(std::size_t place, const std::string& lines, bool headerLine) {
    if (place == textStart_ || source_[place - 1] == '\n') {
      insertAt(place, lines);
      return;
    }
    if (replacing_ && !headerLine) MarkLines(lineStart_, place);
    insertAt(place, "\n" + lines);
  }

  // Whether the pending line begins with a Script or Function header keyword.
  bool IsHeaderLine(std::size_t s, std::size_t f, std::size_t end) {
    return (s != npos && FirstNonBlank(end) >= s) ||
           (f != npos && (FirstNonBlank(end) >= f || TypeWordBefore(f, end)));
  }

  bool EndsWord(std::size_t after, std::size_t end) const {
    return after >= end || IsBlank(masked_[after]);
  }

  // Parentheses of a header keyword at `keyword`: the first "(" at or after it and a ")" at or
  // after that "(". When both are there, `name` is the text between the keyword and the "(".
  struct Parentheses {
    GrowingFind open{"("};
    GrowingFind close{")"};
    bool armed = false;
  };
  bool HeaderParentheses(Parentheses& p, std::size_t keyword, std::size_t keywordLength,
                         std::size_t end, std::string& name) {
    nameStart_ = keyword + keywordLength;
    const std::string_view m = masked_;
    if (!p.armed) {
      p.armed = true;
      p.open.Reset(keyword);
    }
    const std::size_t open = p.open.In(m, end);
    if (open == npos) return false;
    if (p.close.From() == npos) p.close.Reset(open);
    if (p.close.In(m, end) == npos) return false;
    std::string raw(m.substr(keyword + keywordLength, open - keyword - keywordLength));
    std::replace(raw.begin(), raw.end(), '\n', ' ');
    name = std::string(text::Trim(raw));
    nameStart_ += raw.size() - text::TrimLeft(raw).size();
    return true;
  }

  // In a UTF-8 text, the name of the header just read as a conflict line shows it: taken from
  // the source and lowered as UTF-8 (the masked copy lowers byte by byte).
  std::string ShownNameUtf8(const std::string& name) const {
    std::string raw = source_.substr(nameStart_, name.size());
    for (char& c : raw)
      if (c == '\t' || c == '\n') c = ' ';
    return LoweredForShowing(raw);
  }

  std::string_view HeaderText(std::size_t end) const {
    return std::string_view(source_).substr(lineStart_, end - lineStart_);
  }

  bool TypeWordBefore(std::size_t keyword, std::size_t end) {
    if (!typeWordChecked_) {
      typeWordChecked_ = true;
      const std::size_t first = FirstNonBlank(end);
      std::size_t last = keyword;
      while (last > first && IsBlank(masked_[last - 1])) --last;
      const std::string_view word = std::string_view(masked_).substr(first, last - first);
      typeWordBefore_ = word == "handle" || word == "int" || word == "object" ||
                        word == "string" || word == "void";
    }
    return typeWordBefore_;
  }

  void Line(std::size_t i) {
    const std::string_view m = masked_;
    bool headerSeen = false;
    bool markerDue = false;

    keywords_.Extend(m, i);

    // 1. The last top-level Return candidate.
    if (const std::size_t r = keywords_.Return(); r != npos) {
      std::optional<std::size_t> candidate;
      if (FirstNonBlank(i) >= r) {
        candidate = lineStart_;
      } else if (IsKeywordLead(m[r - 1])) {
        candidate = r;
      }
      const std::size_t after = r + kReturn.size();
      const bool counts =
          after >= i || IsBlank(m[after]) || m[after] == '(' || m[after] == '"';
      if (candidate && counts) lastReturn_ = *candidate;
    }

    // Every other keyword holds "script" or "function": nothing more to do without them.
    const std::size_t s = keywords_.Script();
    const std::size_t f = keywords_.Function();

    // 2. End of script.
    if (s != npos) {
      if (const std::size_t e = endScriptFind_.In(m, i); e != npos) {
        if (const auto place = KeywordPlace(e, i)) {
          const std::string lines = Collect(scriptName_, TargetScript, 0);
          if (!lines.empty()) InsertBeforeKeyword(*place, lines, IsHeaderLine(s, f, i));
          scriptName_.clear();
          replacing_ = false;
        }
      }
    }

    // 3. Script header.
    if (s != npos && FirstNonBlank(i) >= s && EndsWord(s + kScript.size(), i)) {
      std::string name;
      if (HeaderParentheses(scriptParentheses_, s, kScript.size(), i, name)) {
        scriptName_ = name;
        headerSeen = true;
        lastReturn_ = 0;
        replacing_ = Replaces(name, ReplaceScript, i);
        markerDue = replacing_;
      } else {
        pendingHeader_ = true;
      }
    }

    // 4. End of function.
    if (f != npos) {
      if (const std::size_t e = endFunctionFind_.In(m, i); e != npos) {
        if (auto place = KeywordPlace(e, i)) {
          const std::string lines = Collect(functionName_, TargetFunction, 0);
          if (!lines.empty()) {
            if (lastReturn_ != 0 && !replacing_) {
              const std::size_t from = std::min(lastReturn_ + kReturn.size(), i);
              const std::string_view tail = m.substr(from, i - from);
              if (!ContainsAfterBlank(tail, "endif") && !ContainsAfterBlank(tail, "endwhile"))
                place = lastReturn_;
            }
            InsertBeforeKeyword(*place, lines, IsHeaderLine(s, f, i));
          }
          functionName_.clear();
          lastReturn_ = 0;
          replacing_ = false;
        }
      }
    }

    // 5. Function header, possibly after a return type.
    if (f != npos && EndsWord(f + kFunction.size(), i) &&
        (FirstNonBlank(i) >= f || TypeWordBefore(f, i))) {
      std::string name;
      if (HeaderParentheses(functionParentheses_, f, kFunction.size(), i, name)) {
        functionName_ = name;
        headerSeen = true;
        lastReturn_ = 0;
        replacing_ = Replaces(name, ReplaceFunction, i);
        markerDue = replacing_;
      } else {
        pendingHeader_ = true;
      }
    }

    // 6. Begin includes before the first header; block markers.
    if (headerSeen) {
      pendingHeader_ = false;
      if (!includesPlaced_) {
        includesPlaced_ = true;
        const std::string lines = Collect("", TargetInclude, 1);
        if (!lines.empty()) insertAt(lastLineIsType_ ? lastLineStart_ : lineStart_, lines);
      }
      if (markerDue) insertAt(i, marker_, true);
    } else if (replacing_) {
      MarkLines(lineStart_, i);
    }

    // 7. Advance, unless the header goes on on the next line.
    if (!pendingHeader_) {
      const std::size_t first = FirstNonBlank(i);
      if (first < i) {
        std::size_t last = i;
        while (last > first && IsBlank(m[last - 1])) --last;
        const std::string_view word = m.substr(first, last - first);
        lastLineIsType_ = word == "int" || word == "handle" || word == "object" || word == "void";
        lastLineStart_ = lineStart_;
      }
      StartLine(i + 1);
    }
  }

  // Whether an entry names this (lowered) block name. Most blocks are named by none: a bit
  // filter on a cheap hash of the name answers those without a string or a set look-up.
  static std::size_t NameFilterBit(std::string_view lowered) {
    // Eight bytes per multiply: the per-byte chain would cost more than the rest of a header.
    std::uint64_t h = lowered.size();
    std::size_t k = 0;
    for (; k + 8 <= lowered.size(); k += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, lowered.data() + k, 8);
      h = (h ^ word) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    std::uint64_t tail = 0;
    for (; k < lowered.size(); ++k) tail = (tail << 8) | static_cast<unsigned char>(lowered[k]);
    h = (h ^ tail) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 40) % kNameFilterBits;
  }
  bool Named(std::string_view name) const {
    if (!nameFilter_[NameFilterBit(name)]) return false;
    return names_.find(std::string(name)) != names_.end();
  }

  bool Replaces(const std::string& name, std::int32_t kind, std::size_t end) {
    if (!Named(name)) return false;
    return checkReplace(entries_, name, kind, HeaderText(end), mt_.conflicts,
                        utf8_ ? ShownNameUtf8(name) : std::string(), mt_.language);
  }

  MergeText& mt_;
  const std::vector<MergeEntry>& entries_;
  const std::string& masked_;
  std::string source_;
  std::size_t textStart_ = 0;
  bool utf8_ = false;          // the text is UTF-8: conflict lines read it so
  std::size_t nameStart_ = 0;  // where the name of the header just read starts
  std::size_t copied_ = 0;
  struct Insertion {
    std::size_t offset;
    std::size_t length;
    bool marker;  // a block marker
  };
  std::vector<Insertion> inserted_;  // by offset
  std::size_t markedUpTo_ = 0;  // physical lines starting before this are marked
  std::string marker_;
  std::unordered_set<std::string> names_;
  static constexpr std::size_t kNameFilterBits = 8192;
  std::array<bool, kNameFilterBits> nameFilter_{};

  // Scanner state.
  std::size_t lineStart_ = 0;
  bool pendingHeader_ = false;
  std::string scriptName_;
  std::string functionName_;
  bool replacing_ = false;
  std::size_t lastReturn_ = 0;
  bool includesPlaced_ = false;
  bool lastLineIsType_ = false;
  std::size_t lastLineStart_ = 0;

  // Searches within the pending line, kept while it grows.
  std::size_t nonBlankFrom_ = 0;
  std::size_t firstNonBlank_ = npos;
  KeywordFind keywords_;
  GrowingFind endScriptFind_{kEndScript};
  GrowingFind endFunctionFind_{kEndFunction};
  Parentheses scriptParentheses_;
  Parentheses functionParentheses_;
  bool typeWordChecked_ = false;
  bool typeWordBefore_ = false;
};

}  // namespace

std::string TagComment(std::string_view tag) {
  std::string s = " ; [ VeLu-";
  s += tag;
  s += " ]\n";
  return s;
}

std::string BlockMarker(std::string_view tag) {
  std::string s = "; [ VeLuComment-";
  s += tag;
  s += " ]";
  return s;
}

std::string mask(std::string_view text) {
  std::string out;
  detail::MaskScan(text, out, [](std::size_t, std::size_t, std::size_t) {});
  return out;
}

std::string collectLines(const std::vector<MergeEntry>& entries, std::string_view tag,
                         std::string_view name, std::int32_t target, std::int32_t atStart) {
  const std::string lowered = LowerName(name);
  std::string out;
  for (const auto& e : entries) {
    if ((e.kind & 0xFF) != target || e.atStart != atStart) continue;
    if (LowerName(e.name) != lowered) continue;
    out += e.text;
    out += TagComment(tag);
  }
  return out;
}

bool checkReplace(const std::vector<MergeEntry>& entries, std::string_view blockName,
                  std::int32_t kind, std::string_view headerText, std::string& conflicts,
                  std::string_view shownNameUtf8, core::Language language) {
  const std::string lowered = LowerName(blockName);
  const bool wanted = std::any_of(entries.begin(), entries.end(), [&](const MergeEntry& e) {
    return e.kind == kind && LowerName(e.name) == lowered;
  });
  if (!wanted) return false;
  const std::size_t semicolon = headerText.find(';');
  if (semicolon == npos) return true;
  constexpr std::string_view kPrefix = "velucomment-";
  std::size_t from = semicolon;
  while (true) {
    const std::size_t open = headerText.find('[', from);
    if (open == npos) return true;
    const std::size_t close = headerText.find(']', open);
    if (close == npos) return true;
    const std::string_view bracketText = text::Trim(headerText.substr(open + 1, close - open - 1));
    const std::string inner = LowerName(bracketText);
    if (text::StartsWith(inner, kPrefix)) {
      // A UTF-8 text (a name to show given) holds the other package's tag in UTF-8.
      const bool utf8 = !shownNameUtf8.empty();
      // The other package's tag, in whichever encoding its installation wrote it.
      conflicts += core::FillPlaceholders(
          core::TextOf(language, kind == ReplaceScript ? core::Text::ConflictScript : core::Text::ConflictFunction),
          {utf8 ? std::string(shownNameUtf8) : text::Cp1252ToUtf8(lowered),
           LoweredForShowing(bracketText.substr(kPrefix.size()))});
      return false;
    }
    from = close;
  }
}

void mergePass(MergeText& mergeText, const std::vector<MergeEntry>& entries) {
  if (mergeText.masked.size() != mergeText.text.size()) mergeText.masked = mask(mergeText.text);
  Pass(mergeText, entries).Run();
}

}  // namespace velu::merge
