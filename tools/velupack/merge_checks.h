// What a merge file's own text tells before it meets any Default.Jss: directives the installer
// would not recognise or would ignore, and lines whose tag it could not find again. The same
// warnings come from `velupack build` (for the package's merge files) and `merge-preview`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velu::velupack {

struct MergeWarning {
  int line = 0;          // in the merge file, from 1
  std::string message;   // UTF-8
  bool removal = false;  // concerns the removal of the lines (the rest concern the merge)
};

// The warnings for a merge file's bytes (Windows-1252, or UTF-8 after a byte-order mark), in
// line order. Lines are counted as the installer splits them (CR LF, CR, LF or NUL).
std::vector<MergeWarning> CheckMergeFile(std::string_view content);

// Text of a merge file's bytes as UTF-8, for messages.
std::string MergeTextForPrinting(std::string_view bytes, std::string_view content);

}  // namespace velu::velupack
