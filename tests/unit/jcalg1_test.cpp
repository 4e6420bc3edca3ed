/*
 * These tests cover a block decompressor, its checksum and a compressor for the "JC" container. A
 * block is a 10-byte header (signature, then the stated size and checksum as little-endian words
 * at offsets 2 and 6) followed by 32-bit words of bits. Vectors listed in manifests are decoded
 * into a canary-guarded buffer and, separately, by a bit-at-a-time reference decoder. Damaged
 * blocks, every truncation and every flipped bit must give either 0 or exactly the stated size.
 * Compressor output must pass both decoders, use only the expected codes, and stay within a size
 * bound per window.
 */
#include "package/jcalg1.h"

#include "jcalg1_encoder.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace jcalg1 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using velu::test::ReadBytes;
using velu::test::ReadText;
using velu::test::SharedPath;

// Fill byte for the guard area; any other value found there means a write out of bounds.
constexpr std::uint8_t kCanary = 0xCD;

// Reads a little-endian word with no bounds check, so at+4 must not exceed the size. Bytes 01 02
// 00 00 give 0x201 = 513.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// ---------------------------------------------------------------------------------------------
// A second decoder, kept as plain as the format description: one bit at a time through the
// library's sentinel register, output appended to a vector. It shares nothing with the fast
// decoder, so a mistake in one of them cannot hide the same mistake in the encoder. It also
// notes which codes a stream uses.
struct ReferenceResult {
  // Set only after the stream ends exactly at the stated size and the checksum, when not zero,
  // agrees.
  bool ok = false;
  Bytes out;
  // Largest explicitly coded distance; repeats of the last distance do not count.
  std::uint64_t maxNewDistance = 0;
  // Set once the stream uses a run of 256 raw bytes.
  bool literalBlocks = false;
  // Every index base the stream sets, recorded before the range check.
  std::set<std::uint32_t> bases;
  // True only when the very first code read is a literal width code.
  bool startsWithWidthCode = false;
};

class ReferenceDecoder {
 public:
  // Keeps a reference to the input, so the bytes must outlive the decoder.
  explicit ReferenceDecoder(const Bytes& in) : in_(in) {}

