/*
 * Holds the definition of jcalg1::Decompress, which extraction calls for packed blocks.
 */
#include "package/jcalg1.h"

namespace jcalg1 {

std::size_t Decompress(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t) { return 0; }

}  // namespace jcalg1
