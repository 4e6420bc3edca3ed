// JCALG1 decoder. The stream is one sequence of bits read from 32-bit little-endian words, most
// significant bit first; see Decompress for the codes. Every read, write and copy distance is
// checked, because packages come from outside: a damaged block yields 0, never a stray access.
#include "package/jcalg1.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace jcalg1 {
namespace {

constexpr std::size_t kHeaderSize = 10;

std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Gamma values of up to four (data, continue) pairs, looked up from the next 8 bits.
struct GammaEntry {
  std::uint8_t value;  // 0: longer than four pairs
  std::uint8_t bits;
};

constexpr std::array<GammaEntry, 256> MakeGammaTable() {
  std::array<GammaEntry, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned v = 1;
    for (unsigned pair = 0; pair < 4; ++pair) {
      const unsigned bits = byte >> (6 - 2 * pair);
      v = (v << 1) | ((bits >> 1) & 1u);
      if ((bits & 1u) == 0) {
        table[byte] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(2 * pair + 2)};
        break;
      }
    }
  }
  return table;
}

constexpr std::array<GammaEntry, 256> kGammaTable = MakeGammaTable();

// The valid bits sit at the top of a 64-bit register; whole words are appended below them, only
// while a whole word is left in the input, so that a 2-byte tail is never read.
class BitReader {
 public:
  BitReader(const std::uint8_t* begin, const std::uint8_t* end) : next_(begin), end_(end) {}

  // Tops the register up to at least 32 bits, or to what the input still holds.
  void Refill() {
    if (avail_ <= 32 && end_ - next_ >= 4) {
      bits_ |= static_cast<std::uint64_t>(Load32(next_)) << (32 - avail_);
      next_ += 4;
      avail_ += 32;
    }
  }
  // At least n (1..32) bits ready; false when the input runs out first.
  bool Ensure(unsigned n) {
    if (avail_ >= n) return true;
    Refill();
    return avail_ >= n;
  }
  unsigned Avail() const { return avail_; }
  std::uint32_t Peek(unsigned n) const { return static_cast<std::uint32_t>(bits_ >> (64 - n)); }
  void Skip(unsigned n) {
    bits_ <<= n;
    avail_ -= n;
  }
  bool Read(unsigned n, std::uint32_t& value) {
    if (!Ensure(n)) return false;
    value = Peek(n);
    Skip(n);
    return true;
  }
  // Interleaved gamma: (data, continue) pairs after an implicit leading 1. Values that would not
  // fit 32 bits are refused rather than wrapped.
  bool ReadGamma(std::uint32_t& value) {
    if (avail_ >= 8) {
      const GammaEntry e = kGammaTable[Peek(8)];
      if (e.value != 0) {
        Skip(e.bits);
        value = e.value;
        return true;
      }
    }
    std::uint64_t v = 1;
    for (;;) {
      if (!Ensure(2)) return false;
      const std::uint32_t pair = Peek(2);
      Skip(2);
      v = (v << 1) | (pair >> 1);
      if (v > 0xFFFFFFFFu) return false;
      if ((pair & 1u) == 0) break;
    }
    value = static_cast<std::uint32_t>(v);
    return true;
  }

 private:
  std::uint64_t bits_ = 0;
  unsigned avail_ = 0;
  const std::uint8_t* next_;
  const std::uint8_t* end_;
};

// Copies len bytes from dist back (dist <= bytes written, len <= room). Overlapping copies repeat
// the last dist bytes; they are done by whole blocks, never byte by byte.
inline void CopyMatch(std::uint8_t* dst, std::size_t dist, std::size_t len, std::size_t room) {
  const std::uint8_t* src = dst - dist;
  if (len <= 8 && dist >= len && room >= 8) {
    // One 8-byte move through a register: the first len bytes are right, the rest is
    // overwritten later and stays inside the stated size.
    std::uint64_t block = 0;
    std::memcpy(&block, src, 8);
    std::memcpy(dst, &block, 8);
  } else if (dist >= len && len > 32) {
    std::memcpy(dst, src, len);
  } else if (dist >= 8 && room - len >= 8) {
    // 8-byte steps may spill up to 7 bytes past len, still inside the stated size; each step
    // reads bytes at least 8 back, which are already final.
    for (std::size_t i = 0; i < len; i += 8) std::memcpy(dst + i, src + i, 8);
  } else if (dist >= len) {
    std::memcpy(dst, src, len);
  } else if (dist == 1) {
    std::memset(dst, *src, len);
  } else {
    // The bytes from src on repeat with period dist, so each pass can copy everything written
    // since src in one disjoint block, doubling the span each time.
    while (len > 0) {
      const std::size_t n = std::min(static_cast<std::size_t>(dst - src), len);
      std::memcpy(dst, src, n);
      dst += n;
      len -= n;
    }
  }
}

// Normal matches at these distances are sent shorter than they are (short ones go elsewhere).
inline std::uint32_t LengthIncrement(std::uint64_t dist) {
  if (dist < 0x80) return 4;
  if (dist < 0x27F) return 0;
  if (dist < 0x37FF) return 1;
  if (dist < 0x10000) return 2;
  return 3;
}

}  // namespace