  // The loop reads a prefix code: 1 is a literal, 01 a normal match, 001 the one-byte family, 000
  // the short family. Width 0 makes any literal before a width code fail. base starts at 8 and
  // last distance at 1.
  ReferenceResult Run() {
    ReferenceResult r;
    // Too short for the header or no signature: ok stays false and out stays empty.
    if (in_.size() < 10 || in_[0] != 'J' || in_[1] != 'C') return r;
    const std::uint32_t size = Le32(in_, 2);
    const std::uint32_t sum = Le32(in_, 6);
    int width = 0;
    std::uint32_t minimum = 0;
    std::uint32_t base = 8;
    std::uint64_t last = 1;
    bool first = true;
    Bytes& out = r.out;
    // Refuses distance 0, a distance reaching before the output start, and any length beyond the
    // stated size. Copying byte by byte lets overlapping matches repeat: distance 1, length 5
    // writes the last byte five times.
    const auto copy = [&](std::uint64_t dist, std::uint64_t len) {
      if (dist == 0 || dist > out.size() || len > size - out.size()) return false;
      for (std::uint64_t i = 0; i < len; ++i) out.push_back(out[out.size() - dist]);
      return true;
    };
    for (;;) {
      if (fault_) return r;
      if (Bit() == 1) {  // literal
        // The literal is width bits plus minimum: width 7, minimum 0x40 and bits 0x05 give 0x45.
        if (width == 0 || out.size() >= size) return r;
        out.push_back(static_cast<std::uint8_t>(Bits(width) + minimum));
      } else if (Bit() == 1) {  // normal match
        const std::uint64_t g = Gamma();
        if (fault_) return r;
        // Gamma is always at least 2, and 2 means reuse the last distance with a freshly read
        // length.
        if (g == 2) {
          if (!copy(last, Gamma())) return r;
        } else {
          // With g of 3 or more, (g-3) forms the high part above base low bits: base 8, g 4, low
          // bits 0x10 give 0x110.
          const std::uint64_t dist = ((g - 3) << base) + Bits(static_cast<int>(base));
          std::uint64_t len = Gamma();
          // Length grows with distance: 0x110 lies between 0x80 and 0x27F and keeps its gamma
          // length, while 0x50 gains 4.
          if (dist >= 0x10000) len += 3;
          else if (dist >= 0x37FF) len += 2;
          else if (dist >= 0x27F) len += 1;
          else if (dist < 0x80) len += 4;
          r.maxNewDistance = std::max(r.maxNewDistance, dist);
          last = dist;
          if (fault_ || !copy(dist, len)) return r;
        }
      } else if (Bit() == 1) {  // one-byte family
        // Value 0 escapes to a width code or raw blocks, 1 writes a zero byte, and 2 to 15 copy
        // one byte from distance 1 to 14.
        const std::uint32_t v = Bits(4);
        if (v == 0) {
          if (Bit() == 0) {
            if (first) r.startsWithWidthCode = true;
            // Width 7 reads an 8-bit minimum; width 8 sets the minimum to 0.
            width = 7 + static_cast<int>(Bit());
            minimum = width == 7 ? Bits(8) : 0;
          } else {
            r.literalBlocks = true;
            // Each 256-byte run is followed by a continuation bit, and a run is refused when fewer
            // than 256 bytes of room remain.
            do {
              if (size - out.size() < 256) return r;
              for (int i = 0; i < 256; ++i) out.push_back(static_cast<std::uint8_t>(Bits(8)));
            } while (Bit() == 1);
          }
        } else if (v == 1) {
          if (out.size() >= size) return r;
          out.push_back(0);
        } else if (!copy(v - 1, 1)) {
          return r;
        }
      } else {  // short family
        // A nonzero 7-bit distance copies n+2 bytes (2 to 5) and becomes the last distance.
        // Distance 0 with n 0 ends the stream. Distance 0 with n above 0 reads a new base of n+3
        // bits, kept within 1 to 31.
        const std::uint32_t d = Bits(7);
        const std::uint32_t n = Bits(2);
        if (d != 0) {
          last = d;
          if (!copy(d, n + 2)) return r;
        } else if (n == 0) {
          break;
        } else {
          base = Bits(static_cast<int>(n) + 3);
          r.bases.insert(base);
          if (base == 0 || base > 31) return r;
        }
      }
      // Cleared after the first code, so only a width code read first sets startsWithWidthCode.
      first = false;
    }
    // A stated checksum of 0 skips the comparison, so blocks carrying no checksum still decode.
    if (fault_ || out.size() != size) return r;
    if (sum != 0 && Checksum(out.data(), out.size()) != sum) return r;
    r.ok = true;
    return r;
  }

 private:
  // The lowest set bit of the register is a sentinel. When a shift leaves zero, all 32 bits have
  // been used: the next word is loaded, its top bit returned, and the rest kept with a new
  // sentinel. The initial 0x80000000 empties on the first call, so the first word loads at once.
  // Running out of words sets fault_ and yields 0.
  std::uint32_t Bit() {
    const std::uint32_t answer = reg_ >> 31;
    reg_ <<= 1;
    if (reg_ != 0) return answer;
    if (next_ + 4 > in_.size()) {
      fault_ = true;
      return 0;
    }
    const std::uint32_t w = Le32(in_, next_);
    next_ += 4;
    reg_ = (w << 1) | 1u;
    return w >> 31;
  }
  // Reads n bits, most significant first.
  std::uint32_t Bits(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v * 2 + Bit();
    return v;
  }
  // Starting from 1, each step appends a data bit and then reads a continuation bit. Bits 1 then 0
  // give 3, and the smallest result is 2. Growing past 32 bits sets fault_.
  std::uint64_t Gamma() {
    std::uint64_t v = 1;
    do {
      v = v * 2 + Bit();
      if (v > 0xFFFFFFFFu) fault_ = true;
    } while (!fault_ && Bit() == 1);
    return v;
  }

  const Bytes& in_;
  // The first word starts right after the 10-byte header.
  std::size_t next_ = 10;
  std::uint32_t reg_ = 0x80000000u;
  bool fault_ = false;
};

// ---------------------------------------------------------------------------------------------
struct Vector {
  std::string dir;  // "testdata/jcalg1/" or ".../crafted/"
  std::string name;
  std::size_t size = 0;
  // Expected block length, checked against the .jc file before decoding.
  std::size_t packedSize = 0;
  // Window the library used, which the compressor is given for the same input.
  std::uint32_t window = 0;
  bool checksum = false;
};

