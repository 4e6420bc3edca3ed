// JScript.exe: stand-in for the script manager. It only has to be running: it appends
// "started pid P TIMESTAMP" to JScript.log beside itself and waits, windowless, until ended.
#include <string>

#include "sim_common.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace velu::jawssim;
  AppendTo(ExeFolder() + L"JScript.log",
           "started pid " + std::to_string(GetCurrentProcessId()) + " " + Timestamp() + "\r\n");
  Sleep(INFINITE);
  return 0;
}
