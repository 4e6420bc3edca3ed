// The lexical scan shared by the masking and by the removal of tagged lines.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define VELU_MERGE_SSE2 1
#else
#define VELU_MERGE_SSE2 0
#endif

namespace velu::merge::detail {

// Whether MaskScan skips ordinary bytes 16 at a time; the scalar path is the reference and is
// what targets without SSE2 run.
inline constexpr bool kWideScan = VELU_MERGE_SSE2 != 0;

#if VELU_MERGE_SSE2
inline int MoveMask(__m128i v) { return _mm_movemask_epi8(v); }
inline __m128i Splat(char c) { return _mm_set1_epi8(c); }
inline __m128i Load16(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline unsigned FirstBit(int bits) { return static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(bits))); }
#endif

// Offset of the first `c` in [from, end) of `p`, or `end`. Inline: most searches here run over
// a few dozen bytes, where a library call costs more than the search.
inline std::size_t FindByte(const char* p, std::size_t from, std::size_t end, char c) {
#if VELU_MERGE_SSE2
  const __m128i wanted = Splat(c);
  for (; from + 16 <= end; from += 16) {
    const int hits = MoveMask(_mm_cmpeq_epi8(Load16(p + from), wanted));
    if (hits != 0) return from + FirstBit(hits);
  }
#endif
  for (; from < end; ++from)
    if (p[from] == c) return from;
  return end;
}

// Offset of the first `a` or `b` in [from, end) of `p`, or `end`.
inline std::size_t FindEither(const char* p, std::size_t from, std::size_t end, char a, char b) {
#if VELU_MERGE_SSE2
  const __m128i wantedA = Splat(a);
  const __m128i wantedB = Splat(b);
  for (; from + 16 <= end; from += 16) {
    const __m128i v = Load16(p + from);
    const int hits = MoveMask(_mm_or_si128(_mm_cmpeq_epi8(v, wantedA), _mm_cmpeq_epi8(v, wantedB)));
    if (hits != 0) return from + FirstBit(hits);
  }
#endif
  for (; from < end; ++from)
    if (p[from] == a || p[from] == b) return from;
  return end;
}

// Lower-cased byte, with a tab as a space.
inline const std::array<unsigned char, 256>& LowerNoTabTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = text::LowerCp1252(static_cast<unsigned char>(b));
    t['\t'] = ' ';
    return t;
  }();
  return table;
}

// Bytes that change the masking state in code: everything else is only lowered.
inline const std::array<bool, 256>& CodeSpecialTable() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'\n', '"', ';', '*', '/'}) t[c] = true;
    return t;
  }();
  return table;
}

