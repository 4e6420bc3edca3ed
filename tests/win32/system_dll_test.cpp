// DLLs loaded at run time come from the system folder, by both ways the backend knows.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_system_dll.h"

namespace velu::win32 {
namespace {

std::wstring Lower(std::wstring text) {
  // Lower-cases character by character with towlower, so two paths can be compared regardless of
  // letter case.
  for (wchar_t& c : text) c = static_cast<wchar_t>(::towlower(c));
  return text;
}

std::wstring ModuleFolder(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring text(path, length);
  // Keeps the path up to and including its last backslash. If there is none, npos + 1 wraps to 0
  // and the result is empty.
  return Lower(text.substr(0, text.find_last_of(L'\\') + 1));
}

std::wstring SystemFolderForTest() {
  wchar_t path[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
  // A backslash is appended so the folder has the same form as ModuleFolder's result.
  return Lower(std::wstring(path, length) + L"\\");
}

TEST(SystemDllTest, LoadsFromTheSystemFolderAndFindsExports) {
  const struct {
    const wchar_t* dll;
    const char* function;
  } cases[] = {{L"winmm.dll", "PlaySoundW"},
               {L"winhttp.dll", "WinHttpOpen"},
               {L"comctl32.dll", "InitCommonControlsEx"},
               {L"msftedit.dll", "CreateTextServices"},
               {L"riched20.dll", "CreateTextServices"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.dll));
    const SystemDll dll(c.dll);
    ASSERT_TRUE(dll.Loaded());
    // The module's own file path shows which folder it was actually loaded from.
    EXPECT_EQ(ModuleFolder(dll.Handle()), SystemFolderForTest());
    EXPECT_NE(dll.Find<void()>(c.function), nullptr);
    EXPECT_EQ(dll.Find<void()>("VeLuNoSuchExport"), nullptr);
    // The Windows 7 way reaches the same module.
    const HMODULE byPath = LoadFromSystemFolderPath(c.dll);
    // LoadFromSystemFolderPath takes its own reference to the module. Equal handles mean both ways
    // reached the same loaded module.
    EXPECT_EQ(byPath, dll.Handle());
    // Drops the extra reference, so only the SystemDll's remains.
    if (byPath != nullptr) ::FreeLibrary(byPath);
  }
}

TEST(SystemDllTest, TypedLookUpCallsThroughTheSdkDeclaration) {
  const SystemDll kernel(L"kernel32.dll");
  const auto tickCount = VELU_SYSTEM_FUNCTION(kernel, GetTickCount64);
  ASSERT_NE(tickCount, nullptr);
  EXPECT_GT(tickCount(), 0u);
}

TEST(SystemDllTest, PathsAndMissingDllsLoadNothing) {
  // Relative, absolute, forward-slash and drive-relative paths, a NUL that would cut the name
  // short, and a DLL that does not exist. Only a bare file name is accepted.
  const std::wstring refused[] = {L"",
                                  L"..\\winmm.dll",
                                  L".\\winmm.dll",
                                  L"C:\\Windows\\System32\\winmm.dll",
                                  L"system32/winmm.dll",
                                  L"C:winmm.dll",
                                  std::wstring(L"winmm.dll\0.x", 12),
                                  L"velu-absent.dll"};
  for (const std::wstring& name : refused) {
    SCOPED_TRACE(Narrow(name));
    const SystemDll dll(name);
    EXPECT_FALSE(dll.Loaded());
    EXPECT_EQ(dll.Find<void()>("PlaySoundW"), nullptr);
    // The path-based way must refuse the same names.
    EXPECT_EQ(LoadFromSystemFolderPath(name), nullptr);
  }
}

TEST(SystemDllTest, TheDllIsFreedWithItsOwner) {
  // If another part of the process had loaded the DLL first, the check after the block could not
  // show that SystemDll frees it.
  ASSERT_EQ(::GetModuleHandleW(L"msftedit.dll"), nullptr) << "loaded before the test";
  {
    const SystemDll richEdit(L"msftedit.dll");
    ASSERT_TRUE(richEdit.Loaded());
    EXPECT_EQ(::GetModuleHandleW(L"msftedit.dll"), richEdit.Handle());
  }
  // After the SystemDll is destroyed, no reference is left, so the module is unloaded.
  EXPECT_EQ(::GetModuleHandleW(L"msftedit.dll"), nullptr);
}

}  // namespace
}  // namespace velu::win32
