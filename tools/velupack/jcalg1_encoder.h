// JCALG1 encoder: writes blocks that the JCALG1 library's decoders (and ours) read back.
// It uses only the codes the library's own compressor uses, never literal blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "package/jcalg1.h"  // Checksum

namespace jcalg1 {

// Compresses `data` into a whole block: "JC", size, checksum (0 when `checksum` is false), then
// the stream padded to whole 32-bit words. `window` is the farthest match distance; like the
// library it is raised to at least 1024. Returns an empty vector when `size` is 0 or above
// 0xFFFFFFFF, or when the block would not be smaller than the input: store such data instead.
std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t size,
                                   std::uint32_t window = 131072, bool checksum = true);

}  // namespace jcalg1