// Skips the header row and blank lines. Each row holds, separated by whitespace, the name, input
// size, packed size, window and a checksum flag as an integer.
std::vector<Vector> ReadManifest(const std::string& dir) {
  std::istringstream lines(ReadText(SharedPath(dir + "manifest.tsv")));
  std::vector<Vector> rows;
  std::string line;
  std::getline(lines, line);  // column names
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    Vector v;
    v.dir = dir;
    int checksum = 0;
    fields >> v.name >> v.size >> v.packedSize >> v.window >> checksum;
    v.checksum = checksum != 0;
    rows.push_back(v);
  }
  return rows;
}

// Library vectors first, then the crafted ones.
std::vector<Vector> AllVectors() {
  auto rows = ReadManifest("testdata/jcalg1/");
  const auto crafted = ReadManifest("testdata/jcalg1/crafted/");
  rows.insert(rows.end(), crafted.begin(), crafted.end());
  return rows;
}

Bytes Input(const Vector& v) { return ReadBytes(SharedPath(v.dir + v.name + ".bin")); }
Bytes Packed(const Vector& v) { return ReadBytes(SharedPath(v.dir + v.name + ".jc")); }

// Decodes into a buffer of `capacity` bytes followed by canary bytes; checks the canaries.
std::size_t DecodeGuarded(const Bytes& packed, std::size_t capacity, Bytes& out) {
  out.assign(capacity + 64, kCanary);
  const std::size_t n = Decompress(packed.data(), packed.size(), out.data(), capacity);
  const std::size_t stated = packed.size() >= 6 ? Le32(packed, 2) : 0;
  const std::size_t writable = std::min(capacity, stated);
  for (std::size_t i = writable; i < out.size(); ++i) {
    if (out[i] != kCanary) {
      ADD_FAILURE() << "byte " << i << " written past the stated size " << stated;
      break;
    }
  }
  out.resize(capacity);
  return n;
}

// A floor of 39 rows keeps an empty or missing manifest from passing without checking anything.
TEST(Jcalg1Decode, EveryVectorDecodesByteForByte) {
  const auto vectors = AllVectors();
  ASSERT_GE(vectors.size(), 39u);
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.dir + v.name);
    const Bytes input = Input(v);
    const Bytes packed = Packed(v);
    ASSERT_EQ(input.size(), v.size);
    ASSERT_EQ(packed.size(), v.packedSize);
    EXPECT_EQ(Le32(packed, 6), v.checksum ? Checksum(input.data(), input.size()) : 0u);

    Bytes out;
    ASSERT_EQ(DecodeGuarded(packed, v.size, out), v.size);
    EXPECT_TRUE(out == input);
    // More room than needed: still exactly the stated size, nothing written behind it.
    ASSERT_EQ(DecodeGuarded(packed, v.size + 1000, out), v.size);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), out.begin()));
    // Less room than the stated size: refused before decoding.
    EXPECT_EQ(DecodeGuarded(packed, v.size - 1, out), 0u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == kCanary; }));

    const ReferenceResult ref = ReferenceDecoder(packed).Run();
    EXPECT_TRUE(ref.ok);
    EXPECT_TRUE(ref.out == input);
  }
}

