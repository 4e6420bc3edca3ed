/*
 * Computes the MD5 digest of a byte range with nettle and writes it as 32 lowercase hexadecimal
 * digits.
 */
#include "host/md5.h"

#include <nettle/md5.h>

namespace velu::host {

std::string Md5Hex(const std::uint8_t* data, std::size_t length) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, length, data);
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * MD5_DIGEST_SIZE);
  for (std::uint8_t b : digest) {
    // The high nibble comes first, so the byte 0x3A becomes "3a".
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

}  // namespace velu::host
