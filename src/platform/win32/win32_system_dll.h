// DLLs of Windows that are not among the few the loader always takes from the system folder
// (winmm, winhttp, comctl32, the Rich Edit DLL, ...) are loaded here, at run time and from
// System32 only. Importing one of them instead would let the loader take a file of the same name
// from the program's folder before our first line runs: a Setup.exe started from a downloads
// folder would run whatever DLL a web page dropped there.
//
// A DLL kept for the whole process is held in a function-local static:
//   struct Winmm {
//     SystemDll dll{L"winmm.dll"};
//     decltype(::PlaySoundW)* playSound = VELU_SYSTEM_FUNCTION(dll, PlaySoundW);
//   };
//   const Winmm& WinmmOnce() { static const Winmm winmm; return winmm; }
// A DLL needed only while something lives (the Rich Edit DLL beside its window) is a member.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/win32/win32_base.h"

namespace velu::win32 {

// Confines every later DLL load of the process, ours and those Windows makes on our behalf, to
// System32. The first thing wWinMain does. Windows 7 has it only with KB2533623; without it only
// the current folder leaves the search, and SystemDll still loads from System32.
void RestrictDllSearchToSystem();

// One DLL of Windows, loaded from System32 and freed with the object. A name holding a path is
// refused: only bare file names ("winmm.dll") are looked up.
class SystemDll {
 public:
  explicit SystemDll(std::wstring_view fileName);

  bool Loaded() const noexcept { return module_.Valid(); }
  HMODULE Handle() const noexcept { return module_.Get(); }

  // The export called name as a pointer to Function (the SDK's own declaration, so that the
  // calling convention comes with it), or nullptr when the DLL or the export is missing.
  template <typename Function>
  Function* Find(const char* name) const noexcept {
    static_assert(std::is_function_v<Function>);
    // Through the generic function type, which converts to any other without a warning.
    return reinterpret_cast<Function*>(FindAddress(name));
  }

 private:
  using Address = void (*)();
  Address FindAddress(const char* name) const noexcept;

  UniqueModule module_;
};

// The Windows 7 way, used by SystemDll when LOAD_LIBRARY_SEARCH_SYSTEM32 is refused: the full
// path in the system folder, the DLL's own dependencies looked for there first. Null when the
// name holds a path or the file cannot be loaded.
HMODULE LoadFromSystemFolderPath(std::wstring_view fileName);

}  // namespace velu::win32

// The function `name` of the SystemDll `dll`, typed from the SDK's declaration of `name`: the
// name is written once, so the type and the looked-up export cannot drift apart.
#define VELU_SYSTEM_FUNCTION(dll, name) (dll).Find<decltype(::name)>(#name)
