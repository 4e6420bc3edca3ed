// JCALG1 encoder. Matches come from hash chains on 4 bytes, plus the nearest 2- and 3-byte matches;
// the codes are chosen by a shortest-path parse over chunks of the input, pricing every code in
// bits and tracking the "last distance" along the best path, since repeating it is cheap.
#include "jcalg1_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace jcalg1 {
namespace {

std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Store32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kSegment = 1024;      // literal width is chosen per segment of input
constexpr std::size_t kChunk = 16384;       // positions per shortest-path parse
constexpr std::uint32_t kNiceLength = 160;  // a match this long is taken without parsing
constexpr int kChainDepth = 24;
constexpr unsigned kMaxHashBits = 17;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

// Bits of a gamma value (v >= 2): two per binary digit after the leading 1.
inline std::uint32_t GammaBits(std::uint32_t v) {
  return 2u * static_cast<std::uint32_t>(std::bit_width(v) - 1);
}

// What a new-distance normal match adds to the length it sends.
inline std::uint32_t LengthIncrement(std::uint32_t dist) {
  if (dist < 0x80) return 4;
  if (dist < 0x27F) return 0;
  if (dist < 0x37FF) return 1;
  if (dist < 0x10000) return 2;
  return 3;
}

// Index base the library uses for a given usable window; cheap distances for small windows.
inline unsigned IndexBase(std::size_t usable) {
  if (usable <= 48 * 1024) return 8;
  if (usable <= 64 * 1024) return 9;
  return 10;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint32_t value, unsigned count) {  // count 1..32, value < 2^count
    acc_ = (acc_ << count) | value;
    used_ += count;
    if (used_ >= 32) {
      used_ -= 32;
      const std::size_t at = out_.size();
      out_.resize(at + 4);
      Store32(out_.data() + at, static_cast<std::uint32_t>(acc_ >> used_));
    }
  }
  void PutGamma(std::uint32_t v) {  // v >= 2
    for (int i = std::bit_width(v) - 2; i >= 0; --i) {
      Put((((v >> i) & 1u) << 1) | (i > 0 ? 1u : 0u), 2);
    }
  }
  void Flush() {  // zero bits up to the word boundary
    if (used_ > 0) Put(0, 32 - used_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  unsigned used_ = 0;
};

struct LiteralMode {
  unsigned width = 8;
  std::uint8_t minimum = 0;
  bool operator==(const LiteralMode&) const = default;
};

enum class Step : std::uint8_t { Literal, Zero, OneByte, Repeat, Short, Normal };

struct Node {
  std::uint32_t cost = kInfinite;
  std::uint32_t last = 1;  // last distance after reaching this node
  std::uint32_t dist = 0;
  std::uint32_t len = 0;   // length of the step that reaches this node
  Step step = Step::Literal;
};

struct Match {
  std::uint32_t dist;
  std::uint32_t len;
};

std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (n + 8 <= limit) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
      n += 8;
    }
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

class Encoder {
 public:
  Encoder(const std::uint8_t* data, std::size_t size, std::size_t window)
      : data_(data), size_(size), window_(window) {
    std::size_t ring = 1;
    while (ring <= std::min(window_, size_)) ring <<= 1;
    chain_.assign(ring, kNone);
    ringMask_ = ring - 1;
    // Tables sized to the input, so that small inputs are cheap to set up.
    hashBits_ = std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(size_)), 8, kMaxHashBits);
    head3_.assign(std::size_t{1} << hashBits_, kNone);
    head4_.assign(std::size_t{1} << hashBits_, kNone);
    head2_.assign(std::size_t{1} << std::min(hashBits_, 16u), kNone);
    ChooseLiteralModes();
  }

  bool Encode(std::vector<std::uint8_t>& out) {
    BitWriter bits(out);
    emittedMode_ = modes_[0];
    PutLiteralMode(bits, emittedMode_);
    nodes_.resize(std::min(kChunk, size_) + 1);
    std::vector<Node> path;
    std::size_t pos = 0;
    while (pos < size_) {
      Match longMatch{0, 0};
      bool longIsRepeat = false;
      const std::size_t end = ParseChunk(pos, longMatch, longIsRepeat);
      // Walk back from the chunk's end and emit the chosen steps in order.
      path.clear();
      for (std::size_t i = end - pos; i > 0;) {
        path.push_back(nodes_[i]);
        i -= nodes_[i].len;
      }
      std::size_t p = pos;
      for (auto it = path.rbegin(); it != path.rend(); ++it) {
        EmitStep(bits, p, *it);
        p += it->len;
      }
      pos = end;
      if (longMatch.len > 0) {
        Node n;
        n.step = longIsRepeat ? Step::Repeat : Step::Normal;
        n.dist = longMatch.dist;
        n.len = longMatch.len;
        EmitStep(bits, pos, n);
        for (std::size_t q = pos + 1; q < pos + longMatch.len; ++q) Insert(q);
        pos += longMatch.len;
      }
      if (out.size() >= size_) return false;  // already no smaller than the input
    }
    bits.Put(0, 12);  // end of stream
    bits.Flush();
    return true;
  }

 private:
  // Literal width and minimum for each segment: 7 bits above the segment's smallest non-zero
  // byte when its non-zero bytes span at most 128 values (zeros have a code of their own),
  // kept from the previous segment when it still fits so that no change code is needed.
  void ChooseLiteralModes() {
    LiteralMode mode;
    bool first = true;
    for (std::size_t s = 0; s < size_; s += kSegment) {
      const std::size_t e = std::min(size_, s + kSegment);
      unsigned lo = 255;
      unsigned hi = 0;
      for (std::size_t i = s; i < e; ++i) {
        const unsigned b = data_[i];
        if (b == 0) continue;
        lo = std::min(lo, b);
        hi = std::max(hi, b);
      }
      if (lo <= hi) {
        const bool fits = mode.width == 7 && lo >= mode.minimum && hi <= mode.minimum + 127u;
        if (first || !fits) {
          if (hi - lo <= 127) {
            mode = {7, static_cast<std::uint8_t>(lo)};
          } else {
            mode = {8, 0};
          }
        }
        first = false;
      }
      modes_.push_back(mode);
    }
  }

  std::uint32_t LiteralCost(std::size_t p) const { return 1 + modes_[p / kSegment].width; }

  unsigned BaseAt(std::size_t p) const { return IndexBase(std::min(window_, p)); }

  std::uint32_t Hash3(std::size_t p) const {
    return (Load32(data_ + p) & 0xFFFFFFu) * 2654435761u >> (32 - hashBits_);
  }
  std::uint32_t Hash4(std::size_t p) const {
    return Load32(data_ + p) * 2654435761u >> (32 - hashBits_);
  }
  std::uint32_t Hash2(std::size_t p) const {
    return (data_[p] | (data_[p + 1] << 8)) & static_cast<std::uint32_t>(head2_.size() - 1);
  }

  // Records position p in the match tables (positions are inserted once, in order).
  void Insert(std::size_t p) {
    if (p + 4 <= size_) {
      const std::uint32_t h = Hash4(p);
      chain_[p & ringMask_] = head4_[h];
      head4_[h] = static_cast<std::uint32_t>(p);
      head3_[Hash3(p)] = static_cast<std::uint32_t>(p);
    }
    if (p + 2 <= size_) head2_[Hash2(p)] = static_cast<std::uint32_t>(p);
  }

  // Matches at p, by growing length and distance: for each length the nearest source.
  // Lengths are measured up to `limit` bytes.
  void FindMatches(std::size_t p, std::size_t limit) {
    matches_.clear();
    if (limit < 2) return;
    const std::size_t maxDist = std::min(window_, p);
    std::size_t best = 1;
    const std::uint32_t c2 = head2_[Hash2(p)];
    if (c2 != kNone && p - c2 <= std::min<std::size_t>(maxDist, 0x27E)) {
      const std::size_t len = MatchLength(data_ + p, data_ + c2, limit);
      if (len >= 2) {
        best = len;
        matches_.push_back({static_cast<std::uint32_t>(p - c2), static_cast<std::uint32_t>(len)});
      }
    }
    if (p + 4 > size_ || limit < 3 || best >= kNiceLength) return;
    const std::uint32_t c3 = head3_[Hash3(p)];
    if (c3 != kNone && p - c3 <= maxDist) {
      const std::size_t len = MatchLength(data_ + p, data_ + c3, limit);
      if (len > best) {
        best = len;
        matches_.push_back({static_cast<std::uint32_t>(p - c3), static_cast<std::uint32_t>(len)});
        if (len >= kNiceLength) return;
      }
    }
    std::uint32_t cand = head4_[Hash4(p)];
    for (int depth = kChainDepth; depth > 0 && cand != kNone; --depth) {
      const std::size_t dist = p - cand;
      if (dist > maxDist) break;
      if (best < limit && data_[cand + best] == data_[p + best]) {
        const std::size_t len = MatchLength(data_ + p, data_ + cand, limit);
        if (len > best) {
          best = len;
          matches_.push_back({static_cast<std::uint32_t>(dist), static_cast<std::uint32_t>(len)});
          if (len >= kNiceLength || len >= limit) break;
        }
      }
      const std::uint32_t next = chain_[cand & ringMask_];
      if (next == kNone || next >= cand) break;
      cand = next;
    }
  }

  void Relax(std::size_t to, std::uint32_t cost, std::uint32_t last, std::uint32_t dist,
             std::uint32_t len, Step step) {
    Node& n = nodes_[to];
    if (cost < n.cost) {
      n.cost = cost;
      n.last = last;
      n.dist = dist;
      n.len = len;
      n.step = step;
    }
  }

  // Cheapest codes for the input from pos, up to kChunk bytes or to a match of at least
  // kNiceLength bytes, which is returned in longMatch (and starts at the returned position).
  std::size_t ParseChunk(std::size_t pos, Match& longMatch, bool& longIsRepeat) {
    const std::size_t count = std::min(kChunk, size_ - pos);
    for (std::size_t i = 0; i <= count; ++i) nodes_[i].cost = kInfinite;
    nodes_[0].cost = 0;
    nodes_[0].last = lastDist_;
    nodes_[0].len = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t p = pos + i;
      const Node here = nodes_[i];
      const std::uint32_t cost = here.cost;
      const std::uint32_t last = here.last;
      const std::size_t room = count - i;   // lengths inside this chunk
      const std::size_t whole = size_ - p;  // lengths for a match taken at once

      // Repeat of the last distance, then matches from the tables.
      std::size_t repLen = 0;
      if (p > 0 && last <= p) repLen = MatchLength(data_ + p, data_ + p - last, whole);
      FindMatches(p, whole);
      const std::size_t longest = matches_.empty() ? 0 : matches_.back().len;
      if (repLen >= kNiceLength || longest >= kNiceLength) {
        longIsRepeat = repLen + 8 >= longest;  // the repeat is far cheaper to send
        longMatch = longIsRepeat ? Match{last, static_cast<std::uint32_t>(repLen)} : matches_.back();
        Insert(p);
        return p;
      }
      Insert(p);

      const std::uint8_t b = data_[p];
      if (b == 0) {
        Relax(i + 1, cost + 7, last, 0, 1, Step::Zero);
      } else {
        Relax(i + 1, cost + LiteralCost(p), last, 0, 1, Step::Literal);
        const std::size_t near = std::min<std::size_t>(14, p);
        for (std::size_t d = 1; d <= near; ++d) {
          if (data_[p - d] == b) {
            Relax(i + 1, cost + 7, last, static_cast<std::uint32_t>(d), 1, Step::OneByte);
            break;
          }
        }
      }

      const std::size_t repMax = std::min(repLen, room);
      for (std::size_t len = 2; len <= repMax; ++len) {
        Relax(i + len, cost + 4 + GammaBits(static_cast<std::uint32_t>(len)), last, last,
              static_cast<std::uint32_t>(len), Step::Repeat);
      }

      const unsigned base = BaseAt(p);
      std::size_t from = 2;
      for (const Match& m : matches_) {
        const std::size_t top = std::min<std::size_t>(m.len, room);
        if (m.dist == last) {  // already priced as a repeat
          from = std::max(from, top + 1);
          continue;
        }
        const std::uint32_t inc = LengthIncrement(m.dist);
        const std::uint32_t distCost = 2 + GammaBits((m.dist >> base) + 3) + base;
        for (std::size_t len = from; len <= top; ++len) {
          const auto l = static_cast<std::uint32_t>(len);
          if (m.dist < 0x80 && l <= 5) {
            Relax(i + len, cost + 12, m.dist, m.dist, l, Step::Short);
          } else if (l >= inc + 2) {
            Relax(i + len, cost + distCost + GammaBits(l - inc), m.dist, m.dist, l, Step::Normal);
          }
        }
        from = std::max(from, top + 1);
      }
    }
    return pos + count;
  }

  void PutLiteralMode(BitWriter& bits, const LiteralMode& mode) {
    bits.Put(0x10, 7);  // 001 0000
    bits.Put(0, 1);
    if (mode.width == 8) {
      bits.Put(1, 1);
    } else {
      bits.Put(0, 1);
      bits.Put(mode.minimum, 8);
    }
  }

  void EmitStep(BitWriter& bits, std::size_t p, const Node& n) {
    switch (n.step) {
      case Step::Literal: {
        const LiteralMode& mode = modes_[p / kSegment];
        if (!(mode == emittedMode_)) {
          PutLiteralMode(bits, mode);
          emittedMode_ = mode;
        }
        bits.Put(1, 1);
        bits.Put(static_cast<std::uint8_t>(data_[p] - mode.minimum), mode.width);
        break;
      }
      case Step::Zero:
        bits.Put(0x11, 7);  // 001 0001
        break;
      case Step::OneByte:
        bits.Put(0x10 | (n.dist + 1), 7);
        break;
      case Step::Short:
        bits.Put((n.dist << 2) | (n.len - 2), 12);  // 000 ddddddd nn
        lastDist_ = n.dist;
        break;
      case Step::Repeat:
        bits.Put(0x4, 4);  // 01, gamma 2
        bits.PutGamma(n.len);
        break;
      case Step::Normal: {
        const unsigned base = BaseAt(p);
        if (base != emittedBase_) {
          bits.Put(1, 12);  // 000 0000000 01
          bits.Put(base, 4);
          emittedBase_ = base;
        }
        bits.Put(1, 2);
        bits.PutGamma((n.dist >> base) + 3);
        bits.Put(n.dist & ((1u << base) - 1u), base);
        bits.PutGamma(n.len - LengthIncrement(n.dist));
        lastDist_ = n.dist;
        break;
      }
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t window_;
  std::vector<std::uint32_t> chain_;
  std::size_t ringMask_ = 0;
  unsigned hashBits_ = kMaxHashBits;
  std::vector<std::uint32_t> head3_;
  std::vector<std::uint32_t> head4_;
  std::vector<std::uint32_t> head2_;
  std::vector<LiteralMode> modes_;
  std::vector<Node> nodes_;
  std::vector<Match> matches_;
  LiteralMode emittedMode_;
  unsigned emittedBase_ = 8;
  std::uint32_t lastDist_ = 1;
};

}  // namespace

std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t size,
                                   std::uint32_t window, bool checksum) {
  if (data == nullptr || size == 0 || size > 0xFFFFFFFFu) return {};
  const std::size_t clamped = std::min<std::size_t>(std::clamp<std::uint32_t>(window, 1024, 0x0FFFFFFE), size);
  std::vector<std::uint8_t> out(kHeaderSize);
  out[0] = 'J';
  out[1] = 'C';
  Store32(out.data() + 2, static_cast<std::uint32_t>(size));
  Store32(out.data() + 6, checksum ? Checksum(data, size) : 0);
  out.reserve(size / 2 + 64);
  Encoder encoder(data, size, clamped);
  if (!encoder.Encode(out) || out.size() >= size) return {};
  return out;
}

}  // namespace jcalg1
