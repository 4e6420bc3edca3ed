// Arbitrary bytes into the JCALG1 decoder, and the same bytes through our encoder and back.
//
// Input: byte 0 chooses the output capacity relative to the stated size, bytes 1.. are the block.
// The block is also rewritten with a valid signature and a bounded stated size, so that the
// fuzzer spends its time in the stream rather than on the header checks.
#include "package/jcalg1.h"

#include "jcalg1_encoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kMaxOutput = 128 * 1024;  // larger buffers slow every run down

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Decode(const std::vector<std::uint8_t>& block, std::uint8_t capacityMode) {
  if (block.size() < 10) {
    std::uint8_t out[16];
    if (jcalg1::Decompress(block.data(), block.size(), out, sizeof out) != 0) std::abort();
    return;
  }
  const std::size_t stated = Le32(block.data() + 2);
  std::size_t capacity = stated;
  if (capacityMode % 4 == 1) capacity = stated + capacityMode;  // more room than needed
  if (capacityMode % 4 == 2 && stated > 0) capacity = stated - 1;
  if (capacity > kMaxOutput) capacity = kMaxOutput;
  // Heap buffers of the exact sizes, so that the sanitizer sees any stray access.
  const std::vector<std::uint8_t> in(block);
  const std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[capacity + 1]);
  const std::size_t n = jcalg1::Decompress(in.data(), in.size(), out.get(), capacity);
  if (n != 0 && (n != stated || n > capacity)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::vector<std::uint8_t> block(data + 1, data + size);
  Decode(block, mode);

  // The same stream behind a valid header with a stated size the output can hold.
  if (block.size() >= 10) {
    block[0] = 'J';
    block[1] = 'C';
    const std::uint32_t stated = Le32(block.data() + 2) % (64 * 1024) + 1;
    for (int i = 0; i < 4; ++i) block[2 + i] = static_cast<std::uint8_t>(stated >> (8 * i));
    if (mode & 0x80) std::memset(block.data() + 6, 0, 4);  // no checksum: more blocks decode
    Decode(block, mode);
  }

  // Our encoder on the raw bytes, at a window chosen by the input; it must decode back exactly.
  const std::uint32_t window = 1024u << (mode % 8);
  const auto packed = jcalg1::Compress(data, size, window, (mode & 1) != 0);
  if (!packed.empty()) {
    if (packed.size() >= size) std::abort();
    std::vector<std::uint8_t> out(size);
    if (jcalg1::Decompress(packed.data(), packed.size(), out.data(), out.size()) != size) std::abort();
    if (std::memcmp(out.data(), data, size) != 0) std::abort();
  }
  return 0;
}
