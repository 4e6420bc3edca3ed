// Windows-1252 <-> UTF-8: every byte string survives the round trip; arbitrary UTF-8 never
// crashes the converters or the lower-casing, and lower-casing keeps the byte length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velu::text;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = Cp1252ToUtf8(bytes);
  const auto back = Utf8ToCp1252(utf8);
  if (!back || *back != bytes) std::abort();
  if (LowerUtf8(utf8) != Cp1252ToUtf8(LowerCp1252(bytes))) std::abort();

  // The same bytes taken as (mostly invalid) UTF-8.
  const auto maybe = Utf8ToCp1252(bytes);
  if (maybe && Cp1252ToUtf8(*maybe) != bytes) std::abort();
  const std::string lossy = Utf8ToCp1252Lossy(bytes);
  if (lossy.size() > bytes.size()) std::abort();
  if (LowerUtf8(bytes).size() != bytes.size()) std::abort();
  (void)Trim(bytes);
  return 0;
}
