// MD5 for host builds (the fake platform and the author's tool on Linux), from nettle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velu::host {

// 32 lowercase hexadecimal digits.
std::string Md5Hex(const std::uint8_t* data, std::size_t length);

}  // namespace velu::host
