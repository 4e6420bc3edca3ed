// ScanPackage on arbitrary bytes behind a real marker line (and on the raw bytes as they come),
// then every entry extracted in memory: no crash, no read or write out of bounds, no hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/log.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "support/fake_platform.h"

namespace {

// Decoding is bounded by the record's claim, which the block's own header must repeat; keep the
// fuzzer from spending its memory on legitimate but huge claims.
constexpr std::int32_t kMaxExtractedSize = 16 << 20;

void ScanAndExtract(const std::string& bytes) {
  velu::test::FakePlatform fake;
  velu::core::Log log{fake.ui};
  velu::package::Package package;
  const std::string exe = "C:\\Setup.exe";
  fake.files.AddFile(exe, bytes);
  velu::package::ScanPackage(package, fake.files, fake.ui, log, exe);
  for (const auto& entry : package.files) {
    if (entry.size > kMaxExtractedSize) continue;
    velu::package::ExtractFile(package, fake.files, log, &entry, "", true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Most inputs get the marker line first so that the fuzzer spends its time in the records.
  if (size > 0 && (data[0] & 1) == 0) ScanAndExtract("MZ\n" + velu::package::PackageMarker() + "\n" + input.substr(1));
  else ScanAndExtract(input);
  return 0;
}
