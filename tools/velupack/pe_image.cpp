/*
 * Finds the certificate table named by a PE image. It goes from the DOS header to the PE
 * signature, then through the optional header to the security data directory, checking offsets
 * against the image size before reading. Le does every multi-byte read.
 */
#include "pe_image.h"

namespace velu::velupack {

namespace {

// Little-endian read: bytes 0x4C 0x01 with bytes = 2 give 0x014C. The caller must keep at + bytes
// inside s.
std::uint32_t Le(std::string_view s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::optional<CertificateTable> FindCertificateTable(std::string_view image) {
  if (image.size() < 0x40 || image[0] != 'M' || image[1] != 'Z') return std::nullopt;
  const std::size_t pe = Le(image, 0x3C, 4);
  // The 26 bytes run from the signature through the optional header's magic, the last field read
  // before the size checks below.
  if (pe > image.size() || image.size() - pe < 26 || image.substr(pe, 4) != std::string_view("PE\0\0", 4))
    return std::nullopt;
  const std::size_t optionalSize = Le(image, pe + 4 + 16, 2);
  const std::size_t optional = pe + 24;
  const std::uint32_t magic = Le(image, optional, 2);
  std::size_t countAt = 0, directories = 0;
  if (magic == 0x10B) countAt = 92, directories = 96;
  else if (magic == 0x20B) countAt = 108, directories = 112;
  else return std::nullopt;
  constexpr std::size_t kSecurity = 4;  // the certificate table's data directory
  const std::size_t entry = directories + kSecurity * 8;
  if (entry + 8 > optionalSize || optional + entry + 8 > image.size()) return std::nullopt;
  // The directory count must include index 4, or the image has no security entry.
  if (Le(image, optional + countAt, 4) <= kSecurity) return std::nullopt;
  CertificateTable table;
  table.entryOffset = optional + entry;
  table.address = Le(image, table.entryOffset, 4);
  table.size = Le(image, table.entryOffset + 4, 4);
  // A zero position or size means the image names no certificate table.
  if (table.address == 0 || table.size == 0) return std::nullopt;
  return table;
}

}  // namespace velu::velupack