// Six bytes are appended after the last word; decoding still stops at the end code and yields the
// same 31 bytes.
TEST(Jcalg1Decode, TrailingBytesAfterTheLastWordAreIgnored) {
  const Vector v{"testdata/jcalg1/", "bonjour_x4_31", 31, 26, 1024, true};
  Bytes packed = Packed(v);
  packed.insert(packed.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  Bytes out;
  EXPECT_EQ(DecodeGuarded(packed, 31, out), 31u);
  EXPECT_TRUE(out == Input(v));
}

// expected 0 means the block must be rejected.
struct BadCase {
  const char* file;
  std::size_t capacity;  // output buffer handed to the decoder; 0: the stated size
  std::size_t expected;  // 0, or the stated size of a block that must decode
};

// capacity is given where the stated size is bogus or where more room must still not help. The
// zeroed-checksum block must decode to the 4352-byte text, since a zero checksum is not compared.
TEST(Jcalg1Decode, DamagedBlocksBehaveAsTheTableSays) {
  const BadCase cases[] = {
      {"sig_jd.jc", 0, 0},
      {"sig_lowercase_checksum0.jc", 0, 0},
      {"sig_bad_huge_size.jc", 1 << 20, 0},
      {"checksum_flipped.jc", 0, 0},
      {"accept_checksum_zeroed.jc", 0, 4352},
      {"trunc_6_of_1886.jc", 4352, 0},
      {"trunc_10_of_1886.jc", 0, 0},
      {"trunc_12_of_1886.jc", 0, 0},
      {"trunc_14_of_1886.jc", 0, 0},
      {"trunc_943_of_1886.jc", 0, 0},
      {"trunc_1882_of_1886.jc", 0, 0},
      {"trunc_1885_of_1886.jc", 0, 0},
      {"before_start_onebyte_d5.jc", 0, 0},
      {"before_start_short_d100.jc", 0, 0},
      {"before_start_normal_d70000.jc", 0, 0},
      {"distance_zero.jc", 0, 0},
      {"overlong_output_stated8.jc", 8000, 0},
      {"short_output_stated100_checksum0.jc", 0, 0},
      {"literal_before_width_code.jc", 0, 0},
      {"index_base_zero.jc", 0, 0},
      {"gamma_overflow.jc", 0, 0},
  };
  const std::string dir = SharedPath("testdata/jcalg1/bad/");
  std::set<std::string> covered;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    covered.insert(c.file);
    const Bytes packed = ReadBytes(dir + c.file);
    const std::size_t capacity = c.capacity != 0 ? c.capacity : Le32(packed, 2);
    Bytes out;
    EXPECT_EQ(DecodeGuarded(packed, capacity, out), c.expected);
    if (c.expected != 0) {
      EXPECT_TRUE(out == ReadBytes(SharedPath("testdata/jcalg1/jaws_fr_w1024_c1.bin")));
    }
    // A block that is not a JCALG1 block at all leaves the output as it was.
    if (packed.size() < 10 || packed[0] != 'J' || packed[1] != 'C') {
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == kCanary; }));
    }
  }
  // A file added to the folder without a row here would go unchecked.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".jc") {
      EXPECT_TRUE(covered.count(entry.path().filename().string())) << entry.path();
    }
  }
}

// Every cut shorter than the full block must fail, header cuts included. Flips start at bit 80,
// which is byte 10, so only the body is flipped.
TEST(Jcalg1Decode, EveryTruncationAndEveryFlippedBitIsHandledSafely) {
  for (const char* name : {"bonjour_x4_31", "jaws_fr_w1024_c1", "zeros_100k_w1024_c1"}) {
    SCOPED_TRACE(name);
    const Bytes packed = ReadBytes(SharedPath(std::string("testdata/jcalg1/") + name + ".jc"));
    const Bytes input = ReadBytes(SharedPath(std::string("testdata/jcalg1/") + name + ".bin"));
    Bytes out;
    for (std::size_t n = 0; n < packed.size(); ++n) {
      const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_EQ(DecodeGuarded(cut, input.size(), out), 0u) << "cut at " << n;
    }
    // Flipping any bit of the stream is caught or yields exactly the stated size (a padding bit,
    // or a change the weak checksum misses); the guard checks every write.
    for (std::size_t bit = 10 * 8; bit < packed.size() * 8; ++bit) {
      Bytes damaged = packed;
      damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      const std::size_t n = DecodeGuarded(damaged, input.size(), out);
      ASSERT_TRUE(n == 0 || n == input.size()) << "bit " << bit;
    }
  }
}

