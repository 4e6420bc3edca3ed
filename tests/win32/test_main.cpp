// The test program is linked with -municode: its entry point takes UTF-16 arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_base.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> texts;
  for (int i = 0; i < argc; ++i) texts.push_back(velu::win32::Narrow(argv[i]));
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  int count = argc;
  testing::InitGoogleTest(&count, pointers.data());
  return RUN_ALL_TESTS();
}
