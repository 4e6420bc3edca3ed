// JCALG1 decoder (library version 5.32 stream format), bounds-checked.
// Standard library only, no state outside the call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jcalg1 {

// The library's checksum of uncompressed data: a sum and xor over little-endian words, a
// partial last word taken as the last four bytes. 0 for fewer than 4 bytes, which also means
// "not stored". The encoder stores it; Decompress verifies it.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size);

// Decodes the block `packed` (header "JC", size, checksum, stream) into `out`.
// Returns the number of bytes produced (the block's stated size), or 0 on any fault: a bad
// header, an output capacity below the stated size, a truncated or malformed stream, a copy from
// before the start of the output, a produced size other than the stated one, a checksum mismatch.
// Never reads outside `packed` nor writes outside the first stated-size bytes of `out`.
std::size_t Decompress(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out,
                       std::size_t outSize);

}  // namespace jcalg1