// The library's checksum: a sum and xor over little-endian words; a partial last word is taken
// as the last four bytes of the data. Under 4 bytes it is 0, which also means "not stored".
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t acc = 0;
  const auto step = [&acc](std::uint32_t w) {
    acc += w;
    acc ^= ((w << 1) | (w >> 31)) + 1u;
  };
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) step(Load32(data + i));
  if (i != size) step(Load32(data + size - 4));
  return acc;
}

std::size_t Decompress(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out,
                       std::size_t outSize) {
  if (packed == nullptr || packedSize < kHeaderSize) return 0;
  if (packed[0] != 'J' || packed[1] != 'C') return 0;
  const std::size_t size = Load32(packed + 2);
  const std::uint32_t storedSum = Load32(packed + 6);
  // A block of 0 bytes cannot be made by the library and its result would read as a failure.
  if (size == 0 || out == nullptr || outSize < size) return 0;

  BitReader in(packed + kHeaderSize, packed + packedSize);
  std::size_t pos = 0;
  unsigned width = 0;  // literal width, 7 or 8; 0 until the stream sets it
  std::uint32_t minLiteral = 0;
  unsigned base = 8;  // bits of the low part of a new distance
  std::size_t last = 1;

  for (;;) {
    in.Refill();
    if (!in.Ensure(1)) return 0;
    if (in.Peek(1) != 0) {  // 1: literal, often several in a row
      if (width == 0) return 0;
      const std::uint32_t mask = (1u << width) - 1u;
      do {
        if (!in.Ensure(1 + width)) return 0;
        const std::uint32_t v = in.Peek(1 + width) & mask;
        in.Skip(1 + width);
        if (pos >= size) return 0;
        out[pos++] = static_cast<std::uint8_t>(v + minLiteral);
      } while (in.Avail() > 0 && in.Peek(1) != 0);
      continue;
    }
    if (!in.Ensure(2)) return 0;
    if (in.Peek(2) == 1) {  // 01: normal match
      in.Skip(2);
      std::uint32_t g = 0;
      std::uint32_t n = 0;
      std::uint64_t len = 0;  // wide enough for the largest length plus its increment
      if (!in.ReadGamma(g)) return 0;
      if (g == 2) {  // the last distance again, exact length
        if (!in.ReadGamma(n)) return 0;
        len = n;
      } else {
        const std::uint32_t high = g - 3;
        if (high > (0xFFFFFFFFu >> base)) return 0;
        std::uint32_t low = 0;
        if (!in.Read(base, low)) return 0;
        const std::uint64_t dist = (static_cast<std::uint64_t>(high) << base) | low;
        if (dist == 0 || dist > pos) return 0;
        if (!in.ReadGamma(n)) return 0;
        last = static_cast<std::size_t>(dist);
        len = static_cast<std::uint64_t>(n) + LengthIncrement(dist);
      }
      if (last > pos || len > size - pos) return 0;
      CopyMatch(out + pos, last, static_cast<std::size_t>(len), size - pos);
      pos += static_cast<std::size_t>(len);
      continue;
    }
    if (!in.Ensure(7)) return 0;
    const std::uint32_t head = in.Peek(7);
    if ((head >> 4) == 1) {  // 001 vvvv: one-byte family
      in.Skip(7);
      const std::uint32_t v = head & 0xFu;
      if (v >= 2) {  // the byte v - 1 back
        const std::size_t d = v - 1;
        if (d > pos || pos >= size) return 0;
        out[pos] = out[pos - d];
        ++pos;
      } else if (v == 1) {
        if (pos >= size) return 0;
        out[pos++] = 0;
      } else {
        std::uint32_t e = 0;
        if (!in.Read(1, e)) return 0;
        if (e == 0) {  // literal width: 8 bits, or 7 bits above a minimum
          std::uint32_t x = 0;
          if (!in.Read(1, x)) return 0;
          width = 7 + x;
          minLiteral = 0;
          if (width == 7 && !in.Read(8, minLiteral)) return 0;
        } else {  // runs of 256 plain bytes, each run followed by a "more" bit
          for (;;) {
            if (size - pos < 256) return 0;
            for (int i = 0; i < 256; ++i) {
              std::uint32_t b = 0;
              if (!in.Read(8, b)) return 0;
              out[pos++] = static_cast<std::uint8_t>(b);
            }
            std::uint32_t more = 0;
            if (!in.Read(1, more)) return 0;
            if (more == 0) break;
          }
        }
      }
      continue;
    }
    // 000 ddddddd nn: short match, end of stream or index base
    if (!in.Ensure(12)) return 0;
    const std::uint32_t code = in.Peek(12);
    in.Skip(12);
    const std::size_t d = (code >> 2) & 0x7Fu;
    const std::uint32_t n = code & 3u;
    if (d != 0) {
      const std::size_t len = n + 2;
      if (d > pos || len > size - pos) return 0;
      CopyMatch(out + pos, d, len, size - pos);
      pos += len;
      last = d;
    } else if (n == 0) {
      break;
    } else {
      std::uint32_t b = 0;
      if (!in.Read(n + 3, b)) return 0;
      if (b == 0 || b > 31) return 0;
      base = b;
    }
  }

  if (pos != size) return 0;
  if (storedSum != 0 && Checksum(out, size) != storedSum) return 0;
  return size;
}

}  // namespace jcalg1
