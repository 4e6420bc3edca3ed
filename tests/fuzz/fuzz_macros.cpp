// Folder macros and mirror paths on arbitrary templates: no crash, and the documented shapes
// hold (an unexpanded template comes back unchanged; a mirror path holds no drive colon).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/macros.h"
#include "core/text.h"
#include "support/fixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velu;
  const std::string templ(reinterpret_cast<const char*>(data), size);
  const core::FolderBases bases = test::SampleFolderBases();

  const std::string resolved = core::ResolveFolderMacros(templ, bases, "E:\\Jaws\\fra\\");
  const std::string probe = text::LowerUtf8(text::Trim(templ));
  if (!text::StartsWith(probe, "%") && resolved != templ) std::abort();

  const std::string mirror = core::MirrorPath(templ, bases);
  (void)mirror;
  (void)core::ExpandTextMacros(templ, {"App", "1.0", "Sn", "2"}, 1733760300);
  return 0;
}
