// The entry point on Linux and other POSIX systems: arguments and paths are UTF-8 already.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  // Our own file, wherever the command line found it (the default stub lies beside it).
  std::string self = args.empty() ? std::string() : args[0];
  std::error_code ec;
  const auto link = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) self = link.string();
  return velu::velupack::RunProgram(std::move(args), self);
}
