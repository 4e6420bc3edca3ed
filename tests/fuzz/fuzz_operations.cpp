// The operations' checks of package and network text on arbitrary input: no crash, and what
// they let through keeps its promises (a resolved folder stays below its base with valid names,
// a mirror keeps no drive colon and ends with a separator, an address opened is a web or mail
// address without blanks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text.h"
#include "support/fixtures.h"
#include "operations/path_checks.h"
#include "operations/version_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velu;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const core::FolderBases bases = test::SampleFolderBases();
  const std::string jaws = "E:\\Jaws\\fra\\";

  const operations::ResolvedFolder resolved = operations::ResolveDestination(input, bases, jaws);
  if (!resolved.problem) {
    if (resolved.folder.size() < 3 || resolved.folder.find(':', 2) != std::string::npos) std::abort();
    if (resolved.folder.find("\\..\\") != std::string::npos) std::abort();
  }
  const operations::ResolvedFolder mirror = operations::MirrorDestination(input, bases);
  if (!mirror.problem) {
    if (mirror.folder.find(':') != std::string::npos) std::abort();
    if (mirror.folder.empty() || (mirror.folder.back() != '\\' && mirror.folder.back() != '/')) std::abort();
  }
  (void)operations::NameProblem(input);

  (void)operations::ReadVersionFile(input);
  if (const auto address = operations::NewVersionAddress(input, "http://example.org/scripts")) {
    const std::string lower = text::LowerUtf8(*address);
    if (!text::StartsWith(lower, "http://") && !text::StartsWith(lower, "https://") &&
        !text::StartsWith(lower, "mailto:"))
      std::abort();
    for (const char c : *address)
      if (static_cast<unsigned char>(c) <= 0x20) std::abort();
  }
  const std::string name = operations::FileNameOnly(input);
  if (name.find_first_of("<>:\"/\\|?*") != std::string::npos) std::abort();
  return 0;
}
