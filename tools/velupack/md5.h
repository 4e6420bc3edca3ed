// MD5 (RFC 1321), for the package password's digest. The installer takes MD5 from the system;
// the packer carries its own so that it needs no library on either system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velu::velupack {

// The digest as 32 lowercase hexadecimal digits.
std::string Md5Hex(const std::uint8_t* data, std::size_t length);

}  // namespace velu::velupack