// Writes the masked copy of `text` into `out` (resized to the same length). At every line feed
// that ends a line in which a line comment began, calls
// onLineComment(lineStart, semicolon, lineFeed): offsets of the line's first byte, of the
// comment's semicolon and of the line feed. A UTF-8 byte-order mark belongs to no line: the
// first line starts after it.
//
// The rules, for the character at k: a line feed ends a string and a line comment; a double
// quote outside comments opens or closes a string (an opening quote stays visible); "*" "/"
// closes a block comment whatever else holds, both blanked; "/" "*" in code (outside strings and
// comments) opens a block comment; ";" outside strings and comments opens a line comment, which
// the compiler reads to the end of its line and nothing more: a "/*" in it opens nothing, so
// that ";/*" ... ";*/" around live code is code. Inside a string or a comment every character
// is blanked. The loop below runs these rules state by state, so that the common characters of
// each state cost one test.
template <bool Wide = kWideScan, typename OnLineComment>
void MaskScan(std::string_view text, std::string& out, OnLineComment&& onLineComment) {
  enum class State { Code, String, LineComment, BlockComment };
  const auto& lower = LowerNoTabTable();
  const std::size_t n = text.size();
  out.resize(n);
  const char* in = text.data();
  char* m = out.data();
  State state = State::Code;
  std::size_t lineStart = text::StartsWithUtf8Bom(text) ? text::kUtf8Bom.size() : 0;
  const auto endLine = [&](std::size_t lf) { lineStart = lf + 1; };
  const auto closesBlock = [&](std::size_t k) { return in[k] == '*' && k + 1 < n && in[k + 1] == '/'; };
  const auto opensBlock = [&](std::size_t k) { return in[k] == '/' && k + 1 < n && in[k + 1] == '*'; };
  std::size_t k = 0;
  while (k < n) {
    switch (state) {
      case State::Code: {
        const auto& special = CodeSpecialTable();
        while (k < n) {
#if VELU_MERGE_SSE2
          if constexpr (Wide) {
            // ASCII without special bytes, 16 at a time: lowered, tabs as spaces. A chunk
            // stops at its first special or non-ASCII byte, which the byte rules below take;
            // what was stored past it is written again later. Line feeds do not stop it: in
            // code no line comment is open, so a line feed only starts a line.
            while (k + 16 <= n) {
              const __m128i v = Load16(in + k);
              const __m128i specials = _mm_or_si128(
                  _mm_cmpeq_epi8(v, Splat('"')),
                  _mm_or_si128(_mm_cmpeq_epi8(v, Splat(';')),
                               _mm_or_si128(_mm_cmpeq_epi8(v, Splat('*')),
                                            _mm_cmpeq_epi8(v, Splat('/')))));
              const int lineFeeds = MoveMask(_mm_cmpeq_epi8(v, Splat('\n')));
              const __m128i upper =
                  _mm_and_si128(_mm_cmpgt_epi8(v, Splat('A' - 1)), _mm_cmplt_epi8(v, Splat('Z' + 1)));
              const __m128i tab = _mm_cmpeq_epi8(v, Splat('\t'));
              __m128i lowered = _mm_add_epi8(v, _mm_and_si128(upper, Splat(0x20)));
              lowered = _mm_or_si128(_mm_andnot_si128(tab, lowered), _mm_and_si128(tab, Splat(' ')));
              Store16(m + k, lowered);
              const int stop = MoveMask(specials) | MoveMask(v);
              const int passed = lineFeeds & (stop == 0 ? 0xFFFF : (stop & -stop) - 1);
              if (passed != 0)
                lineStart = k + static_cast<std::size_t>(31 - __builtin_clz(static_cast<unsigned>(passed))) + 1;
              if (stop == 0) {
                k += 16;
                continue;
              }
              k += FirstBit(stop);
              break;
            }
            if (k >= n) break;
          }
#endif
          const auto b = static_cast<unsigned char>(in[k]);
          if (!special[b]) {
            m[k++] = static_cast<char>(lower[b]);
            continue;
          }
          if (b == '\n') {
            m[k] = '\n';
            endLine(k++);
          } else if (b == '"') {
            m[k++] = '"';
            state = State::String;
            break;
          } else if (b == ';') {
            m[k] = ' ';
            state = State::LineComment;
            break;
          } else if (closesBlock(k)) {
            m[k] = m[k + 1] = ' ';
            k += 2;
          } else if (opensBlock(k)) {
            m[k++] = ' ';
            state = State::BlockComment;
            break;
          } else {
            m[k++] = static_cast<char>(b);
          }
        }
        break;
      }
      case State::String:
        // Only its closing quote and the line feed matter here.
#if VELU_MERGE_SSE2
        if constexpr (Wide) {
          while (k + 16 <= n) {
            const __m128i v = Load16(in + k);
            Store16(m + k, Splat(' '));
            const int stop =
                MoveMask(_mm_or_si128(_mm_cmpeq_epi8(v, Splat('"')), _mm_cmpeq_epi8(v, Splat('\n'))));
            if (stop == 0) {
              k += 16;
              continue;
            }
            k += FirstBit(stop);
            break;
          }
        }
#endif
        while (k < n) {
          const char c = in[k];
          if (c == '"') {
            m[k++] = '"';
            state = State::Code;
            break;
          }
          if (c == '\n') {
            m[k] = '\n';
            endLine(k++);
            state = State::Code;
            break;
          }
          m[k++] = ' ';
        }
        break;
      case State::LineComment: {
        // From its semicolon (at k) to the line feed.
        const std::size_t lf = FindByte(in, k + 1, n, '\n');
        std::fill(m + k, m + lf, ' ');
        if (lf < n) {
          m[lf] = '\n';
          onLineComment(lineStart, k, lf);
          endLine(lf);
          k = lf + 1;
        } else {
          k = n;
        }
        state = State::Code;
        break;
      }
      case State::BlockComment: {
        // Up to its "*" "/", line feeds included: the line that closes it starts after its last
        // line feed.
        std::size_t close = k;
        while (close < n && !closesBlock(close)) close = FindByte(in, close + 1, n, '*');
        const std::size_t lastLf = std::string_view(in + k, close - k).rfind('\n');
        if (lastLf != std::string_view::npos) lineStart = k + lastLf + 1;
        const std::size_t end = std::min(close + 2, n);
        std::fill(m + k, m + end, ' ');
        k = end;
        if (close < n) state = State::Code;
        break;
      }
    }
  }
}

}  // namespace velu::merge::detail
