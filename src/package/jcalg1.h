// JCALG1 decoder (library version 5.32 stream format), bounds-checked.
// Standard library only, no state outside the call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jcalg1 {

// Decodes the block `packed` (header "JC", size, checksum, stream) into `out`.
// Returns the number of bytes produced (the block's stated size), or 0 on any fault: a bad
// header, an output capacity below the stated size, a truncated or malformed stream, a copy from
// before the start of the output, a produced size other than the stated one, a checksum mismatch.
// Never reads outside `packed` nor writes outside the first stated-size bytes of `out`.
std::size_t Decompress(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out,
                       std::size_t outSize);

}  // namespace jcalg1
