// velupack: the package author's tool. Builds an installer from a manifest and reads one back.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "merge_preview.h"
#include "program.h"

namespace velu::velupack {

int RunProgram(std::vector<std::string> args, const std::string& selfPath) {
  if (!args.empty()) args.erase(args.begin());
  if (args.size() == 2 && args[0] == "help" && args[1] == "merge-preview") args = {"merge-preview", "--help"};
  if (!args.empty() && args[0] == "merge-preview") {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunMergePreview(static_cast<int>(args.size()), argv.data());
  }
  return RunVelupack(args, selfPath, std::cout, std::cerr);
}

}  // namespace velu::velupack
