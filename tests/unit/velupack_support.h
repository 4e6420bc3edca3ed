// What the velupack tests share: a temporary folder of their own and a run of a command.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"

namespace velu::velupack::test_support {

// A temporary folder of our own, removed afterwards.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // Unique per run: several build folders may run these tests at the same time.
    path = std::filesystem::temp_directory_path() /
           ("velupack_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(std::random_device{}()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path p = path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct Ran {
  int rc = 0;
  std::string out, err;
};

inline Ran Velupack(const std::vector<std::string>& args, const std::string& self = "") {
  std::ostringstream out, err;
  Ran r;
  r.rc = RunVelupack(args, self, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace velu::velupack::test_support
