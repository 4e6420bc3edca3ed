// velupack init: a starter manifest for a folder of scripts, which builds once the author has
// filled in the two required values.
#pragma once

#include <filesystem>
#include <string>

namespace velu::velupack {

struct StarterCounts {
  int groups = 0, files = 0;
  std::string languages;  // the language codes of the files made for one, separated by blanks
};

// The manifest text for the scripts under `folder`, to be saved at `manifestPath` (Source paths
// are relative to its folder; the manifest itself is left out). Each subfolder holding files is
// a group (newest name first) with its files, deeper folders kept in the destination; files
// directly in `folder` go to every group. Without subfolders, `folder` is the one group.
// A folder named by a JAWS language code ("deu/", or "lang/deu/"), at the top or at the top of
// a group, holds files of that language: they get `Language = deu` and the destination of
// what lies below that folder. `.jss` scripts get Compile, `*.velumerge.jss` files
// AssociateDefaultJss.
std::string StarterManifest(const std::filesystem::path& folder, const std::filesystem::path& manifestPath,
                            StarterCounts& counts);

}  // namespace velu::velupack