// An empty and a three-byte input both give 0 here. For every vector flagged with a checksum, the
// header word at offset 6 matches Checksum of the input.
TEST(Jcalg1Checksum, MatchesTheWorkedValuesAndTheVectors) {
  const auto sum = [](const std::string& s) {
    return Checksum(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(sum("Bonj"), 0xBEB2B1C7u);
  EXPECT_EQ(sum("Bonjour"), 0xD5C2FFE4u);
  EXPECT_EQ(sum("Bon"), 0u);
  EXPECT_EQ(sum(""), 0u);
  for (const auto& v : ReadManifest("testdata/jcalg1/")) {
    if (!v.checksum) continue;
    const Bytes input = Input(v);
    EXPECT_EQ(Checksum(input.data(), input.size()), Le32(Packed(v), 6)) << v.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Encoder

// Checks one block from our encoder: container, decoding by both decoders, codes used.
void ExpectGoodBlock(const Bytes& input, const Bytes& packed, std::uint32_t window, bool checksum) {
  ASSERT_GE(packed.size(), 14u);
  EXPECT_LT(packed.size(), input.size());
  EXPECT_EQ((packed.size() - 10) % 4, 0u);
  EXPECT_EQ(packed[0], 'J');
  EXPECT_EQ(packed[1], 'C');
  EXPECT_EQ(Le32(packed, 2), input.size());
  EXPECT_EQ(Le32(packed, 6), checksum ? Checksum(input.data(), input.size()) : 0u);

  Bytes out;
  ASSERT_EQ(DecodeGuarded(packed, input.size(), out), input.size());
  EXPECT_TRUE(out == input);

  const ReferenceResult ref = ReferenceDecoder(packed).Run();
  ASSERT_TRUE(ref.ok);
  EXPECT_TRUE(ref.out == input);
  EXPECT_TRUE(ref.startsWithWidthCode);
  EXPECT_FALSE(ref.literalBlocks);
  EXPECT_LE(ref.maxNewDistance, std::max<std::uint32_t>(window, 1024));
  for (const std::uint32_t b : ref.bases) EXPECT_TRUE(b >= 8 && b <= 15) << b;
}

// An empty result means the input was refused, and then it counts at full size. The recorded
// property is the percentage scaled by 100 and rounded: a ratio of 1.0234 is stored as 10234.
TEST(Jcalg1Encode, RoundTripsEveryVectorInputAndReportsItsSizeAgainstTheLibrary) {
  std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> totals;  // window: ours, library
  for (const auto& v : ReadManifest("testdata/jcalg1/")) {
    SCOPED_TRACE(v.name);
    const Bytes input = Input(v);
    const Bytes packed = Compress(input.data(), input.size(), v.window, v.checksum);
    if (packed.empty()) {
      // Only refused when the library's own block is no smaller than the input either.
      EXPECT_GE(v.packedSize, v.size);
      totals[v.window].first += input.size();  // stored
    } else {
      ExpectGoodBlock(input, packed, v.window, v.checksum);
      totals[v.window].first += packed.size();
    }
    totals[v.window].second += v.packedSize;
  }
  for (const auto& [window, t] : totals) {
    const double ratio = static_cast<double>(t.first) / static_cast<double>(t.second);
    std::cout << "[ jcalg1  ] window " << window << ": ours " << t.first << " bytes, library "
              << t.second << " bytes (" << ratio * 100.0 << " %)\n";
    testing::Test::RecordProperty("window_" + std::to_string(window) + "_percent_of_library",
                                  static_cast<int>(ratio * 10000.0 + 0.5));
    EXPECT_LT(ratio, 1.10) << "window " << window;  // a sanity bound, not the goal
  }
}

// A fixed seed gives the same bytes on every run; each byte is the low byte of one engine output.
Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// Records of varying fields, text runs, repeats from near and far, zero padding.
Bytes StructuredBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 engine(seed);
  const auto rng = [&engine] { return static_cast<std::uint32_t>(engine()); };
  const char* words[] = {"Script ", "Fenetre ", "PerformScript ", "Say(", "\"Bonjour\"", ")\r\n",
                         "EndScript\r\n", "If ", "Then\r\n", "\xE9t\xE9 ", "\xAB Menu \xBB "};
  Bytes b;
  while (b.size() < n) {
    switch (rng() % 6) {
      case 0: {
        const char* w = words[rng() % std::size(words)];
        b.insert(b.end(), w, w + std::char_traits<char>::length(w));
        break;
      }
      case 1: {  // a little-endian table of growing offsets
        std::uint32_t off = rng() % 4096;
        for (int i = 0; i < 8; ++i, off += 4 + rng() % 64) {
          for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(off >> (8 * k)));
        }
        break;
      }
      case 2:
        b.insert(b.end(), rng() % 300, 0);
        break;
      case 3:
        if (b.size() > 16) {  // copy an earlier stretch, near or far
          const std::size_t dist = 1 + rng() % std::min<std::size_t>(b.size(), rng() % 2 ? 200 : 300000);
          const std::size_t len = 2 + rng() % 80;
          for (std::size_t i = 0; i < len; ++i) b.push_back(b[b.size() - dist]);
        }
        break;
      case 4:
        for (std::uint32_t i = rng() % 40; i > 0; --i) b.push_back(static_cast<std::uint8_t>(rng()));
        break;
      default:
        for (std::uint32_t i = rng() % 64; i > 0; --i) b.push_back(static_cast<std::uint8_t>(0x20 + rng() % 90));
        break;
    }
  }
  b.resize(n);
  return b;
}

// Each input is tried at six windows, with and without a checksum. The sandwich repeats its first
// 40000 bytes (seed 4) after 70000 bytes of noise, so that match lies 110000 bytes back. The
// distance bound passed on is the window clamped to 0x0FFFFFFE.
TEST(Jcalg1Encode, RoundTripsGeneratedDataAtEveryWindow) {
  struct Case {
    const char* what;
    Bytes data;
  };
  std::vector<Case> cases;
  cases.push_back({"structured 300k", StructuredBytes(300000, 1)});
  cases.push_back({"structured 70k", StructuredBytes(70000, 2)});
  cases.push_back({"structured 5k", StructuredBytes(5000, 3)});
  cases.push_back({"zeros 200k", Bytes(200000, 0)});
  cases.push_back({"one byte value 3000", Bytes(3000, 0x9C)});
  Bytes sandwich = StructuredBytes(40000, 4);
  const Bytes noise = RandomBytes(70000, 5);
  sandwich.insert(sandwich.end(), noise.begin(), noise.end());
  const Bytes tail = StructuredBytes(40000, 4);
  sandwich.insert(sandwich.end(), tail.begin(), tail.end());  // far repeat across the noise
  cases.push_back({"text, noise, text", sandwich});

  for (const auto& c : cases) {
    for (const std::uint32_t window : {1u, 1024u, 16384u, 65536u, 131072u, 0xFFFFFFFFu}) {
      for (const bool checksum : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + " window " + std::to_string(window));
        const Bytes packed = Compress(c.data.data(), c.data.size(), window, checksum);
        ASSERT_FALSE(packed.empty());
        ExpectGoodBlock(c.data, packed, std::min<std::uint32_t>(window, 0x0FFFFFFE), checksum);
      }
    }
  }
}

// Windows 0 and 500 give output identical to 1024.
TEST(Jcalg1Encode, SmallWindowsActAs1024) {
  const Bytes data = StructuredBytes(20000, 7);
  EXPECT_EQ(Compress(data.data(), data.size(), 0), Compress(data.data(), data.size(), 1024));
  EXPECT_EQ(Compress(data.data(), data.size(), 500), Compress(data.data(), data.size(), 1024));
}

// Empty input, a null pointer with a size, inputs from 1 to 13 bytes (too small for the 14-byte
// minimum block), and 64 KiB of noise all give an empty vector.
TEST(Jcalg1Encode, RefusesWhatItCannotShrink) {
  const std::uint8_t one = 'A';
  EXPECT_TRUE(Compress(&one, 0).empty());
  EXPECT_TRUE(Compress(nullptr, 10).empty());
  EXPECT_TRUE(Compress(&one, 1).empty());  // a block is at least 14 bytes
  for (std::size_t n = 2; n <= 13; ++n) {
    const Bytes zeros(n, 0);
    EXPECT_TRUE(Compress(zeros.data(), n).empty()) << n;
    const Bytes text(reinterpret_cast<const std::uint8_t*>("Bonjour Bonjour"),
                     reinterpret_cast<const std::uint8_t*>("Bonjour Bonjour") + n);
    EXPECT_TRUE(Compress(text.data(), n).empty()) << n;
  }
  const Bytes noise = RandomBytes(65536, 11);
  EXPECT_TRUE(Compress(noise.data(), noise.size()).empty());
}

// From 14 to 40 bytes, any block the compressor does produce must pass every check, with 1024 as
// the distance bound.
TEST(Jcalg1Encode, SmallestInputsThatShrink) {
  for (std::size_t n = 14; n <= 40; ++n) {
    SCOPED_TRACE(n);
    for (const Bytes& data : {Bytes(n, 0), Bytes(n, 'a'), StructuredBytes(n, 9)}) {
      const Bytes packed = Compress(data.data(), data.size());
      if (!packed.empty()) ExpectGoodBlock(data, packed, 1024, true);
    }
    const Bytes zeros(n, 0);
    if (n >= 19) {  // 18 bytes is the least a block of zeros takes
      EXPECT_FALSE(Compress(zeros.data(), n).empty());
    }
  }
}

}  // namespace
}  // namespace jcalg1
