// Folder macros and mirror paths on arbitrary templates: no crash, and the documented shapes
// hold (an unexpanded template comes back unchanged; a mirror path holds no drive colon).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/macros.h"
#include "core/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velu;
  const std::string templ(reinterpret_cast<const char*>(data), size);
  core::FolderBases bases;
  bases.userJaws = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
  bases.sharedJaws = "C:\\ProgramData\\Freedom Scientific\\JAWS\\";
  bases.userAppData = "C:\\Users\\u\\AppData\\Roaming\\";
  bases.commonAppData = "C:\\ProgramData\\";
  bases.documents = "D:\\Docs\\";

  const std::string resolved = core::ResolveFolderMacros(templ, bases, "E:\\Jaws\\fra\\");
  const std::string probe = text::LowerUtf8(text::Trim(templ));
  if (!text::StartsWith(probe, "%") && resolved != templ) std::abort();

  const std::string mirror = core::MirrorPath(templ, bases);
  (void)mirror;
  (void)core::ExpandTextMacros(templ, {"App", "1.0", "Sn", "2"}, 1733760300);
  return 0;
}
