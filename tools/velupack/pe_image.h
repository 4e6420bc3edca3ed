// The little velupack needs of a Windows image: where its Authenticode certificate table lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velu::velupack {

struct CertificateTable {
  std::size_t entryOffset = 0;  // of the image's security directory entry (8 bytes)
  std::uint32_t address = 0;    // a file position, for this directory
  std::uint32_t size = 0;
};

// The certificate table the image's security directory names, or nullopt when `image` is not a
// PE image or names none. The table itself is not checked to lie inside the image.
std::optional<CertificateTable> FindCertificateTable(std::string_view image);

}  // namespace velu::velupack
