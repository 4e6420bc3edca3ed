// ScanPackage on arbitrary bytes behind a real marker line (and on the raw bytes as they come),
// then the language rule over every group read and every entry extracted in memory: no crash,
// no read or write out of bounds, no hang. The seeds hold files for every language and language
// files (langpack_payload).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/log.h"
#include "package/extraction.h"
#include "package/language_files.h"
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
  velu::package::ScanPackage(package, fake.files, log, exe);
  using velu::package::TargetKind;
  for (std::int32_t group = 0; group < static_cast<std::int32_t>(package.groups.size()) && group < 64; ++group) {
    for (const velu::package::FileTarget& target :
         {velu::package::FileTarget{TargetKind::LanguageFolder, "deu"}, velu::package::FileTarget{TargetKind::Copy, ""},
          velu::package::FileTarget{TargetKind::PlainFolder, ""}}) {
      for (const int i : velu::package::FilesForTarget(package.files, group, target, true)) {
        const auto& entry = package.files.at(static_cast<std::size_t>(i));
        if (entry.group != group) __builtin_trap();
        velu::package::CopySubFolder(entry);
      }
    }
  }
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
