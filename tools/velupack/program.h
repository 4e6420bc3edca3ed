// velupack's whole command line, on every system: the entry points (main_posix.cpp,
// main_win32.cpp) turn theirs into UTF-8 and call this.
#pragma once

#include <string>
#include <vector>

namespace velu::velupack {

// `args` as the program got them, its own name first; `selfPath` is the executable itself,
// beside which the default stub lies. Prints to std::cout and std::cerr; returns the exit code.
int RunProgram(std::vector<std::string> args, const std::string& selfPath);

}  // namespace velu::velupack
