// velupack's subcommands: build, inspect, verify, extract.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velu::velupack {

// Runs one command line (`args` without the program name; UTF-8). `selfPath` is velupack's own
// executable, next to which the default stub is looked for. Returns the exit code: 0 success,
// 1 failure, 2 bad usage.
int RunVelupack(const std::vector<std::string>& args, const std::string& selfPath, std::ostream& out,
                std::ostream& err);

}  // namespace velu::velupack
